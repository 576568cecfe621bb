#include "ui/line_editor.h"

#include <algorithm>

#include "ui/kit.h"

namespace ks {

using namespace std::chrono_literals;

namespace {

void fieldColours(Ui& ui) { ui.scr().setColours(colour::Black, colour::LightGrey); }

// The columns of the field that are on the screen. A maximum only comes from the callers'
// fixed values or from a template data file; one below 1 or past column 80 from a file
// must neither crash the editor nor draw outside the row.
int shownWidth(const FieldPlace& f) { return std::clamp(f.maxLength, 0, Screen::Cols + 1 - f.col); }

// From the field position: the text, then one filler dot for each place still free.
void drawField(Ui& ui, const FieldPlace& f, const std::string& text) {
  Screen& s = ui.scr();
  s.moveTo(f.row, f.col);
  s.write(text);
  int dots = shownWidth(f) - static_cast<int>(text.size());
  if (dots > 0) s.write(std::string(static_cast<std::size_t>(dots), static_cast<char>(kFillerDot)));
}

void blankField(Ui& ui, const FieldPlace& f) { blankAt(ui, f.row, f.col, shownWidth(f)); }

void tooLongNotice(Ui& ui, const FieldPlace& f) {
  ui.con.bell();
  normalColours(ui);
  writeAt(ui, f.noticeRow, f.noticeCol, "TOO LONG !!");
  ui.con.pause(100ms);
  blankAt(ui, f.noticeRow, f.noticeCol, 36);
  fieldColours(ui);
}

// Blank to tilde, unless the caller refuses the character. Extended keys (code 0),
// control characters, DEL and the bytes above 126 are never taken.
bool printable(const Key& k, std::string_view refused) {
  return !k.extended() && k.code >= 32 && k.code <= 126 && !k.isOneOf(refused);
}

bool tooLong(const FieldPlace& f, const std::string& text) { return static_cast<int>(text.size()) > f.maxLength; }

// A paste is one input: its first character that does not fit gives the one too-long
// notice, and the rest of that paste (whatever keys it holds) is dropped without more.
// Typed keys are never dropped.
class PasteOverflow {
 public:
  bool drops(const Key& k) const { return run_ != 0 && k.paste == run_; }
  void overflowed(const Key& k) { run_ = k.paste; }

 private:
  std::uint16_t run_ = 0;
};

}  // namespace

std::string lineEditor(Ui& ui, const FieldPlace& f, const std::string& kept, std::string_view refused) {
  Screen& s = ui.scr();
  fieldColours(ui);
  std::string text;
  drawField(ui, f, text);
  s.showCursor(true);
  auto finish = [&](std::string result) {
    s.showCursor(false);
    normalColours(ui);
    return result;
  };

  PasteOverflow overflow;

  // First key: nothing typed yet, so backspace and the other control keys do nothing.
  for (;;) {
    s.moveTo(f.row, f.col);
    Key k = ui.con.waitKey();
    if (overflow.drops(k)) continue;
    if (k == kEscape) return finish(kept);
    if (k == kEnter) return finish("");
    if (!printable(k, refused)) continue;
    text = std::string(1, static_cast<char>(k.code));
    if (tooLong(f, text)) {  // only with a maximum below 1, from a data file
      tooLongNotice(ui, f);
      overflow.overflowed(k);
      text.clear();
      drawField(ui, f, text);
      continue;
    }
    blankField(ui, f);
    drawField(ui, f, text);
    break;
  }

  // Following keys. The cursor stands just after the text, where the next character goes.
  for (;;) {
    s.moveTo(f.row, f.col + static_cast<int>(text.size()));
    Key k = ui.con.waitKey();
    if (overflow.drops(k)) continue;
    if (k == kEnter) return finish(text);
    if (k == kBackspace) {
      if (!text.empty()) {
        blankField(ui, f);
        text.pop_back();
      }
      drawField(ui, f, text);
      continue;
    }
    if (k == kEscape) return finish(kept);
    if (!printable(k, refused)) continue;
    std::string before = text;
    text += static_cast<char>(k.code);
    if (tooLong(f, text)) {
      tooLongNotice(ui, f);
      overflow.overflowed(k);
      text = before;
    }
    drawField(ui, f, text);
  }
}

}  // namespace ks
