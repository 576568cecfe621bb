#pragma once
// The drawing and key vocabulary of every screen: highlight, frames, the three boxes of the
// lower area and their clearing, the key wait and the yes/no confirmation.
#include <string_view>

#include "platform/key.h"
#include "ui/ui.h"

namespace ks {

bool ansiGraphics(const Ui& ui);

// The plain mode's form of a highlight: the text as it is, or between "<" and ">" (the
// letters of the main menu).
enum class Brackets { None, Angle };

// Writes text at the cursor, highlighted: bright in ANSI graphics mode; in plain mode in
// the bracket form given.
void highlight(Ui& ui, std::string_view text, Brackets plain = Brackets::None);

void writeAt(Ui& ui, int row, int col, std::string_view text);
void highlightAt(Ui& ui, int row, int col, std::string_view text);
// Writes the first n characters of the blank line at (row, col).
void blankAt(Ui& ui, int row, int col, int n);
// "(", highlighted "Y", " or ", highlighted "N", ")" from (row, col).
void yesNoChoice(Ui& ui, int row, int col);
void normalColours(Ui& ui);

// A frame of the frame set from (top, left) to (bottom, right): corners, the horizontal
// line between them on the top and bottom rows, sides on the rows between. Its inside is
// left as it is.
void drawFrame(Ui& ui, int top, int left, int bottom, int right);

void leftBox(Ui& ui);
void rightBox(Ui& ui);
void centreBox(Ui& ui);
void clearLeftPanel(Ui& ui);
void clearRightPanel(Ui& ui);
void clearCentrePanel(Ui& ui);
void clearLowerArea(Ui& ui);

// "ARE YOU SURE" and (Y or N) inside the left box.
void areYouSure(Ui& ui);
// The next key.
Key keyWait(Ui& ui);
// Waits for a key among `accepted` (both cases must be listed); others are ignored.
Key keyWaitFor(Ui& ui, std::string_view accepted);
// Waits for Y or N in either case; true for Y.
bool yesNo(Ui& ui);
// Returns on Y or y; on N or n clears the left panel and abandons the command.
void confirmYesNo(Ui& ui);
// Left box, the heading at row 20, the are-you-sure prompt and the confirmation.
void commandOpening(Ui& ui, std::string_view heading, int col);
// "CURRENT CPI SETTING UNAVAILABLE" in the right box, a pause, the right panel cleared.
void pitchUnavailableNotice(Ui& ui);

}  // namespace ks
