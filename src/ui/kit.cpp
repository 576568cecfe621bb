/*
 * Draws the shared pieces of the text screen and asks the yes-or-no questions. setDisplayMode
 * chooses the frame characters that drawFrame later reads, and highlight looks at the same mode
 * for its emphasis. Boxes and panels share rows 17 to 25, where clearing a panel wipes its frame
 * as well. A refused confirmation leaves by throwing Abandon, so code after it runs only on a yes.
 */
#include "ui/kit.h"

#include <string>

#include "platform/flow.h"

namespace ks {

using namespace std::chrono_literals;

bool ansiGraphics(const Ui& ui) { return ui.mode() == DisplayMode::Ansi; }

void normalColours(Ui& ui) { ui.scr().setColours(colour::LightGrey, colour::Black); }

// In ANSI mode the colours end as light grey on black, whatever they were before. With angle
// brackets the text takes two more columns, which a caller must allow for.
void highlight(Ui& ui, std::string_view text, Brackets plain) {
  Screen& s = ui.scr();
  if (ansiGraphics(ui)) {
    s.setColours(colour::BrightWhite, colour::Black);
    s.write(text);
    s.setColours(colour::LightGrey, colour::Black);
  } else if (plain == Brackets::Angle) {
    s.write("<");
    s.write(text);
    s.write(">");
  } else {
    s.write(text);
  }
}

void setDisplayMode(Ui& ui, DisplayMode mode) {
  ui.mode_ = mode;
  FrameSet& f = ui.frames_;
  if (ansiGraphics(ui)) {
    // The horizontal piece starts empty so that the loop below brings it to exactly 78 characters.
    f = FrameSet{"\xC9", "\xBB", "\xC8", "\xBC", "\xBA", "\xCC", "\xB9", ""};
    for (int i = 0; i < 78; ++i) f.horizontal += '\xCD';
  } else {
    f = FrameSet{" ", " ", "|", "|", "|", "|", "|", std::string(78, '_')};
  }
}

void writeAt(Ui& ui, int row, int col, std::string_view text) {
  ui.scr().moveTo(row, col);
  ui.scr().write(text);
}

void highlightAt(Ui& ui, int row, int col, std::string_view text) {
  ui.scr().moveTo(row, col);
  highlight(ui, text);
}

// n must not be negative, as the cast would turn it into a huge length.
void blankAt(Ui& ui, int row, int col, int n) { writeAt(ui, row, col, std::string(static_cast<std::size_t>(n), ' ')); }

void yesNoChoice(Ui& ui, int row, int col) {
  writeAt(ui, row, col, "(");
  highlight(ui, "Y");
  ui.scr().write(" or ");
  highlight(ui, "N");
  ui.scr().write(")");
}

namespace {

void clearPanel(Ui& ui, int first, int n) {
  for (int row = 17; row <= 25; ++row) blankAt(ui, row, first, n);
}

}  // namespace

void drawFrame(Ui& ui, int top, int left, int bottom, int right) {
  const FrameSet& f = ui.frames();
  // The line fills the columns between the corners: from 21 to 60 that is 38 characters. The 78
  // stored suffice for a full 80-column frame, and right must be greater than left.
  std::string_view line = std::string_view(f.horizontal).substr(0, static_cast<std::size_t>(right - left - 1));
  writeAt(ui, top, left, f.topLeft);
  ui.scr().write(line);
  ui.scr().write(f.topRight);
  for (int row = top + 1; row < bottom; ++row) {
    writeAt(ui, row, left, f.side);
    writeAt(ui, row, right, f.side);
  }
  writeAt(ui, bottom, left, f.bottomLeft);
  ui.scr().write(line);
  ui.scr().write(f.bottomRight);
}

void leftBox(Ui& ui) { drawFrame(ui, 17, 1, 25, 40); }
void rightBox(Ui& ui) { drawFrame(ui, 17, 41, 25, 80); }
void centreBox(Ui& ui) { drawFrame(ui, 17, 21, 25, 60); }
void clearLeftPanel(Ui& ui) { clearPanel(ui, 1, 40); }
void clearRightPanel(Ui& ui) { clearPanel(ui, 41, 40); }
void clearCentrePanel(Ui& ui) { clearPanel(ui, 21, 40); }
void clearLowerArea(Ui& ui) { clearPanel(ui, 1, 80); }

void areYouSure(Ui& ui) {
  writeAt(ui, 22, 14, "ARE YOU SURE");
  yesNoChoice(ui, 23, 16);
}

Key keyWait(Ui& ui) { return ui.con.waitKey(); }

// Other keys are dropped silently, so accepted must list both cases of a letter.
Key keyWaitFor(Ui& ui, std::string_view accepted) {
  for (;;) {
    const Key k = keyWait(ui);
    if (k.isOneOf(accepted)) return k;
  }
}

bool yesNo(Ui& ui) { return keyWaitFor(ui, "YyNn").isOneOf("Yy"); }

// On a no, the left panel is cleared before the throw, so the question is gone when the caller
// catches Abandon.
void confirmYesNo(Ui& ui) {
  if (!yesNo(ui)) {
    clearLeftPanel(ui);
    throw Abandon{};
  }
}

void commandOpening(Ui& ui, std::string_view heading, int col) {
  leftBox(ui);
  highlightAt(ui, 20, col, heading);
  areYouSure(ui);
  confirmYesNo(ui);
}

// Blocks for a second, then blanks the whole right panel, including any box drawn there.
void pitchUnavailableNotice(Ui& ui) {
  writeAt(ui, 21, 44, "CURRENT CPI SETTING UNAVAILABLE");
  ui.con.pause(1000ms);
  clearRightPanel(ui);
}

}  // namespace ks
