#pragma once
// The drawing and key vocabulary of every screen: highlight, frames, the three boxes of the
// lower area and their clearing, the key wait and the yes/no confirmation.
#include <string_view>

#include "shell/state.h"

namespace ks {

// True in ANSI graphics mode (the display mode rounds to 2).
bool ansiGraphics(const State& st);

// Writes text at the cursor, highlighted: bright in ANSI graphics mode; in plain mode
// between "<" and ">" when the bracket flag is 2, else unchanged.
void highlight(State& st, std::string_view text);
void frameSetup(State& st);

void writeAt(State& st, int row, int col, std::string_view text);
void highlightAt(State& st, int row, int col, std::string_view text);
// Writes the first n characters of the blank line at (row, col).
void blankAt(State& st, int row, int col, int n);
// "(", highlighted "Y", " or ", highlighted "N", ")" from (row, col).
void yesNoChoice(State& st, int row, int col);
void normalColours(State& st);

// A frame of the frame set from (top, left) to (bottom, right): corners, the horizontal
// line between them on the top and bottom rows, sides on the rows between. Its inside is
// left as it is.
void drawFrame(State& st, int top, int left, int bottom, int right);

void leftBox(State& st);
void rightBox(State& st);
void centreBox(State& st);
void clearLeftPanel(State& st);
void clearRightPanel(State& st);
void clearCentrePanel(State& st);
void clearLowerArea(State& st);

// "ARE YOU SURE" and (Y or N) inside the left box.
void areYouSure(State& st);
// Stores the next key in the last key.
void keyWait(State& st);
// Waits for a key among `accepted` (both cases must be listed); others are ignored.
void keyWaitFor(State& st, std::string_view accepted);
// Returns on Y or y; on N or n clears the left panel and abandons the command.
void confirmYesNo(State& st);
// Left box, the heading at row 20, the are-you-sure prompt and the confirmation.
void commandOpening(State& st, std::string_view heading, int col);

}  // namespace ks
