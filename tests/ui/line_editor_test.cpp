#include "ui/line_editor.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/peek_console.h"

namespace ks::test {
namespace {

constexpr char kDot = static_cast<char>(kFillerDot);
const Key kTab = Key::ch(9);
const Key kDel = Key::ch(127);

std::string dots(int n) { return std::string(static_cast<std::size_t>(n), kDot); }

std::vector<Key> keysOf(std::string_view chars) {
  std::vector<Key> out;
  for (char c : chars) out.push_back(Key::ch(static_cast<std::uint8_t>(c)));
  return out;
}

std::vector<Key> operator+(std::vector<Key> a, const std::vector<Key>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct Case {
  const char* name;
  std::vector<Key> keys;
  int maxLength;
  std::string kept;
  std::string refused;
  std::string result;
  std::string fieldShows;  // the field's cells when the editor has returned
  int notices;             // bells, each with a 100-count pause
};

// Row 21 and row 22 are filled with "X" before the call, so every cell the editor writes
// beyond its field and its notice shows up.
class LineEditorTest : public PeekTest {
 protected:
  static constexpr int kRow = 21, kCol = 51, kNoticeRow = 22, kNoticeCol = 44;

  void SetUp() override {
    ready();
    writeAt(st.ui, kRow, 1, std::string(80, 'X'));
    writeAt(st.ui, kNoticeRow, 1, std::string(80, 'X'));
  }
};

TEST_F(LineEditorTest, KeyScriptsGiveTheirTextAndLeaveTheFieldDrawn) {
  const std::vector<Key> ignored = {kUp,
                                    kDown,
                                    kLeft,
                                    kRight,
                                    fkey(1),
                                    fkey(10),
                                    kTab,
                                    kDel,
                                    Key::ch(1),
                                    Key::ch(127),
                                    Key::ch(128),
                                    Key::ch(200),
                                    Key::ch(249),
                                    Key::ch(255),
                                    Key::ext(scan::Del),
                                    Key::ext(scan::Home)};
  const std::vector<Case> cases = {
      {"ReturnFirstGivesEmptyNotKept", {kEnter}, 7, "Old", "", "", dots(7), 0},
      {"EscapeFirstGivesKept", {kEscape}, 7, "Old", "", "Old", dots(7), 0},
      {"EscapeAfterTypingAndDeleting", keysOf("abc") + std::vector<Key>{kBackspace, kEscape}, 7, "Old", "", "Old",
       "ab" + dots(5), 0},
      {"EscapeGivesKeptLongerThanMax", keysOf("xyz") + std::vector<Key>{kBackspace, kBackspace, kEscape}, 7,
       "A kept entry of 26 letters", "", "A kept entry of 26 letters", "x" + dots(6), 0},
      {"BackspaceOnEmptyDoesNothing", std::vector<Key>{kBackspace, kBackspace} + keysOf("a\r"), 7, "Old", "", "a",
       "a" + dots(6), 0},
      {"BackspaceAfterAllDeletedDoesNothing",
       keysOf("ab") + std::vector<Key>{kBackspace, kBackspace, kBackspace} + keysOf("c\r"), 7, "Old", "", "c",
       "c" + dots(6), 0},
      {"ReturnAfterAllDeletedGivesEmpty", keysOf("ab") + std::vector<Key>{kBackspace, kBackspace, kEnter}, 7, "Old", "",
       "", dots(7), 0},
      {"ExactlyMaxLengthNoDotsNoNotice", keysOf("abcdefg\r"), 7, "", "", "abcdefg", "abcdefg", 0},
      {"OneMoreCharacterIsRefused", keysOf("abcdefgh\r"), 7, "", "", "abcdefg", "abcdefg", 1},
      {"EachExtraCharacterGivesItsNotice", keysOf("abcdefghi") + std::vector<Key>{kBackspace} + keysOf("z\r"), 7, "",
       "", "abcdefz", "abcdefz", 2},
      {"MaxOne", keysOf("xy\r"), 1, "", "", "x", "x", 1},
      {"IgnoredKeysBeforeAndAfterFirst", ignored + keysOf("a") + ignored + keysOf("b\r"), 7, "", "", "ab",
       "ab" + dots(5), 0},
      {"DoubleQuoteRefusedWhereAsked", keysOf("\"a\"b\r"), 7, "", "\"", "ab", "ab" + dots(5), 0},
      {"DoubleQuoteTakenOtherwise", keysOf("\"a\"b\r"), 7, "", "", "\"a\"b", "\"a\"b" + dots(3), 0},
      {"BlanksAndLowerCaseKept", keysOf("  Help \r"), 10, "", "", "  Help ", "  Help " + dots(3), 0},
      {"BlankFirstIsACharacter", keysOf(" \r"), 7, "Old", "", " ", " " + dots(6), 0},
      {"PrintableRangeEnds", keysOf(" ~\r"), 7, "", "", " ~", " ~" + dots(5), 0},
  };

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    con.bells = 0;
    con.pauses.clear();
    con.atPause.clear();
    for (Key k : c.keys) con.press(k);

    std::string got = lineEditor(st.ui, FieldPlace{kRow, kCol, kNoticeRow, kNoticeCol, c.maxLength}, c.kept, c.refused);

    EXPECT_EQ(got, c.result);
    EXPECT_EQ(con.pending(), 0u);
    // The field is exactly maxLength columns wide, black on light grey; nothing else on
    // its row changes.
    std::string rowWant = std::string(kCol - 1, 'X') + c.fieldShows;
    rowWant.resize(80, 'X');
    EXPECT_EQ(row(kRow), rowWant);
    for (int col = 1; col <= 80; ++col) {
      const Cell& cell = con.screen().at(kRow, col);
      bool inField = col >= kCol && col < kCol + c.maxLength;
      EXPECT_EQ(cell.fg, inField ? colour::Black : colour::LightGrey) << "col " << col;
      EXPECT_EQ(cell.bg, inField ? colour::LightGrey : colour::Black) << "col " << col;
    }
    // The notice: a bell, "TOO LONG !!" in normal colours for a 100-count pause, then 36
    // blanks over it.
    EXPECT_EQ(con.bells, c.notices);
    EXPECT_EQ(con.pauses, std::vector<int>(static_cast<std::size_t>(c.notices), 100));
    std::string before = std::string(80, 'X');  // the notice row as the pause finds it
    for (const Screen& shown : con.atPause) {
      std::string want = before;
      want.replace(kNoticeCol - 1, 11, "TOO LONG !!");
      EXPECT_EQ(shown.text(kNoticeRow, 1, 80), want);
      before.replace(kNoticeCol - 1, 36, std::string(36, ' '));
      for (int col = kNoticeCol; col < kNoticeCol + 11; ++col) {
        EXPECT_EQ(shown.at(kNoticeRow, col).fg, colour::LightGrey);
        EXPECT_EQ(shown.at(kNoticeRow, col).bg, colour::Black);
      }
    }
    std::string noticeWant = std::string(80, 'X');
    if (c.notices > 0) noticeWant.replace(kNoticeCol - 1, 36, std::string(36, ' '));
    EXPECT_EQ(row(kNoticeRow), noticeWant);
    for (int col = 1; col <= 80; ++col) {
      EXPECT_EQ(con.screen().at(kNoticeRow, col).bg, colour::Black) << "col " << col;
    }
    // Normal colours on return, and the typing cursor hidden again.
    EXPECT_EQ(con.screen().fg(), colour::LightGrey);
    EXPECT_EQ(con.screen().bg(), colour::Black);
    EXPECT_FALSE(con.screen().cursorShown());
  }
}

// What the field looks like while it waits for each key: dots at the start, the text
// growing, a deleted character turned back into a dot.
TEST_F(LineEditorTest, FieldIsRedrawnAfterEveryKey) {
  std::vector<std::string> seen;
  con.beforeKey = [&](const Screen& s) { seen.push_back(s.text(kRow, kCol, 5)); };
  con.type("ab").press(kBackspace).press(kEnter);
  EXPECT_EQ(lineEditor(st.ui, FieldPlace{kRow, kCol, kNoticeRow, kNoticeCol, 4}, ""), "a");
  EXPECT_EQ(seen,
            (std::vector<std::string>{dots(4) + "X", "a" + dots(3) + "X", "ab" + dots(2) + "X", "a" + dots(3) + "X"}));
}

// A maximum of 0 or less can only come from a hand-edited data file: nothing can be
// typed, and nothing is drawn outside the row.
TEST_F(LineEditorTest, MaximumBelowOneTakesNothing) {
  for (int maximum : {0, -3}) {
    SCOPED_TRACE(maximum);
    SetUp();
    con.bells = 0;
    con.type("ab\r");
    EXPECT_EQ(lineEditor(st.ui, FieldPlace{kRow, kCol, kNoticeRow, kNoticeCol, maximum}, "Old"), "");
    EXPECT_EQ(con.bells, 2);
    EXPECT_EQ(row(kRow), std::string(80, 'X'));
  }
}

}  // namespace
}  // namespace ks::test
