#pragma once
// Asks for a drive letter, a path and a file name in the right box and composes the full
// file name from them, e.g. A:\DATA\KEYS.TPL.
#include <string>
#include <string_view>

#include "ui/ui.h"

namespace ks {

// Clears the left panel, draws the right box, then asks the three questions.
std::string fileNamePrompt(Ui& ui);
// The three questions only, over the right box already on the screen.
std::string fileNamePromptFromDrive(Ui& ui);
// Blanks rows 19 to 23 from column 42 (38 columns) and puts the cursor at row 21, column 44.
void clearPromptLines(Ui& ui);
// The path part for a typed path: a backslash added in front and at the end where missing.
std::string pathPart(const std::string& typed);
// Retrieve and store begin alike: the command opening, the whole file name prompt, the
// prompt lines cleared. Returns the full file name.
std::string fileCommandOpening(Ui& ui, std::string_view heading, int col);

}  // namespace ks
