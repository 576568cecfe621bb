#pragma once
// The console's plain line input, used for the code entries of the printer driver
// settings: a "? " prompt, the typed text echoed after it, the usual line editing, and
// "Redo from start" for a line that cannot be taken.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "ui/ui.h"

namespace ks {

inline constexpr int kLineInputPromptCol = 44;
inline constexpr int kLineInputEchoCol = 46;
// The echo ends at column 78, the last column that the callers blank, so the right box's
// border in column 80 stays whole and nothing typed outlives the next blanking.
inline constexpr int kLineInputLastCol = 78;
inline constexpr int kLineInputMax = kLineInputLastCol - kLineInputEchoCol + 1;

// The text taken from a typed line: leading blanks and tabs dropped; a line that then
// begins with a double quote gives what follows it up to the next double quote, any other
// line the rest with its trailing blanks dropped. Nothing for a line that must be typed
// again: a comma in the text, or anything but blanks after the closing quote.
std::optional<std::string> takeLine(std::string_view line);

// Reads one line at `row`: "? " at column 44, the typed characters from column 46.
// Backspace, Delete, Left, Right, Home and End edit the line, Escape empties it, Enter ends
// it; a character beyond the longest line is not taken (silently). A line that
// cannot be taken, or whose text `accept` refuses, brings "Redo from start" on the row
// below (on row 24 itself, for a moment, when the line is typed there) and the prompt again
// on `row`. The screen never scrolls. Afterwards the cursor is at column 1 of the next
// row, or of row 24 when the line was typed there, and it is hidden again.
std::string lineInput(Ui& ui, int row, const std::function<bool(std::string_view)>& accept = nullptr);

}  // namespace ks
