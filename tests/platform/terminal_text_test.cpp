/*
 * Checks the two ways of showing the PC's character set as text: asciiLookalike byte by byte, and
 * screenAsText for a whole Screen, with true for Unicode glyphs and false for the lookalikes.
 */
#include "platform/terminal_text.h"

#include <gtest/gtest.h>

namespace ks {
namespace {

TEST(TerminalText, EveryByteHasAPrintableLookalike) {
  for (int b = 0; b < 256; ++b) {
    const char c = asciiLookalike(static_cast<std::uint8_t>(b));
    EXPECT_TRUE(c >= 32 && c <= 126) << "byte " << b;
    if (b >= 32 && b <= 126) {
      EXPECT_EQ(c, static_cast<char>(b)) << "byte " << b;
    }
  }
  struct Row {
    std::uint8_t b;
    char want;
  } rows[] = {{201, '+'}, {205, '='}, {186, '|'}, {196, '-'}, {179, '|'}, {130, 'e'}, {249, '.'},
              {225, 'B'}, {27, '<'},  {7, '*'},   {0, ' '},   {255, ' '}, {219, '#'}, {156, 'L'}};
  for (const Row& r : rows) EXPECT_EQ(asciiLookalike(r.b), r.want) << "byte " << int(r.b);
}

TEST(TerminalText, ScreenAsTextTrimsAndShowsGlyphs) {
  Screen s;
  s.moveTo(1, 1);
  s.write("\xC9\xCD\xBB  ");
  s.moveTo(3, 5);
  s.write("caf\x82 \x1B\x07");
  // A blank in the last column must not lengthen row 3.
  s.moveTo(3, 80);
  s.write(" ");
  EXPECT_EQ(screenAsText(s, true), "╔═╗\n\n    café ←•\n");
  EXPECT_EQ(screenAsText(s, false), "+=+\n\n    cafe <*\n");

  Screen empty;
  EXPECT_EQ(screenAsText(empty, true), "");
  Screen last;
  // Blank rows above the text stay as empty lines: 24 newlines, then 79 spaces before column 80.
  last.moveTo(25, 80);
  last.write("x");
  EXPECT_EQ(screenAsText(last, true), std::string(24, '\n') + std::string(79, ' ') + "x\n");
}

}  // namespace
}  // namespace ks
