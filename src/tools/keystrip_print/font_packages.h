#pragma once
// Which Debian package brings a font for a character's script, for the message that names a
// character no installed font has.
#include <optional>
#include <string>

namespace ks::tool {

struct FontPackage {
  const char* script;   // "Thai"
  const char* package;  // "fonts-tlwg-garuda-ttf"
};

// The package for `c`'s script, or nothing where none is known (a private use or an
// unassigned code point among them).
std::optional<FontPackage> fontPackageFor(char32_t c);

// "no installed font has the character 'X' (U+XXXX)", and the package where one is known.
std::string noFontMessage(char32_t c);

}  // namespace ks::tool
