#pragma once
// Texts as the program shows or hands them on: the blanks around a text taken off or added
// to centre it in a field, a word quoted for /bin/sh.
#include <string>
#include <string_view>

namespace ks {

// The text without the blanks before and after it.
std::string trimmed(std::string_view s);

// A text brought to `width` columns, blanks added alternately at the end and the start
// (the odd one at the end); a text at or over the width is unchanged.
std::string centreText(std::string_view text, int width);

// The word in single quotes for /bin/sh, whatever it holds.
std::string shellQuoted(std::string_view word);

}  // namespace ks
