#include "core/record.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace ks {
namespace {

using namespace std::string_literals;

TEST(RecordReader, Numbers) {
  struct Case {
    std::string bytes;
    double value;
  } cases[] = {
      {"48\r\n", 48},
      {"-1\r\n", -1},
      {"+7", 7},
      {"  72  \r\n", 72},
      {"2.5", 2.5},
      {".5", 0.5},
      {"-.25", -0.25},
      {"1E1", 10},
      {"1e2", 100},
      {"1D1", 10},
      {"2.5E-1", 0.25},
      {"1E+2", 100},
      {"-0", 0},
      {"12abc", 12},
      {"abc", 0},
      {"\"15\"", 15},
      {"1 2", 1},
      {"1E", 1},
      {"\r\n\r\n  9", 9},
      {"3,4", 3},
      // Numbers are held in single precision: these are 72 and -1 there.
      {"72.0000001", 72},
      {"-1.00000001", -1},
      {"1E39", INFINITY},
      {"-1E39", -INFINITY},
  };
  for (const Case& c : cases) {
    RecordReader r(c.bytes);
    auto v = r.readNumber();
    ASSERT_TRUE(v.has_value()) << c.bytes;
    EXPECT_EQ(*v, c.value) << c.bytes;
  }
}

TEST(RecordReader, HugeExponentIsInfiniteNotAnError) {
  RecordReader r("1E40000");
  auto v = r.readNumber();
  ASSERT_TRUE(v);
  EXPECT_TRUE(std::isinf(*v));
}

TEST(RecordReader, SequencesOfItems) {
  struct Case {
    std::string bytes;
    std::string kinds;              // t = text, n = number, in reading order
    std::vector<std::string> want;  // texts, numbers shown by shortestNumber; "<end>" = nothing left
  } cases[] = {
      // A record of a text and three numbers, then a second record.
      {"\"Tabulo\",0,7,11\r\n\"Help\"\r\n", "tnnnt", {"Tabulo", "0", "7", "11", "Help"}},
      // Quoted texts keep commas, blanks at either end and line ends; bytes 0 are skipped.
      {"\" a,b \"\r\n", "t", {" a,b "}},
      {"\"x\r\ny\"", "t", {"x\r\ny"}},
      {"\"a\0b\"\r\n"s, "t", {"ab"}},
      // Empty texts.
      {"\"\"\r\n\"\"\r\n", "tt", {"", ""}},
      // Blanks before an item and between the closing quote and the comma are skipped.
      {"   \"a\"   ,  \"b\"", "tt", {"a", "b"}},
      // Unquoted texts run to the comma or line end, trailing blanks dropped.
      {"abc  ,def\r\nghi", "ttt", {"abc", "def", "ghi"}},
      // Byte 26 is the end of the file, also inside quotes.
      {"\"a\"\r\n\x1A\"b\"\r\n", "tt", {"a", "<end>"}},
      {"\"ab\x1A"
       "cd\"",
       "tt",
       {"ab", "<end>"}},
      {"1\r\n\x1A"
       "2\r\n",
       "nn",
       {"1", "<end>"}},
      // Reading past the end gives nothing, again and again.
      {"", "tn", {"<end>", "<end>"}},
      {"\"a\"", "ttn", {"a", "<end>", "<end>"}},
      // Lone LF and CR line ends.
      {"1\n2\r3", "nnn", {"1", "2", "3"}},
      // An unclosed quote runs to the end of the file.
      {"\"abc", "tt", {"abc", "<end>"}},
  };
  for (const Case& c : cases) {
    RecordReader r(c.bytes);
    for (std::size_t i = 0; i < c.kinds.size(); ++i) {
      std::optional<std::string> got;
      if (c.kinds[i] == 't') {
        got = r.readText();
      } else if (auto n = r.readNumber()) {
        got = shortestNumber(*n);
      }
      EXPECT_EQ(got.value_or("<end>"), c.want[i]) << "item " << i << " of " << testing::PrintToString(c.bytes);
    }
  }
}

TEST(RecordReader, ATextItemSaysWhetherItWasQuoted) {
  struct Case {
    std::string bytes;
    std::string text;
    bool quoted;
  } cases[] = {
      {"\"&H1B\"\r\n", "&H1B", true}, {"&H1B\r\n", "&H1B", false}, {"  \"\"  ,1", "", true},
      {"abc  ,1", "abc", false},      {"\"open", "open", true},
  };
  for (const Case& c : cases) {
    RecordReader r(c.bytes);
    auto item = r.readTextItem();
    ASSERT_TRUE(item) << c.bytes;
    EXPECT_EQ(item->text, c.text) << c.bytes;
    EXPECT_EQ(item->quoted, c.quoted) << c.bytes;
  }
  RecordReader empty("  \r\n");
  EXPECT_FALSE(empty.readTextItem());
}

TEST(RecordWriter, ShortestNumbersQuotedTextsCommasAndCrLf) {
  RecordWriter w;
  w.text("Tabulo").number(0).number(7).number(11).endRecord();
  w.text("").endRecord();
  w.number(-1).endRecord().number(48).endRecord().number(2.5).endRecord().number(-0.0).endRecord();
  w.text("a,\"\r\n\xE9").endRecord();
  EXPECT_EQ(w.bytes(), "\"Tabulo\",0,7,11\r\n\"\"\r\n-1\r\n48\r\n2.5\r\n0\r\n\"a,\"\r\n\xE9\"\r\n");
}

TEST(RecordForm, SinglePrecisionNumbersRoundTripInTheirShortestForm) {
  struct Case {
    double v;
    std::string written;
  } cases[] = {{0, "0"},
               {1, "1"},
               {-1, "-1"},
               {48, "48"},
               {72, "72"},
               {toSingle(0.1), "0.1"},
               {toSingle(1e20), "1E+20"},
               {-3.75, "-3.75"},
               {toSingle(123456789), "1.2345679E+08"},
               {toSingle(1e-7), "1E-07"},
               {INFINITY, "1E+39"},
               {-INFINITY, "-1E+39"},
               // Whole numbers of up to seven digits are plain when that is no longer.
               {10, "10"},
               {-20, "-20"},
               {1500, "1500"},
               {10000, "10000"},
               {100000, "1E+05"},
               {toSingle(1.5e6), "1500000"},
               {toSingle(2e7), "2E+07"}};
  for (const Case& c : cases) {
    RecordWriter w;
    w.number(c.v).endRecord();
    EXPECT_EQ(w.bytes(), c.written + "\r\n");
    RecordReader r(w.bytes());
    EXPECT_EQ(r.readNumber().value_or(-999), c.v) << w.bytes();
  }
}

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbourAndNothingFitsNoInt) {
  struct Case {
    double v;
    std::optional<int> want;
  } cases[] = {
      {2.4, 2},
      {2.5, 2},
      {3.5, 4},
      {1.5, 2},
      {-0.5, 0},
      {-1.5, -2},
      {12.5, 12},
      {13.5, 14},
      {0.0, 0},
      {2147483647.0, 2147483647},
      {-2147483648.0, -2147483647 - 1},
      {2147483648.0, std::nullopt},
      {-2147483649.0, std::nullopt},
      {1e40, std::nullopt},
      {-1e40, std::nullopt},
      {INFINITY, std::nullopt},
      {-INFINITY, std::nullopt},
      {std::nan(""), std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(roundHalfEven(c.v), c.want) << c.v;
}

TEST(ParseLeadingNumber, ReportsHowMuchIsTheNumber) {
  struct Case {
    std::string s;
    double v;
    std::size_t used;
  } cases[] = {{"27", 27, 2}, {"1B", 1, 1}, {"+27x", 27, 3},    {"ESC", 0, 0}, {"", 0, 0},
               {"-", 0, 0},   {".", 0, 0},  {"1.5E2z", 150, 5}, {"1E+", 1, 1}, {"2D-1", 0.2, 4}};
  for (const Case& c : cases) {
    std::size_t used = 99;
    EXPECT_DOUBLE_EQ(parseLeadingNumber(c.s, &used), c.v) << c.s;
    EXPECT_EQ(used, c.used) << c.s;
  }
}

}  // namespace
}  // namespace ks
