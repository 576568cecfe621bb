// The file forms read and write numbers with a decimal point whatever the locale: the
// program takes its character set from the environment, and a locale such as de_DE writes
// 2.5 as "2,5", where the comma would separate two items.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "core/code_conversion.h"
#include "core/printer_codes.h"
#include "core/record.h"

namespace ks::test {
namespace {

// Every test here runs under a decimal-comma locale (./test makes de_DE.UTF-8) and puts the
// one it found back at its end.
class UnderDecimalComma : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = std::setlocale(LC_ALL, nullptr);
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr)
        << "the locale de_DE.UTF-8 is missing: ./test makes it with localedef -i de_DE -f UTF-8 de_DE.UTF-8";
    // The locale is one whose C library reads and writes a comma.
    char written[16];
    std::snprintf(written, sizeof written, "%.1f", 2.5);
    ASSERT_STREQ(written, "2,5");
  }
  void TearDown() override { std::setlocale(LC_ALL, saved_.c_str()); }

 private:
  std::string saved_;
};

TEST_F(UnderDecimalComma, NumbersReadWithTheirPoint) {
  struct Case {
    const char* bytes;
    double value;
  } cases[] = {{"12.5\r\n", 12.5}, {"-0.25", -0.25}, {".5", 0.5},        {"2.5E-1", 0.25},   {"1.5D2", 150},
               {"72", 72},         {"3,4", 3},       {"\"65.5\"", 65.5}, {"1E39", INFINITY}, {"-1E40000", -INFINITY},
               {"1E-40000", 0}};
  for (const Case& c : cases) {
    RecordReader r(c.bytes);
    EXPECT_EQ(r.readNumber().value_or(-999), c.value) << c.bytes;
  }
  std::size_t used = 0;
  EXPECT_EQ(parseLeadingNumber("2.5x", &used), 2.5);
  EXPECT_EQ(used, 3u);
}

TEST_F(UnderDecimalComma, NumbersWrittenWithAPointAndAreOneItemEach) {
  struct Case {
    double value;
    const char* written;
  } cases[] = {{2.5, "2.5"},
               {-3.75, "-3.75"},
               {72, "72"},
               {toSingle(0.1), "0.1"},
               {toSingle(1e20), "1E+20"},
               {toSingle(1e-7), "1E-07"},
               {toSingle(123456789), "1.2345679E+08"}};
  for (const Case& c : cases) {
    RecordWriter w;
    w.number(c.value).number(1).endRecord();
    EXPECT_EQ(w.bytes(), std::string(c.written) + ",1\r\n");
  }
}

TEST_F(UnderDecimalComma, MeasuresInMessagesWrittenWithAPoint) {
  struct Case {
    double value;
    int decimals;
    const char* written;
  } cases[] = {{11.69, 6, "11.690000"}, {0.5, 2, "0.50"}, {-2.25, 1, "-2.2"}, {431.8, 0, "432"}};
  for (const Case& c : cases) EXPECT_EQ(fixedNumber(c.value, c.decimals), c.written) << c.written;
}

TEST_F(UnderDecimalComma, PrinterCodesRoundAsWritten) {
  struct Case {
    const char* text;
    std::vector<int> codes;
  } cases[] = {{"65.5", {66}}, {"12.5", {12}}, {"27 64.6", {27, 65}}, {"2.5E1", {25}}};
  for (const Case& c : cases) {
    std::optional<std::string> got = convertCodes(c.text);
    ASSERT_TRUE(got) << c.text;
    EXPECT_EQ(std::vector<int>(got->begin(), got->end()), c.codes) << c.text;
  }
}

TEST_F(UnderDecimalComma, SettingsFileKeepsAFractionalLineSpacing) {
  PrinterCodes codes;
  codes.lineSpacing = 2.5;
  const std::string bytes = formatPrinterCodes(codes);
  EXPECT_EQ(bytes.substr(0, 5), "2.5\r\n");
  const std::optional<PrinterCodes> back = parsePrinterCodes(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->lineSpacing, 2.5);
}

}  // namespace
}  // namespace ks::test
