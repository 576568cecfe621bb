// Long options as both commands read them: the word taken apart, and a shortened name
// found when it names exactly one option.
#include "core/long_option.h"

#include <gtest/gtest.h>

#include <string>

namespace ks {
namespace {

// An option type with a name alone: the lookup has to accept it without an otherName member.
struct Named {
  std::string_view name;
};
// "in" stands after "input", which it also begins, so the exact match has to win whatever the
// order of the table.
constexpr Named kOptions[] = {{"page-length"}, {"paper"}, {"pins"}, {"input"}, {"in"}};

struct FindCase {
  const char* name;
  std::string_view typed;
  const char* found;  // nullptr: none
  int matches;
};
// GoogleTest finds this overload by argument-dependent lookup and shows the row's name when a case
// fails.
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
  // The option is compared only for a single match; for "pa" (2) and the empty name (5) the count
  // alone is checked.
  if (c.found && c.matches == 1) {
    ASSERT_NE(m.option, nullptr);
    EXPECT_EQ(m.option->name, c.found);
  }
  if (!c.found) {
    EXPECT_EQ(m.option, nullptr);
  }
}

// The row names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, FindLongOption, ::testing::ValuesIn(kFindCases),
                         [](const auto& info) { return std::string(info.param.name); });

// An option with a second spelling is one option to a prefix of both.
struct Spelled {
  std::string_view name;
  std::string_view otherName;
};
constexpr Spelled kSpelled[] = {{"colour", "color"}, {"column", ""}, {"help", ""}, {"version", ""}};

// "colo" begins both "colour" and "color" yet counts 1, as they belong to one option; "col" also
// begins "column", so it counts 2.
TEST(FindLongOption, EitherSpellingNamesTheOneOption) {
  struct Case {
    std::string_view typed;
    const char* found;  // nullptr: none or ambiguous
    int matches;
  };
  const Case cases[] = {
      {"colour", "colour", 1}, {"color", "colour", 1}, {"colo", "colour", 1},  {"colou", "colour", 1},
      {"col", nullptr, 2},     {"colu", "column", 1},  {"colors", nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed));
    const auto m = findLongOption(kSpelled, c.typed);
    EXPECT_EQ(m.matches, c.matches);
    if (c.found) {
      // This check is fatal because the next line reads through the pointer.
      ASSERT_NE(m.option, nullptr);
      EXPECT_EQ(m.option->name, c.found);
    }
  }
}

// A swap is of neighbouring characters, and a swapped pair is not edited again: "ca" to "abc"
// costs 3, not the 2 of a swap followed by an insertion between the pair.
TEST(EditDistance, InsertionsDeletionsChangesAndSwapsCountOneEach) {
  struct Case {
    std::string_view a, b;
    std::size_t distance;
  };
  const Case cases[] = {
      {"help", "help", 0}, {"hepl", "help", 1},   {"hel", "help", 1},      {"helpp", "help", 1},
      {"halp", "help", 1}, {"colr", "colour", 2}, {"lyaout", "layout", 1}, {"", "dpi", 3},
      {"abc", "", 3},      {"ab", "ba", 1},       {"ca", "abc", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " " + std::string(c.b));
    EXPECT_EQ(editDistance(c.a, c.b), c.distance);
  }
}

// The answer is the option's name even when the typed word is nearer its other spelling: "coler"
// is one change from "color" but two edits from "colour". "he" needs two insertions to become
// "help" and gets no suggestion.
TEST(NearestLongOption, AClosePlainNameOrNone) {
  struct Case {
    std::string_view typed;
    std::string_view nearest;  // empty: none is close
  };
  const Case cases[] = {
      {"colr", "colour"},
      {"color", "colour"},
      {"colours", "colour"},
      {"coler", "colour"},
      {"hlep", "help"},
      {"verison", "version"},
      {"x", ""},
      {"he", ""},
      {"xyz", ""},
      {"bogus", ""},
      {std::string_view("versionversionversionversion"), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed));
    EXPECT_EQ(nearestLongOption(kSpelled, c.typed), c.nearest);
  }
  // The message with it, and without.
  EXPECT_EQ(longOptionProblem(splitLongOption("colr=x"), 0, "colour"),
            "unrecognized option '--colr'; did you mean '--colour'?");
  // Without a third argument the message ends after the name, with no suggestion.
  EXPECT_EQ(longOptionProblem(splitLongOption("bogus"), 0), "unrecognized option '--bogus'");
}

// The body comes without its leading dashes. hasValue tells "output=" (an empty value given) from
// "paper" (none given), since value is empty in both; later equals signs stay in the value, as in
// "a=b".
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
