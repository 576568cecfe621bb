#pragma once
// Names as the messages of both commands echo them: a file name, an option or an argument
// from the command line, a directory. A name is the user's bytes, in the character set of
// the locale (UTF-8); a message goes to a terminal, where a control character would act
// (an escape sequence could set the title, move the cursor or answer back).
#include <string>
#include <string_view>

namespace ks {

// `name` with every control character shown escaped: tab, line feed and carriage return
// as \t, \n and \r, any other one (C0, DEL, the C1 range U+0080 to U+009F, and the
// bidirectional controls U+202A to U+202E and U+2066 to U+2069) as \xHH per byte, and so is
// every byte that is not part of a well-formed UTF-8 character. Other characters, the
// backslash among them, stay as they are. Every echo of a name, a value or a library's
// words in a message of either command goes through it.
std::string shownName(std::string_view name);

// `name` as well-formed UTF-8 for a document's text (a PDF title): a byte that is not part
// of a well-formed character becomes U+FFFD, the replacement character.
std::string utf8Name(std::string_view name);

}  // namespace ks
