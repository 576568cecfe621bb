#include "core/template_data.h"

#include <gtest/gtest.h>

#include <string>

namespace ks::test {
namespace {

// setPrintSize puts the size's code and standard maxima; cutLegendsToMaxima then cuts odd
// keys' legends to oddMax and even keys' to evenMax, the four shift states alike.
TEST(TemplateData, APrintSizeAndItsMaximaCutTheLegends) {
  struct Case {
    int code;
    int oddMax, evenMax;
  } cases[] = {{0, 11, 7}, {1, 13, 8}, {2, 10, 6}, {7, 11, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    TemplateData t;
    templateReset(t);
    for (int i = 1; i <= kLegends; ++i) t.legend[static_cast<std::size_t>(i)] = "ABCDEFGHIJKLMNOP";
    t.legend[3] = "ABC";
    t.oddMax = 99;
    t.evenMax = 1;
    setPrintSize(t, c.code);
    EXPECT_EQ(t.printSizeCode, c.code);
    EXPECT_EQ(t.oddMax, c.oddMax);
    EXPECT_EQ(t.evenMax, c.evenMax);
    EXPECT_EQ(t.legend[1].size(), 16u);  // setPrintSize alone cuts nothing
    cutLegendsToMaxima(t);
    for (int i : {1, 11, 21, 31, 9, 39})
      EXPECT_EQ(t.legend[static_cast<std::size_t>(i)].size(), static_cast<std::size_t>(c.oddMax)) << i;
    for (int i : {2, 12, 22, 32, 10, 40})
      EXPECT_EQ(t.legend[static_cast<std::size_t>(i)].size(), static_cast<std::size_t>(c.evenMax)) << i;
    EXPECT_EQ(t.legend[1], std::string("ABCDEFGHIJKLMNOP").substr(0, static_cast<std::size_t>(c.oddMax)));
    EXPECT_EQ(t.legend[3], "ABC");  // a shorter legend stays as it is
    EXPECT_EQ(t.legend[0], "");
  }
}

}  // namespace
}  // namespace ks::test
