#include "support/table_cases.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace ks::test {
namespace {

struct Case {
  const char* what;
  int value;
};

const Case kCases[] = {{"one", 1}, {"two", 2}, {"three", 3}};

// What a run over kCases did: the cases it reached.
std::vector<int> gReached;

void stopAtTwo() {
  gReached.clear();
  forEachCase(kCases, &Case::what, [](const Case& c) {
    gReached.push_back(c.value);
    ASSERT_NE(c.value, 2);
  });
}

// In a child of its own, where the failure counts as the test's own: the child ends with
// the number of cases reached.
TEST(ForEachCaseDeathTest, AnAssertionThatEndsACaseEndsTheTable) {
  EXPECT_EXIT(
      {
        stopAtTwo();
        std::_Exit(static_cast<int>(gReached.size()));
      },
      ::testing::ExitedWithCode(2), "");
}

void expectOddOnly() {
  gReached.clear();
  forEachCase(kCases, &Case::what, [](const Case& c) {
    gReached.push_back(c.value);
    EXPECT_EQ(c.value % 2, 1);
  });
}

TEST(ForEachCase, AFailureThatGoesOnNamesItsCaseAndTheNextCaseRuns) {
  EXPECT_NONFATAL_FAILURE(expectOddOnly(), "two");
  EXPECT_EQ(gReached, (std::vector<int>{1, 2, 3}));
}

TEST(ForEachCase, TakesANameFromACallable) {
  std::vector<std::string> names;
  forEachCase(
      kCases, [](const Case& c) { return std::string("case ") + c.what; },
      [&names](const Case& c) { names.push_back(c.what); });
  EXPECT_EQ(names, (std::vector<std::string>{"one", "two", "three"}));
}

}  // namespace
}  // namespace ks::test
