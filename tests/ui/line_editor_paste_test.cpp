// A bracketed paste into a dotted field is one input: what fits is taken, and what does not
// costs one too-long notice, not one per character.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/peek_console.h"
#include "ui/line_editor.h"

namespace ks::test {
namespace {

// One step of what arrives: typed characters, a paste, or one typed key.
struct Input {
  // Decides which of the other two members counts: `Typed` and `Pasted` use `chars`, `Pressed`
  // uses `key`.
  enum Kind { Typed, Pasted, Pressed } kind;
  std::string chars;
  Key key{};
};
Input typed(std::string chars) { return {Input::Typed, std::move(chars)}; }
Input pasted(std::string chars) { return {Input::Pasted, std::move(chars)}; }
Input pressed(Key k) { return {Input::Pressed, {}, k}; }

// Must stand above kPasteCases, which copies it during start-up. The three letters tell which part
// was kept: at a maximum of 11 only a's may come back.
const std::string k300 = std::string(100, 'a') + std::string(100, 'b') + std::string(100, 'c');

struct PasteCase {
  const char* name;
  std::vector<Input> inputs;
  int maxLength;
  std::string result;
  int notices;  // bells, each with a 100-count pause
};
// GoogleTest finds this by argument lookup and shows the case's name in its messages instead of
// the object's bytes.
void PrintTo(const PasteCase& c, std::ostream* os) { *os << c.name; }

// In typed_keys_after_the_paste_keep_their_notice the paste fills the 7 places and its h costs one
// notice, the typed z a second; the backspace removes g, so q fits and gives "abcdefq".
const PasteCase kPasteCases[] = {
    {"paste_that_fits", {pasted("Help"), pressed(kEnter)}, 11, "Help", 0},
    {"paste_of_exactly_the_maximum", {pasted("ElevenChars"), pressed(kEnter)}, 11, "ElevenChars", 0},
    {"long_paste_gives_one_notice", {pasted(k300), pressed(kEnter)}, 11, "aaaaaaaaaaa", 1},
    {"escape_typed_after_a_long_paste_acts", {pasted(k300), pressed(kEscape)}, 11, "Old", 1},
    {"return_in_the_dropped_rest_is_dropped", {pasted("abcdefgh\rxyz"), typed("\r")}, 7, "abcdefg", 1},
    {"escape_in_the_dropped_rest_is_dropped", {pasted("abcdefgh\x1bxyz"), typed("\r")}, 7, "abcdefg", 1},
    {"return_inside_a_paste_that_fits_ends_the_field", {pasted("abc\r")}, 7, "abc", 0},
    {"paste_after_typed_text", {typed("ab"), pasted("cdefghijk"), pressed(kEnter)}, 7, "abcdefg", 1},
    {"each_paste_over_the_maximum_gives_its_notice",
     {pasted("abcdefghij"), pasted("klm"), pressed(kEnter)},
     7,
     "abcdefg",
     2},
    {"typed_keys_after_the_paste_keep_their_notice",
     {pasted("abcdefgh"), typed("z"), pressed(kBackspace), typed("q\r")},
     7,
     "abcdefq",
     2},
    {"typed_keys_over_the_maximum_each_give_a_notice", {typed("abcdefghij\r")}, 7, "abcdefg", 3},
    {"maximum_below_one_one_notice_per_paste", {pasted("abc"), pressed(kEnter)}, 0, "", 1},
};

class LineEditorPasteTest : public PeekTest, public ::testing::WithParamInterface<PasteCase> {
 protected:
  static constexpr int kRow = 21, kCol = 51, kNoticeRow = 22, kNoticeCol = 44;
  void SetUp() override { ready(); }
};

TEST_P(LineEditorPasteTest, TakesWhatFitsWithOneNotice) {
  const PasteCase& c = GetParam();
  // Everything is queued before the editor starts, so each case must hold the Return or Escape
  // that ends the field.
  for (const Input& in : c.inputs) {
    if (in.kind == Input::Typed) con.type(in.chars);
    if (in.kind == Input::Pasted) con.paste(in.chars);
    if (in.kind == Input::Pressed) con.press(in.key);
  }
  // "Old" is the entry that Escape gives back, even after a paste has filled the field.
  EXPECT_EQ(lineEditor(st.ui, FieldPlace{kRow, kCol, kNoticeRow, kNoticeCol, c.maxLength}, "Old"), c.result);
  // A Return acted on inside a dropped rest would end the field early and leave the typed one
  // waiting here.
  EXPECT_EQ(con.pending(), 0u);
  EXPECT_EQ(con.bells, c.notices);
  // Parentheses, not braces: two notices must give {100, 100}, and none an empty list.
  EXPECT_EQ(con.pauses, std::vector<int>(static_cast<std::size_t>(c.notices), 100));
  // Each notice is the usual one: "TOO LONG !!" during the pause.
  for (const Screen& shown : con.atPause) EXPECT_EQ(shown.text(kNoticeRow, kNoticeCol, 11), "TOO LONG !!");
}

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Pastes, LineEditorPasteTest, ::testing::ValuesIn(kPasteCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ks::test
