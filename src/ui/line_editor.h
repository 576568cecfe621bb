#pragma once
// The program's one way of typing text: a field of fixed width in black on light grey with
// filler dots, backspace, RETURN to take the text and ESC to take the kept entry.
#include <string>
#include <string_view>

#include "ui/ui.h"

namespace ks {

// Where a line editor field stands on the screen, where its notice goes and how long a
// text it takes.
struct FieldPlace {
  int row, col;              // where the field begins
  int noticeRow, noticeCol;  // where "TOO LONG !!" appears
  int maxLength;             // at least 1
};

inline constexpr std::uint8_t kFillerDot = 249;

// Returns the typed text (0 to maxLength characters, exactly as typed), or `kept` when ESC
// ends the call. Characters listed in `refused` are ignored like any other key that is
// not accepted. The colours are normal on return; the field stays on the screen.
std::string lineEditor(Ui& ui, const FieldPlace& field, const std::string& kept, std::string_view refused = {});

}  // namespace ks
