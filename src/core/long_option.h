#pragma once
// GNU-style long options, as both commands read them: "--name" or "--name=VALUE", where
// the name may be shortened as long as it stays unambiguous.
#include <cstddef>
#include <string>
#include <string_view>

#include "core/shown_name.h"

namespace ks {

// "--name=VALUE" taken apart (the two dashes already dropped from `body`).
struct LongOptionWord {
  std::string_view name;
  bool hasValue = false;
  std::string_view value;
};

constexpr LongOptionWord splitLongOption(std::string_view body) {
  const std::size_t eq = body.find('=');
  if (eq == std::string_view::npos) return {body, false, {}};
  return {body.substr(0, eq), true, body.substr(eq + 1)};
}

// The option of `options` (each with a `name`) that `name` stands for: an exact name
// wins; otherwise a prefix must name exactly one. `matches` is 0 for none, more than 1
// for an ambiguous prefix.
template <class Option>
struct LongOptionMatch {
  const Option* option = nullptr;
  int matches = 0;
};

template <class Option, std::size_t N>
constexpr LongOptionMatch<Option> findLongOption(const Option (&options)[N], std::string_view name) {
  LongOptionMatch<Option> m;
  for (const Option& o : options) {
    if (o.name == name) return {&o, 1};
    if (o.name.starts_with(name)) {
      m.option = &o;
      ++m.matches;
    }
  }
  return m;
}

// What is wrong with a long option that matched `matches` options, in the words GNU
// programs use ("unrecognized option '--x'", "option '--p' is ambiguous"); empty when it
// matched exactly one.
inline std::string longOptionProblem(const LongOptionWord& word, int matches) {
  if (matches == 0) return "unrecognized option '--" + shownName(word.name) + "'";
  if (matches > 1) return "option '--" + shownName(word.name) + "' is ambiguous";
  return "";
}

}  // namespace ks
