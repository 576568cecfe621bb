#pragma once
// What the run's fonts leave behind, and how a message names a character.
#include <string>

namespace ks::tool {

// Lets go of fontconfig's and cairo's caches at the end of the run (after
// releaseStripText), so that nothing they hold is left behind.
void releaseFonts();

// "'X' (U+XXXX)", the way a message names a character.
std::string characterName(char32_t c);

}  // namespace ks::tool
