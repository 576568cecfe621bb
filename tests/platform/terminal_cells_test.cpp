/*
 * Compares, byte for byte, what CellPainter sends to bring a terminal to what a Screen holds. The
 * painter carries the cells, colours and cursor place it has sent from one call to the next, so
 * the order of calls matters: clearAll comes first and gives it a known terminal, in colours 7 on
 * 0 with the cursor at the top left, and draw then sends the differences. The output string is
 * emptied before a call whose bytes are compared. The expected strings follow from the
 * capabilities in xtermCaps, so a change there changes them too.
 */
#include "platform/terminal_cells.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/table_cases.h"

namespace ks {
namespace {

// The strings of an xterm with 256 colours, as its terminal database entry has them.
TerminalCaps xtermCaps() {
  TerminalCaps caps;
  // %i adds one to both parameters, so they count from 0: row 25, column 80 goes in as 24 and 79
  // and comes out as "\033[25;80H".
  caps.cup = "\033[%i%p1%d;%p2%dH";
  caps.hpa = "\033[%i%p1%dG";
  caps.vpa = "\033[%i%p1%dd";
  caps.cr = "\r";
  caps.cub1 = "\b";
  caps.cuf1 = "\033[C";
  caps.cuf = "\033[%p1%dC";
  caps.clear = "\033[H\033[2J";
  caps.el = "\033[K";
  caps.ech = "\033[%p1%dX";
  caps.sgr0 = "\033(B\033[m";
  caps.bold = "\033[1m";
  caps.rev = "\033[7m";
  // Three ranges: below 8 gives 3n (7 is "\033[37m"), 8 to 15 gives 9 and n-8 (15 is "\033[97m"),
  // and the rest 38;5;n. The numbers are the terminal's, not the PC's: background 1 of a Screen is
  // expected as 44, the terminal's 4.
  caps.setaf = "\033[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m";
  caps.setab = "\033[%?%p1%{8}%<%t4%p1%d%e%p1%{16}%<%t10%p1%{8}%-%d%e48;5;%p1%d%;m";
  caps.smacs = "\033(0";
  caps.rmacs = "\033(B";
  caps.smam = "\033[?7h";
  caps.rmam = "\033[?7l";
  caps.civis = "\033[?25l";
  caps.cnorm = "\033[?12l\033[?25h";
  caps.colours = 256;
  // Erasing fills with the background in force, which is what lets coloured blanks be sent as ech
  // or el.
  caps.bce = true;
  caps.am = true;
  // After a character in the last column the cursor waits there and wraps at the next one, so the
  // bottom right cell can be written without scrolling.
  caps.xenl = true;
  return caps;
}

// ASCII as itself; two bytes of the PC's frames as the terminal's line drawing.
std::array<Glyph, 256> testGlyphs() {
  std::array<Glyph, 256> glyphs;
  for (int b = 0; b < 256; ++b) glyphs[static_cast<std::size_t>(b)] = {std::string(1, static_cast<char>(b)), false};
  glyphs[0xC4] = {"q", true};
  glyphs[0xB3] = {"x", true};
  return glyphs;
}

void write(Screen& s, int row, int col, int fg, int bg, std::string_view text) {
  s.moveTo(row, col);
  s.setColours(fg, bg);
  s.write(text);
}

// The bytes that draw `paint`'s cells on a terminal just cleared.
std::string bytesAfterClear(const TerminalCaps& caps, const std::function<void(Screen&)>& paint) {
  const std::array<Glyph, 256> glyphs = testGlyphs();
  CellPainter painter(caps, glyphs);
  std::string out;
  painter.clearAll(out);
  Screen screen;
  paint(screen);
  // Drops the bytes of clearAll; the painter still remembers what they did.
  out.clear();
  painter.draw(screen, out);
  return out;
}

TEST(CellPainter, SendsOnlyWhatChangesFromTheClearedTerminal) {
  const auto eightColours = [](TerminalCaps& c) { c.colours = 8; };
  const auto noColours = [](TerminalCaps& c) { c.colours = 0; };
  const auto xterm = [](TerminalCaps&) {};
  const auto wrapsAtOnce = [](TerminalCaps& c) { c.xenl = false; };
  // A character in the bottom right cell would scroll the whole screen here, and there are no
  // strings to prevent it.
  const auto wrapsAtOnceAlways = [](TerminalCaps& c) {
    c.xenl = false;
    c.smam.clear();
    c.rmam.clear();
  };
  struct Case {
    const char* what;
    std::function<void(TerminalCaps&)> terminal;
    std::function<void(Screen&)> paint;
    std::string want;
  } cases[] = {
      {"nothing changed, nothing is sent", xterm, [](Screen&) {}, ""},
      {"a highlight and back change the foreground alone", xterm,
       [](Screen& s) {
         // The clear left 7 on 0 in force, so no background is sent.
         write(s, 1, 1, 15, 0, "AB");
         write(s, 1, 3, 7, 0, "C");
       },
       "\033[97mAB\033[37mC"},
      {"a new background alone", xterm, [](Screen& s) { write(s, 1, 1, 7, 1, "X"); }, "\033[44mX"},
      {"eight colours: bright is bold, and leaving it resets and sets both colours", eightColours,
       [](Screen& s) {
         // Bright 15 is 7 with bold, and 7 is already in force, so bold alone is sent. Bold is
         // ended by sgr0, which drops the colours too: hence 37 and 40 again before the B.
         write(s, 1, 1, 15, 0, "A");
         write(s, 1, 2, 7, 0, "B");
       },
       "\033[1mA\033(B\033[m\033[37m\033[40mB"},
      {"no colours: bright is bold, a light background is reverse", noColours,
       [](Screen& s) {
         write(s, 1, 1, 15, 0, "A");
         write(s, 1, 2, 0, 7, "B");
       },
       "\033[1mA\033(B\033[m\033[7mB"},
      {"a run of blanks in a new colour is erased at once", xterm,
       [](Screen& s) { write(s, 1, 1, 7, 1, std::string(20, ' ')); }, "\033[44m\033[20X"},
      {"blanks to the end of the row are cleared to its end", xterm,
       [](Screen& s) { write(s, 1, 61, 7, 1, std::string(20, ' ')); }, "\033[61G\033[44m\033[K"},
      {"a few blanks between two cells are written again instead of jumped", xterm,
       [](Screen& s) {
         // The gap is columns 2 and 3: two spaces take 2 bytes, a move such as "\033[2C" takes 4.
         write(s, 1, 1, 7, 0, "A");
         write(s, 1, 4, 7, 0, "B");
       },
       "A  B"},
      {"the line-drawing set only around its glyphs", xterm,
       [](Screen& s) {
         write(s, 1, 1, 7, 0,
               "\xC4\xC4"
               "A");
       },
       "\033(0qq\033(BA"},
      {"past the right margin the next move is absolute", xterm,
       [](Screen& s) {
         // With the cursor waiting at the margin, a relative move could start from either row, so
         // cup is used although the target is just the next row.
         write(s, 1, 80, 7, 0, "Y");
         write(s, 2, 1, 7, 0, "Z");
       },
       "\033[80GY\033[2;1HZ"},
      {"the bottom right cell of a terminal that wraps at once, with wrapping off", wrapsAtOnce,
       [](Screen& s) { write(s, 25, 80, 7, 0, "Z"); }, "\033[25;80H\033[?7lZ\033[?7h"},
      {"the bottom right cell is left out where wrapping cannot be turned off", wrapsAtOnceAlways,
       [](Screen& s) { write(s, 25, 80, 7, 0, "Z"); }, ""},
      {"the bottom right cell where the terminal waits to wrap", xterm, [](Screen& s) { write(s, 25, 80, 7, 0, "Z"); },
       "\033[25;80HZ"},
  };
  test::forEachCase(cases, &Case::what, [](const Case& c) {
    // A fresh copy for each case, so that one case's edits do not reach the next.
    TerminalCaps caps = xtermCaps();
    c.terminal(caps);
    EXPECT_EQ(bytesAfterClear(caps, c.paint), c.want);
  });
}

TEST(CellPainter, ClearsInTheNormalColoursAndRedrawsAllWhereErasingLosesThem) {
  const std::array<Glyph, 256> glyphs = testGlyphs();
  TerminalCaps caps = xtermCaps();
  caps.bce = false;
  CellPainter painter(caps, glyphs);
  std::string out;
  painter.clearAll(out);
  EXPECT_EQ(out, "\033(B\033[m\033[37m\033[40m\033[H\033[2J");
  // The cleared cells are in the terminal's own background: every cell is drawn, in spaces.
  Screen screen;
  out.clear();
  painter.draw(screen, out);
  // A space a cell, and a move to the start of each row after the first: rows 2-9 in 6
  // bytes, 10-25 in 7.
  EXPECT_EQ(out.size(), 80u * 25u + 8u * 6u + 16u * 7u);
  // The first draw recorded every cell as sent, so the same screen again costs nothing.
  out.clear();
  painter.draw(screen, out);
  EXPECT_EQ(out, "");
}

TEST(CellPainter, OnAWiderTerminalColouredBlanksStopAtTheGridsEdge) {
  const std::array<Glyph, 256> glyphs = testGlyphs();
  const TerminalCaps caps = xtermCaps();
  CellPainter painter(caps, glyphs);
  // The grid stays 25 by 80 while the terminal has 30 rows of 100 columns: el at column 61 would
  // colour columns 81 to 100 as well.
  painter.setSize(30, 100);
  std::string out;
  painter.clearAll(out);
  Screen screen;
  write(screen, 1, 61, 7, 1, std::string(20, ' '));
  write(screen, 2, 61, 7, 0, "A");
  out.clear();
  painter.draw(screen, out);
  // Erased by count, not to the end of the terminal's line; the erase leaves the cursor
  // where it was, so the letter below is one row down.
  EXPECT_EQ(out, "\033[61G\033[44m\033[20X\033[2d\033[40mA");
}

TEST(CellPainter, OnlyTheCellsThatChangeSinceTheLastDraw) {
  const std::array<Glyph, 256> glyphs = testGlyphs();
  const TerminalCaps caps = xtermCaps();
  CellPainter painter(caps, glyphs);
  std::string out;
  painter.clearAll(out);
  Screen screen;
  write(screen, 3, 10, 15, 0, "MENU");
  painter.draw(screen, out);
  out.clear();
  // Turns MENU, in columns 10 to 13, into MELD; the cursor was left after the U, in column 14 of
  // the same row.
  write(screen, 3, 12, 15, 0, "LD");
  painter.draw(screen, out);
  // The highlight is still in force: a move back along the row and the two letters.
  EXPECT_EQ(out, "\033[12GLD");
}

TEST(CellPainter, LeavesTheTerminalInItsNormalAttributesWithTheCursorShown) {
  const std::array<Glyph, 256> glyphs = testGlyphs();
  const TerminalCaps caps = xtermCaps();
  CellPainter painter(caps, glyphs);
  std::string out;
  painter.clearAll(out);
  Screen screen;
  write(screen, 1, 1, 15, 0, "A");
  painter.draw(screen, out);
  // Hidden first, so that leave has a cursor to bring back.
  painter.showCursor(false, out);
  out.clear();
  painter.leave(out);
  EXPECT_EQ(out, "\033(B\033[m\033[?12l\033[?25h");
  // Nothing is known after it: the next draw sets the colours again.
  out.clear();
  painter.clearAll(out);
  EXPECT_EQ(out, "\033(B\033[m\033[37m\033[40m\033[H\033[2J");
}

}  // namespace
}  // namespace ks
