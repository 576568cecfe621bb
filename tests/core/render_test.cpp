#include "core/render.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "commands/print.h"
#include "support/fixture.h"
#include "support/golden.h"

namespace ks::test {
namespace {

// The output of a print kept in memory; it can fail on a given write, as a printer running out of paper.
class MemoryChannel : public OutputChannel {
 public:
  MemoryChannel(std::string& out, int failOnWrite = 0) : out_(out), failOn_(failOnWrite) {}
  void write(std::string_view bytes) override {
    if (++writes_ == failOn_) throw DeviceError{err::OutOfPaper, "LPT1"};
    out_ += bytes;
  }
  void close() override { closed_ = true; }
  bool closed() const { return closed_; }

 private:
  bool closed_ = false;
  std::string& out_;
  int failOn_;
  int writes_ = 0;
};

const char* const kShift = "FCSA";

void fullTemplate(TemplateData& t) {
  for (int i = 1; i <= kLegends; ++i) {
    std::string label = std::string(1, kShift[(i - 1) / 10]) + std::to_string((i - 1) % 10 + 1) +
                        " abcdefghijklmnopqrstuvwxyz";
    t.legend[static_cast<std::size_t>(i)] = label.substr(0, static_cast<std::size_t>(legendMax(t, i)));
  }
  t.programName = "MY EDITOR FOR TEMPLATES!";
}

void mixedTemplate(TemplateData& t) {
  for (int i = 1; i <= kLegends; ++i)
    t.legend[static_cast<std::size_t>(i)] =
        std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZ").substr(0, static_cast<std::size_t>(i % (legendMax(t, i) + 1)));
  t.programName = "XYZ";
}

class RenderTest : public ProgramTest {
 protected:
  // A template at a print size as the print size selection leaves it.
  void atSize(int code) {
    templateReset(st.tpl);
    setPrintSize(st.tpl, code);
  }
  // One print of the template in memory, as the print command sends it; the output is
  // closed at its end.
  std::string print(int failOnWrite = 0) {
    std::string out;
    MemoryChannel channel(out, failOnWrite);
    sendTemplate(channel, st.tpl, st.codes, st.lastPitchEntry);
    EXPECT_TRUE(channel.closed());
    return out;
  }
  std::vector<PrintedLine> lines() { return renderLines(st.tpl, st.codes, st.lastPitchEntry); }
  std::vector<std::string> bodyLines() {
    std::vector<std::string> out;
    for (const PrintedLine& l : lines())
      if (l.role == LineRole::Body) out.push_back(l.bytes);
    return out;
  }
};

TEST_F(RenderTest, MatchesTheGoldenFilesAtEveryPrintSizeAndSpacing) {
  struct Kind {
    const char* name;
    void (*fill)(TemplateData&);
    int previous[3];  // the entry printed before, by print size code
  } kinds[] = {
      {"empty", [](TemplateData&) {}, {0, 0, 0}},
      {"full", fullTemplate, {3, 1, 2}},
      {"mixed", mixedTemplate, {1, 2, 3}},
  };
  for (int code : {2, 0, 1}) {
    for (int spacing : {48, 72}) {
      for (const Kind& k : kinds) {
        std::string name = std::to_string(code == 2   ? 15
                                          : code == 0 ? 17
                                                      : 20) +
                           "cpi_" + std::to_string(spacing) + "_" + k.name + ".prn";
        SCOPED_TRACE(name);
        atSize(code);
        k.fill(st.tpl);
        st.codes = goldenCodes(spacing);
        st.lastPitchEntry = k.previous[code];
        std::vector<PrintedLine> listed = lines();
        EXPECT_EQ(listed.size(), spacing == 48 ? 237u : 349u);
        std::string out = print();
        EXPECT_TRUE(out == goldenFile(name)) << "the stream differs from the golden file";
        EXPECT_EQ(streamBytes(listed), out);
        EXPECT_EQ(st.lastPitchEntry, code + 1);
      }
    }
  }
}

TEST_F(RenderTest, OnlyExactlySeventyTwoAddsTheSpacingLines) {
  struct Case {
    double spacing;
    std::size_t lines, spacingLines;
  } cases[] = {{48, 237, 0}, {72, 349, 112}, {0, 237, 0}, {60, 237, 0}, {72.5, 237, 0}, {71.9, 237, 0}, {144, 237, 0}};
  // Print size code and its odd and even cell widths.
  constexpr int kSizes[][3] = {{0, 11, 7}, {1, 13, 8}, {2, 10, 6}};
  for (const auto& [code, odd, even] : kSizes) {
    for (const Case& c : cases) {
      atSize(code);
      st.codes = goldenCodes(c.spacing);
      auto listed = lines();
      EXPECT_EQ(listed.size(), c.lines) << c.spacing;
      std::size_t spacingLines = 0;
      for (const PrintedLine& l : listed) {
        if (!l.spacing) continue;
        ++spacingLines;
        EXPECT_EQ(l.bytes, "");
        EXPECT_EQ(l.role, LineRole::Body);
      }
      EXPECT_EQ(spacingLines, c.spacingLines) << c.spacing;
    }
  }
}

// The roles that a preview of the stream relies on.
TEST_F(RenderTest, LinesCarryTheirRoles) {
  atSize(2);
  st.codes = goldenCodes(48);
  st.lastPitchEntry = 1;
  auto listed = lines();
  ASSERT_EQ(listed.size(), 237u);
  EXPECT_EQ(listed[0], (PrintedLine{LineRole::ResetString, "\x1b@\r\n"}));
  EXPECT_EQ(listed[1], (PrintedLine{LineRole::Heading, "Cut out along outside dotted line and cut out middle."}));
  for (int i = 2; i < 8; ++i) EXPECT_EQ(listed[static_cast<std::size_t>(i)], (PrintedLine{LineRole::HeadingGap, ""}));
  EXPECT_EQ(listed[8], (PrintedLine{LineRole::StartString, st.codes.entry[3].start}));
  for (std::size_t i = 9; i < 236; ++i) EXPECT_EQ(listed[i].role, LineRole::Body) << i;
  EXPECT_EQ(listed[236], (PrintedLine{LineRole::EndString, ""}));
}

// Builds a line from (column, text) pieces; columns are 1-based, the gaps blanks.
std::string placed(std::initializer_list<std::pair<int, std::string>> pieces) {
  std::string line;
  for (const auto& [col, text] : pieces) {
    auto at = static_cast<std::size_t>(col - 1);
    if (line.size() < at + text.size()) line.resize(at + text.size(), ' ');
    line.replace(at, text.size(), text);
  }
  return line;
}
std::string span(char c, int first, int last) { return std::string(static_cast<std::size_t>(last - first + 1), c); }

TEST_F(RenderTest, EveryBarDashAndLegendStandsInItsColumn) {
  struct Columns {
    int code;
    int leftFirst, leftLast, windowBar, windowFirst, windowLast, windowRightBar, rightFirst, rightLast, outerRight;
    int textCol;  // where the explanation texts begin
  } table[] = {
      {2, 12, 21, 22, 23, 43, 44, 45, 50, 51, 16},  // 15 per inch
      {0, 12, 22, 23, 24, 47, 48, 49, 55, 56, 14},  // 17 per inch
      {1, 12, 24, 25, 26, 54, 55, 56, 63, 64, 16},  // 20 per inch
  };
  for (const Columns& c : table) {
    SCOPED_TRACE(c.code);
    atSize(c.code);
    for (int i = 1; i <= kLegends; ++i)
      st.tpl.legend[static_cast<std::size_t>(i)] =
          std::string(static_cast<std::size_t>(legendMax(st.tpl, i)), i % 2 ? 'a' : 'b');
    st.tpl.programName = std::string(40, 'n');
    st.codes = goldenCodes(72);

    const std::map<std::string, std::string> schematic = {
        {"outer edge", placed({{12, span('-', 12, c.outerRight - 1)}})},
        {"frame line", placed({{11, "|"}, {c.outerRight, "|"}})},
        {"window edge",
         placed({{11, "|"}, {c.windowFirst, span('-', c.windowFirst, c.windowLast)}, {c.outerRight, "|"}})},
        {"window line", placed({{11, "|"}, {c.windowBar, "|"}, {c.windowRightBar, "|"}, {c.outerRight, "|"}})},
        {"legend row", placed({{c.leftFirst, span('a', c.leftFirst, c.leftLast)},
                               {c.windowBar, "|"},
                               {c.windowRightBar, "|"},
                               {c.rightFirst, span('b', c.rightFirst, c.rightLast)},
                               {c.outerRight, "|"}})},
        {"key rule", placed({{c.leftFirst, span('-', c.leftFirst, c.leftLast)},
                             {c.rightFirst, span('-', c.rightFirst, c.rightLast)}})},
        {"name line", placed({{13, std::string(40, 'n')}})},
        {"explanation 1", placed({{c.textCol, "1st line = Function Key"}})},
        {"explanation 2", placed({{c.textCol, "2nd line = Ctrl-Function Key"}})},
        {"explanation 3", placed({{c.textCol, "3rd line = Shift-Function Key"}})},
        {"explanation 4", placed({{11, "|"}, {c.textCol, "4th line = Alt-Function Key"}, {c.outerRight, "|"}})},
        {"empty line", ""},
    };
    // Every line of the drawing is one of the schematic's lines; the counts are those of
    // the layout: two outer edges, 20 legend rows, 4 key rules between the five key pairs...
    std::map<std::string, int> seen;
    for (const std::string& line : bodyLines()) {
      std::string kind;
      for (const auto& [name, text] : schematic)
        if (line == text) kind = name;
      EXPECT_FALSE(kind.empty()) << "[" << line << "]";
      ++seen[kind];
    }
    const std::map<std::string, int> counts = {
        {"outer edge", 2},    {"frame line", 10},   {"window edge", 2},   {"window line", 56},
        {"legend row", 20},   {"key rule", 4},      {"name line", 1},     {"explanation 1", 1},
        {"explanation 2", 1}, {"explanation 3", 1}, {"explanation 4", 1}, {"empty line", 128 + 112},
    };
    EXPECT_EQ(seen, counts);
  }
}

TEST(CentreText, BlanksHalfBeforeAndTheOddOneAfter) {
  struct Case {
    std::string text;
    int width;
    std::string expected;
  } cases[] = {
      {"ABCDEFG", 10, " ABCDEFG  "},
      {"ab", 5, " ab  "},
      {"", 7, "       "},
      {"", 6, "      "},
      {"x", 2, "x "},
      {"exact", 5, "exact"},
      {"ABC", 40, std::string(18, ' ') + "ABC" + std::string(19, ' ')},
      {"MY EDITOR FOR TEMPLATES!", 40, std::string(8, ' ') + "MY EDITOR FOR TEMPLATES!" + std::string(8, ' ')},
      {std::string(20, ' '), 40, std::string(40, ' ')},
      {std::string(40, 'n'), 40, std::string(40, 'n')},
      {std::string(45, 'n'), 40, std::string(45, 'n')},
      {"too long", 3, "too long"},
      {"any", 0, "any"},
      {"any", -4, "any"},
  };
  for (const Case& c : cases) EXPECT_EQ(centreText(c.text, c.width), c.expected) << "[" << c.text << "] in " << c.width;
}

TEST_F(RenderTest, NameFieldIsTheProgramNameCentredToForty) {
  struct Case {
    std::string name, nameLine;
  } cases[] = {
      {std::string(20, ' '), std::string(52, ' ')},  // after a template reset
      {"ABC", std::string(12 + 18, ' ') + "ABC" + std::string(19, ' ')},
      {"", std::string(52, ' ')},
      {std::string(43, 'N'), std::string(12, ' ') + std::string(43, 'N')},
  };
  for (const Case& c : cases) {
    atSize(0);
    st.tpl.programName = c.name;
    st.codes = goldenCodes(48);
    auto body = bodyLines();
    EXPECT_EQ(std::count(body.begin(), body.end(), c.nameLine), 1) << "[" << c.name << "]";
  }
}

TEST_F(RenderTest, WithoutLegendsTheExplanationGivesWayToABlankFrame) {
  struct Case {
    int index;  // legend set, 0 for none
    std::string legend;
    bool explained;
  } cases[] = {{0, "", false}, {37, " ", true}, {1, "x", true}, {40, "   ", true}};
  // Print size code and its odd and even cell widths.
  constexpr int kSizes[][3] = {{0, 11, 7}, {1, 13, 8}, {2, 10, 6}};
  for (const auto& [code, odd, even] : kSizes) {
    for (const Case& c : cases) {
      atSize(code);
      if (c.index) st.tpl.legend[static_cast<std::size_t>(c.index)] = c.legend;
      st.codes = goldenCodes(48);
      EXPECT_EQ(legendPresent(st.tpl), c.explained);
      auto body = bodyLines();
      EXPECT_EQ(body.size(), 227u);
      int explanations = 0;
      for (const std::string& l : body) explanations += l.find(" line = ") != std::string::npos;
      EXPECT_EQ(explanations, c.explained ? 4 : 0) << code << " " << c.index;
      if (!c.explained) {
        // Legend rows of blanks over the cell widths; 11 frame lines, X4 among them.
        const std::string frame = body[4];
        EXPECT_EQ(std::count(body.begin(), body.end(), frame), 11);
        int rows = 0;
        for (const std::string& l : body) {
          if (l.size() > 11 && l[11] == ' ' && l[10] == ' ' && std::count(l.begin(), l.end(), '|') == 3) {
            EXPECT_EQ(l, std::string(static_cast<std::size_t>(11 + odd), ' ') + "|" +
                             std::string(l.size() - 14 - static_cast<std::size_t>(odd + even), ' ') + "|" +
                             std::string(static_cast<std::size_t>(even), ' ') + "|");
            ++rows;
          }
        }
        EXPECT_EQ(rows, 20);
      }
    }
  }
}

TEST_F(RenderTest, LongLegendsAndForeignMaximaWidenOnlyTheirRows) {
  // A data file can bring legends over their maximum and maxima of another print size:
  // the legend rows take those widths, the rest of the drawing keeps the print size's.
  struct Case {
    int code, oddMax, evenMax;
    std::string left, right;
    std::string row;  // the legend row of legends 1 and 2
  } cases[] = {
      {0, 11, 7, "A LEGEND OF 18 CHR", "EVEN",
       std::string(11, ' ') + "A LEGEND OF 18 CHR|" + std::string(24, ' ') + "| EVEN  |"},
      {0, 11, 7, "LEFT", "RIGHT LEGEND",
       std::string(11, ' ') + "   LEFT    |" + std::string(24, ' ') + "|RIGHT LEGEND|"},
      {2, 13, 8, "ab", "cd", std::string(11, ' ') + "     ab      |" + std::string(21, ' ') + "|   cd   |"},
      {1, 10, 6, "ab", "cd", std::string(11, ' ') + "    ab    |" + std::string(29, ' ') + "|  cd  |"},
      {2, 0, 0, "ab", "", std::string(11, ' ') + "ab|" + std::string(21, ' ') + "||"},
  };
  for (const Case& c : cases) {
    atSize(c.code);
    st.tpl.oddMax = c.oddMax;
    st.tpl.evenMax = c.evenMax;
    st.tpl.legend[1] = c.left;
    st.tpl.legend[2] = c.right;
    st.codes = goldenCodes(48);
    auto body = bodyLines();
    EXPECT_EQ(body.size(), 227u);
    EXPECT_EQ(std::count(body.begin(), body.end(), c.row), 1) << c.row;
    // The frame follows the print size code.
    const int outer = c.code == 2 ? 51 : c.code == 0 ? 56 : 64;
    EXPECT_EQ(body[4], placed({{11, "|"}, {outer, "|"}}));
  }
}

TEST_F(RenderTest, AnUnknownPrintSizeCodeIsDrawnAndSentAsSeventeenPerInch) {
  atSize(0);
  fullTemplate(st.tpl);
  st.codes = goldenCodes(48);
  auto expected = lines();
  st.tpl.printSizeCode = 7;
  EXPECT_EQ(lines(), expected);
  print();
  EXPECT_EQ(st.lastPitchEntry, 1);
}

// The stream's first and last lines across the prints of one run. The writes of a print
// are: 1 the reset string, 2 the heading, 3 to 8 the empty lines, 9 the start string,
// 10 on the drawing.
TEST_F(RenderTest, EachPrintBeginsWithTheResetStringOfThePrintBefore) {
  st.codes = goldenCodes(48);
  struct Step {
    int code;
    int failOnWrite;        // 0: the print goes through
    std::string firstLine;  // the reset string the print begins with
    int lastPitchEntry;     // afterwards
  } steps[] = {
      {0, 0, "", 1},                 // the first print of the run begins with an empty line
      {0, 0, "\x1b@\r\n", 1},        // then with the reset string of entry 1
      {2, 0, "\x1b@\r\n", 3},        // the print size changed: still entry 1's reset string
      {1, 8, byteRange(0, 255), 3},  // cut short before its start string: entry 3 stays
      {1, 9, byteRange(0, 255), 2},  // cut short on its start string: entry 2 is the last
      {0, 0, "", 1},                 // so this one resets entry 2 (an empty string)
      {2, 11, "\x1b@\r\n", 3},       // cut short in the drawing, after its start string
      {0, 1, "", 3},                 // nothing written at all: entry 3 stays
      {0, 0, byteRange(0, 255), 1},
  };
  int n = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(++n);
    atSize(s.code);
    std::string out;
    MemoryChannel channel(out, s.failOnWrite);
    try {
      sendTemplate(channel, st.tpl, st.codes, st.lastPitchEntry);
      EXPECT_EQ(s.failOnWrite, 0);
      const std::string& end = st.codes.entry[static_cast<std::size_t>(s.code + 1)].end;
      EXPECT_EQ(out.substr(out.size() - end.size() - 2), end + "\r\n");
      EXPECT_TRUE(channel.closed());
    } catch (const DeviceError& e) {
      EXPECT_EQ(e.number, err::OutOfPaper);
      EXPECT_NE(s.failOnWrite, 0);
    }
    if (s.failOnWrite == 1) {
      EXPECT_EQ(out, "");
    } else {
      EXPECT_EQ(out.substr(0, s.firstLine.size() + 2), s.firstLine + "\r\n");
    }
    EXPECT_EQ(st.lastPitchEntry, s.lastPitchEntry);
  }
}

// The reset string comes from the table as it stands when the next print begins.
TEST_F(RenderTest, TheResetStringIsTakenFromTheTableAsItStandsNow) {
  st.codes = goldenCodes(48);
  atSize(1);
  print();
  st.codes.entry[2].reset = "NEW RESET";
  std::string out = print();
  EXPECT_EQ(out.substr(0, 11), "NEW RESET\r\n");
}

}  // namespace
}  // namespace ks::test
