#pragma once
// GNU-style long options, as both commands read them: "--name" or "--name=VALUE", where
// the name may be shortened as long as it stays unambiguous.
#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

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

// The spellings of an option: its `name`, and the `otherName` of one that has a second
// spelling ("colour" and "color").
template <class Option>
constexpr std::array<std::string_view, 2> spellingsOf(const Option& o) {
  if constexpr (requires { o.otherName; })
    return {o.name, o.otherName};
  else
    return {o.name, std::string_view()};
}

// The option of `options` (each with a `name`, and perhaps an `otherName`) that `name`
// stands for: an exact spelling wins; otherwise a prefix must name exactly one option
// (through either of its spellings). `matches` is 0 for none, more than 1 for an
// ambiguous prefix.
template <class Option>
struct LongOptionMatch {
  const Option* option = nullptr;
  int matches = 0;
};

template <class Option, std::size_t N>
constexpr LongOptionMatch<Option> findLongOption(const Option (&options)[N], std::string_view name) {
  LongOptionMatch<Option> m;
  for (const Option& o : options) {
    bool prefix = false;
    for (std::string_view spelling : spellingsOf(o)) {
      if (spelling.empty()) continue;
      if (spelling == name) return {&o, 1};
      prefix = prefix || spelling.starts_with(name);
    }
    if (prefix) {
      m.option = &o;
      ++m.matches;
    }
  }
  return m;
}

// How many single-character edits (an insertion, a deletion, a change, two neighbours
// swapped) turn `a` into `b`.
inline std::size_t editDistance(std::string_view a, std::string_view b) {
  std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i)
    for (std::size_t j = 1; j <= b.size(); ++j) {
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  return d[a.size()][b.size()];
}

// The name of the option of `options` nearest to a name that matched none, when it is
// close to one of its spellings: at most two edits away, and no more than half the name's
// length (so that "--x" suggests nothing); the first of the nearest in the table. Empty
// when none is close.
template <class Option, std::size_t N>
std::string_view nearestLongOption(const Option (&options)[N], std::string_view name) {
  std::string_view nearest;
  std::size_t best = std::min<std::size_t>(2, name.size() / 2) + 1;
  for (const Option& o : options)
    for (std::string_view spelling : spellingsOf(o)) {
      // No fewer edits than the lengths differ: a far longer name is not even measured.
      const std::size_t apart = name.size() > spelling.size() ? name.size() - spelling.size()
                                                              : spelling.size() - name.size();
      if (spelling.empty() || apart >= best) continue;
      const std::size_t d = editDistance(name, spelling);
      if (d < best) {
        best = d;
        nearest = o.name;
      }
    }
  return nearest;
}

// What is wrong with a long option that matched `matches` options, in the words GNU
// programs use ("unrecognized option '--x'", "option '--p' is ambiguous"), with the
// nearest known spelling when one is close ("...; did you mean '--colour'?"); empty when
// it matched exactly one.
inline std::string longOptionProblem(const LongOptionWord& word, int matches, std::string_view nearest = {}) {
  if (matches == 0)
    return "unrecognized option '--" + shownName(word.name) + "'" +
           (nearest.empty() ? "" : "; did you mean '--" + std::string(nearest) + "'?");
  if (matches > 1) return "option '--" + shownName(word.name) + "' is ambiguous";
  return "";
}

}  // namespace ks
