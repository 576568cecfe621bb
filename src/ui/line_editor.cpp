#include "ui/line_editor.h"

#include "ui/kit.h"

namespace ks {

namespace {

void fieldColours(State& st) { st.scr().setColours(colour::Black, colour::LightGrey); }

void drawField(State& st, const FieldSpec& f, const std::string& text) {
  Screen& s = st.scr();
  s.moveTo(f.row, f.col);
  s.write(text);
  int dots = f.maxLength - static_cast<int>(text.size());
  if (dots > 0) s.write(std::string(static_cast<std::size_t>(dots), static_cast<char>(kFillerDot)));
}

void blankField(State& st, const FieldSpec& f) { blankAt(st, f.row, f.col, f.maxLength); }

void tooLongNotice(State& st, const FieldSpec& f) {
  st.con.bell();
  normalColours(st);
  writeAt(st, f.noticeRow, f.noticeCol, "TOO LONG !!");
  st.con.pause(100);
  blankAt(st, f.noticeRow, f.noticeCol, 36);
  fieldColours(st);
}

bool printable(const Key& k, std::string_view refused) {
  return !k.extended() && k.code >= 32 && k.code <= 126 && !k.isOneOf(refused);
}

Key readKey(State& st, const FieldSpec& f) {
  st.scr().moveTo(f.row, f.col);
  return st.con.waitKey();
}

}  // namespace

std::string lineEditor(State& st, const FieldSpec& f, const std::string& kept, std::string_view refused) {
  Screen& s = st.scr();
  fieldColours(st);
  std::string text;
  drawField(st, f, text);
  s.showCursor(true);
  auto finish = [&](std::string result) {
    s.showCursor(false);
    normalColours(st);
    return result;
  };

  // First key: nothing typed yet; backspace and other control keys do nothing.
  for (;;) {
    Key k = readKey(st, f);
    if (k == kEscape) return finish(kept);
    if (k == kEnter) return finish("");
    if (!printable(k, refused)) continue;
    text = std::string(1, static_cast<char>(k.code));
    blankField(st, f);
    fieldColours(st);
    drawField(st, f, text);
    break;
  }

  // Following keys.
  for (;;) {
    s.moveTo(f.row, f.col + static_cast<int>(text.size()));
    Key k = st.con.waitKey();
    if (k == kEnter) return finish(text);
    if (k == kBackspace) {
      if (!text.empty()) {
        blankField(st, f);
        text.pop_back();
      }
      fieldColours(st);
      drawField(st, f, text);
      continue;
    }
    if (k == kEscape) return finish(kept);
    if (!printable(k, refused)) continue;
    std::string before = text;
    text += static_cast<char>(k.code);
    if (static_cast<int>(text.size()) > f.maxLength) {
      tooLongNotice(st, f);
      text = before;
    }
    drawField(st, f, text);
  }
}

}  // namespace ks
