#include "ui/kit.h"

#include <string>

#include "core/record.h"
#include "platform/flow.h"

namespace ks {

bool ansiGraphics(const State& st) { return roundHalfEven(st.displayMode) == 2; }

void normalColours(State& st) { st.scr().setColours(colour::LightGrey, colour::Black); }

void highlight(State& st, std::string_view text) {
  Screen& s = st.scr();
  if (ansiGraphics(st)) {
    s.setColours(colour::BrightWhite, colour::Black);
    s.write(text);
    s.setColours(colour::LightGrey, colour::Black);
  } else if (st.bracketFlag == 2) {
    s.write("<");
    s.write(text);
    s.write(">");
  } else {
    s.write(text);
  }
}

void frameSetup(State& st) {
  FrameSet& f = st.frames;
  if (ansiGraphics(st)) {
    f = FrameSet{"\xC9", "\xBB", "\xC8", "\xBC", "\xBA", "\xCC", "\xB9", ""};
    for (int i = 0; i < 78; ++i) f.horizontal += '\xCD';
  } else {
    f = FrameSet{" ", " ", "|", "|", "|", "|", "|", std::string(78, '_')};
  }
}

void writeAt(State& st, int row, int col, std::string_view text) {
  st.scr().moveTo(row, col);
  st.scr().write(text);
}

void highlightAt(State& st, int row, int col, std::string_view text) {
  st.scr().moveTo(row, col);
  highlight(st, text);
}

void blankAt(State& st, int row, int col, int n) { writeAt(st, row, col, std::string(static_cast<std::size_t>(n), ' ')); }

void yesNoChoice(State& st, int row, int col) {
  writeAt(st, row, col, "(");
  highlight(st, "Y");
  st.scr().write(" or ");
  highlight(st, "N");
  st.scr().write(")");
}

namespace {

void clearPanel(State& st, int first, int n) {
  for (int row = 17; row <= 25; ++row) blankAt(st, row, first, n);
}

}  // namespace

void drawFrame(State& st, int top, int left, int bottom, int right) {
  const FrameSet& f = st.frames;
  std::string_view line = std::string_view(f.horizontal).substr(0, static_cast<std::size_t>(right - left - 1));
  writeAt(st, top, left, f.topLeft);
  st.scr().write(line);
  st.scr().write(f.topRight);
  for (int row = top + 1; row < bottom; ++row) {
    writeAt(st, row, left, f.side);
    writeAt(st, row, right, f.side);
  }
  writeAt(st, bottom, left, f.bottomLeft);
  st.scr().write(line);
  st.scr().write(f.bottomRight);
}

void leftBox(State& st) { drawFrame(st, 17, 1, 25, 40); }
void rightBox(State& st) { drawFrame(st, 17, 41, 25, 80); }
void centreBox(State& st) { drawFrame(st, 17, 21, 25, 60); }
void clearLeftPanel(State& st) { clearPanel(st, 1, 40); }
void clearRightPanel(State& st) { clearPanel(st, 41, 40); }
void clearCentrePanel(State& st) { clearPanel(st, 21, 40); }
void clearLowerArea(State& st) { clearPanel(st, 1, 80); }

void areYouSure(State& st) {
  writeAt(st, 22, 14, "ARE YOU SURE");
  yesNoChoice(st, 23, 16);
}

void keyWait(State& st) { st.lastKey = st.con.waitKey(); }

void keyWaitFor(State& st, std::string_view accepted) {
  do keyWait(st);
  while (!st.lastKey.isOneOf(accepted));
}

void confirmYesNo(State& st) {
  keyWaitFor(st, "YyNn");
  if (st.lastKey.isOneOf("Nn")) {
    clearLeftPanel(st);
    throw Abandon{};
  }
}

void commandOpening(State& st, std::string_view heading, int col) {
  leftBox(st);
  highlightAt(st, 20, col, heading);
  areYouSure(st);
  confirmYesNo(st);
}

}  // namespace ks
