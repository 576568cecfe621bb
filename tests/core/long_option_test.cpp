// Long options as both commands read them: the word taken apart, and a shortened name
// found when it names exactly one option.
#include "core/long_option.h"

#include <gtest/gtest.h>

#include <string>

namespace ks {
namespace {

struct Named {
  std::string_view name;
};
constexpr Named kOptions[] = {{"page-length"}, {"paper"}, {"pins"}, {"input"}, {"in"}};

struct FindCase {
  const char* name;
  std::string_view typed;
  const char* found;  // nullptr: none
  int matches;
};
void PrintTo(const FindCase& c, std::ostream* os) { *os << c.name; }

const FindCase kFindCases[] = {
    {"exact_name", "paper", "paper", 1},
    {"unique_prefix", "pap", "paper", 1},
    {"ambiguous_prefix", "pa", "paper", 2},
    {"exact_name_that_is_also_a_prefix_wins", "in", "in", 1},
    {"prefix_of_the_longer_only", "inp", "input", 1},
    {"unknown", "colour", nullptr, 0},
    {"longer_than_any", "papers", nullptr, 0},
    {"empty_name_is_a_prefix_of_all", "", "in", 5},
};

class FindLongOption : public ::testing::TestWithParam<FindCase> {};

TEST_P(FindLongOption, ExactWinsElseAUniquePrefix) {
  const FindCase& c = GetParam();
  const auto m = findLongOption(kOptions, c.typed);
  EXPECT_EQ(m.matches, c.matches);
  if (c.found && c.matches == 1) {
    ASSERT_NE(m.option, nullptr);
    EXPECT_EQ(m.option->name, c.found);
  }
  if (!c.found) {
    EXPECT_EQ(m.option, nullptr);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, FindLongOption, ::testing::ValuesIn(kFindCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SplitLongOption, NameAndValueAtTheFirstEqualsSign) {
  struct Case {
    std::string_view body, name;
    bool hasValue;
    std::string_view value;
  };
  const Case cases[] = {
      {"paper", "paper", false, ""},
      {"paper=a4", "paper", true, "a4"},
      {"output=a=b", "output", true, "a=b"},
      {"output=", "output", true, ""},
      {"=x", "", true, "x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.body));
    const LongOptionWord w = splitLongOption(c.body);
    EXPECT_EQ(w.name, c.name);
    EXPECT_EQ(w.hasValue, c.hasValue);
    EXPECT_EQ(w.value, c.value);
  }
}

}  // namespace
}  // namespace ks
