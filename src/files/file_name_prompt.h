#pragma once
// Asks for a drive letter, a path and a file name in the right box and composes the file
// specification (st.fileSpec) from them, e.g. A:\DATA\KEYS.TPL.
#include <string>

#include "shell/state.h"

namespace ks {

// Clears the left panel, draws the right box, then asks the three questions.
void fileNamePrompt(State& st);
// The three questions only, over the right box already on the screen.
void fileNamePromptFromDrive(State& st);
// Blanks rows 19 to 23 from column 42 (38 columns) and puts the cursor at row 21, column 44.
void clearPromptLines(State& st);
// The path part for a typed path: a backslash added in front and at the end where missing.
std::string pathPart(const std::string& typed);

}  // namespace ks
