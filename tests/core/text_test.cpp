#include "core/text.h"

#include <gtest/gtest.h>

#include <string>

namespace ks::test {
namespace {

TEST(Trimmed, TakesOffTheBlanksAtBothEndsOnly) {
  struct Case {
    std::string text, want;
  } cases[] = {
      {"", ""},           {"   ", ""},           {"A", "A"},         {"  A", "A"},
      {"A  ", "A"},       {"  A B  ", "A B"},   {"\tA\t", "\tA\t"},  // only blanks, not tabs
      {std::string(20, ' '), ""},               {" \xB0\xB1 ", "\xB0\xB1"},
  };
  for (const Case& c : cases) EXPECT_EQ(trimmed(c.text), c.want) << "[" << c.text << "]";
}

}  // namespace
}  // namespace ks::test
