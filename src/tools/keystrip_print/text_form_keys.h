#pragma once
// A first look at a text form's keys, before toml++ reads the bytes. The form goes two
// levels deep (a key's table and its legends: [F1] with alone = "Help", or F1.alone), but
// toml++ builds a nested table for each part of a dotted key or a table header, and at some
// thousands of parts it runs out of stack; so a deeper key is refused here, by its place,
// before the library sees it. The look is one pass over the bytes, keeping no stack.
#include <cstddef>
#include <optional>
#include <string_view>

namespace ks::tool {

// A place in the text, as toml++ gives it: line and column from 1, the column counted in
// characters.
struct TextPlace {
  std::size_t line = 1;
  std::size_t column = 1;
};

// The deepest a key of the text form goes.
inline constexpr int kTextFormDepth = 2;

struct TextFormKeys {
  // The first statement (past blanks and comments) is a table header or a key and its "=",
  // as TOML begins; a data file or a settings file begins otherwise.
  bool beginsAsToml = false;
  // The part of the first key that lies deeper than kTextFormDepth, counting the table it
  // stands under and the inline tables around it; nothing when none does.
  std::optional<TextPlace> tooDeep;
};

TextFormKeys lookAtKeys(std::string_view bytes);

}  // namespace ks::tool
