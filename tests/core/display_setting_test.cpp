/*
 * Checks the display setting in both directions: file text becomes an optional number, that number
 * decides for or against ANSI graphics, and the choice is written back as 2 or 1.
 */
#include "core/display_setting.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace ks::test {
namespace {

TEST(DisplaySetting, ReadsTheLeadingNumber) {
  struct Case {
    const char* name;
    std::string bytes;
    std::optional<double> number;
  } cases[] = {
      {"ansi", "2\r\n", 2.0},
      {"plain", "1\r\n", 1.0},
      {"no line end", "2", 2.0},
      {"blanks first", "  2.5\r\n", 2.5},
      {"more after", "2\r\n7\r\n", 2.0},
      {"empty", "", std::nullopt},
      {"only a line end", "\r\n", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(parseDisplaySetting(c.bytes), c.number) << c.name;
}

TEST(DisplaySetting, OnlyTwoAfterRoundingAsksForAnsiGraphics) {
  struct Case {
    double number;
    bool ansi;
  } cases[] = {{2, true},  {2.5, true}, {1.5, true},  {2.4, true}, {1, false},
               {0, false}, {3, false},  {3.5, false}, {-2, false}, {1e40, false}};
  for (const Case& c : cases) EXPECT_EQ(ansiGraphicsSetting(c.number), c.ansi) << c.number;
}

TEST(DisplaySetting, WritesOneNumberAndCrLf) {
  EXPECT_EQ(formatDisplaySetting(true), "2\r\n");
  EXPECT_EQ(formatDisplaySetting(false), "1\r\n");
}

}  // namespace
}  // namespace ks::test
