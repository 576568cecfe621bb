#pragma once
// Texts as the program shows or hands them on: the blanks around a text taken off or added
// to centre it in a field, a word quoted for /bin/sh; words and file names compared without
// their letter case.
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

// The text with the letters A to Z as a to z and every other byte as it is, in every
// locale: the option words and the extensions are ASCII.
std::string asciiLower(std::string_view s);
char asciiLower(char c);
// Whether two texts are the same but for the letter case of A to Z.
bool sameIgnoringAsciiCase(std::string_view a, std::string_view b);

// The extension of a file name (".toml" of "dir/a.b.toml"), dot and all: from the last dot
// of the name's last part, empty when that part has none, starts with its only dot
// (".profile") or is "." or "..".
std::string_view extensionOf(std::string_view name);
// Whether the name's extension is `extension` (".toml") in any letter case.
bool hasExtension(std::string_view name, std::string_view extension);

}  // namespace ks
