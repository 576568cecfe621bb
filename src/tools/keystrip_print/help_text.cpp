/*
 * Builds the help and version texts as whole strings, each ending in a newline, and leaves the
 * printing to the caller. The help is the usage and introduction, then the option lines, then the
 * notes and examples. In the option lines many words, ranges and defaults are spliced in from
 * constants, through small helpers that turn a format, a choice, a number or a paper into a
 * string. The layout is made by hand: spaces and line breaks are part of the literals and nothing
 * wraps the text afterwards, so a constant that grows longer makes its line longer too.
 */
#include "keystrip_print/help_text.h"

#include <string>

#include "core/strip_layout.h"
#include "core/version.h"
#include "keystrip_print/number_text.h"
#include "keystrip_print/option_words.h"
#include "keystrip_print/options.h"
#include "keystrip_print/paper.h"

namespace ks::tool {

namespace {

// These helpers return std::string because the help is one long chain of +: two literals cannot be
// added to each other, so what stands between them has to be a string.
std::string word(Format f) { return std::string(formatName(f)); }
// The table is taken by reference to the array, so its length is deduced and one template serves
// tables of different value types. The index is not checked against that length; the calls below
// pass 0 and 1, so each table named there needs at least two entries.
template <typename T, std::size_t N>
std::string word(const Choice<T> (&choices)[N], std::size_t i) {
  // The position alone ties a word to the prose beside it: swapping the two entries of a table
  // would set each word against the other's description, and "(default)", which is fixed text,
  // would then stand beside the other word.
  return std::string(choices[i].word);
}
std::string number(double v) { return shortNumber(v); }
std::string paper(const Paper& p) { return std::string(paperName(p)); }

// The lines of the options, each value's words, ranges and defaults from the constants
// the option reader checks against.
std::string optionLines() {
  // The first keyboard supplies both the default key pitch and the name printed beside it, so the
  // two stay a pair; reordering kKeyboards changes what the help gives as the default.
  const KeyboardKind& keyboard = kKeyboards[0];
  // Descriptions start after 23 characters where the option's name leaves room, and continued text
  // is set two further in. Literals that follow each other without a + are joined by the compiler,
  // so a line of output may span several source lines and ends only at its \n. Some facts are
  // written out here and follow no constant: the scale bar's lengths, the file name endings and
  // half a key pitch as the default gap. A change to one of those in the program needs the same
  // change in this text.
  return "      --input=INPUT    " + word(kInputs, 0) +
         " (default): a template data file;\n"
         "                       " +
         word(kInputs, 1) + ": a printer byte stream (--format " + word(Format::Pdf) + " or " + word(Format::Preview) +
         ")\n"
         "  -f, --format=FORMAT  " +
         word(Format::Stream) +
         ": the bytes the print command sends, control\n"
         "                         strings included;\n"
         "                       " +
         word(Format::Preview) +
         ": the drawing for a look in the terminal;\n"
         "                       " +
         word(Format::Pdf) +
         ": one page at true scale, for any printer;\n"
         "                       " +
         word(Format::Svg) + ", " + word(Format::Png) +
         ": the same at true scale as a picture;\n"
         "                       " +
         word(Format::Toml) +
         ": the template's text form, for people and scripts;\n"
         "                       " +
         word(Format::Tpl) +
         ": the program's data file\n"
         "                       without it the name of -o FILE decides (.pdf, .svg,\n"
         "                         .png, .txt, .toml, .tpl; any other name gets the\n"
         "                         printer's bytes, the stream of the classic drawing);\n"
         "                         to a terminal the text, else the stream\n"
         "  -o, --output=FILE    write to FILE instead of standard output\n"
         "      --print[=DEST]   print what --format pdf makes, every page, on the printer\n"
         "                         DEST instead: a queue of the print service (CUPS) or\n"
         "                         an ipp:// or ipps:// address; without DEST the default\n"
         "                         destination; at true scale on the printer's paper\n"
         "      --default-destination  name the default printer (status 1: none)\n"
         "  -s, --setup=FILE     printer settings file (default: SETUP.PRT in the current\n"
         "                         directory)\n"
         "      --paper=SIZE     page size: " +
         paper(Paper::A4) + ", " + paper(Paper::Letter) +
         " or another size libpaper\n"
         "                         knows (default: the system's paper, see below)\n"
         "      --margin=MM      kept clear at every edge of the paper, where printers\n"
         "                         cannot print: " +
         number(kMinUnprintableMm) + " to " + number(kMaxUnprintableMm) + " mm (default " +
         number(kDefaultUnprintableMm) +
         ")\n"
         "      --spacing=N      line spacing: " +
         wordList(kSpacings) +
         " lines per inch (default: the\n"
         "                         line spacing of the settings file)\n"
         "      --layout=LAYOUT  " +
         word(kLayouts, 0) +
         ": the program's own drawing, for function\n"
         "                         keys in two columns at the left (default for a\n"
         "                         data file);\n"
         "                       " +
         word(kLayouts, 1) +
         ": a strip for F1 to F12 in one row above the\n"
         "                         keys, in three groups of four (pdf, svg, png or text;\n"
         "                         default for a text form, NAME.toml)\n"
         "      --key-pitch=MM   top-row: from one key to the next, " +
         number(kMinKeyPitchMm) + " to " + number(kMaxKeyPitchMm) +
         " mm\n"
         "                         (default " +
         number(keyboard.keyPitchMm) + ", " + keyboard.name +
         " keyboards)\n"
         "      --group-gap=MM   top-row: between F4 and F5 and between F8 and F9,\n"
         "                         " +
         number(kMinGroupGapMm) + " to " + number(kMaxGroupGapMm) +
         " mm (default half a key pitch)\n"
         "      --dpi=N          png resolution, " +
         std::to_string(kMinDpi) + " to " + std::to_string(kMaxDpi) + " dots per inch (default " +
         std::to_string(kDefaultDpi) +
         ")\n"
         "      --pins=N         stream: the print head, " +
         word(kPins, 0) + " (default) or " + word(kPins, 1) +
         " pins\n"
         "      --panel-pitch=N  stream: the pitch set at the printer's control panel,\n"
         "                         " +
         word(kPanelPitches, 0) + " (default) or " + word(kPanelPitches, 1) +
         " characters per inch\n"
         "      --page-length=IN stream: where the printer ends a page, " +
         number(kMinPageLengthInches) +
         " inch up to the\n"
         "                         paper's height (default: the paper's height; " +
         paper(Paper::A4) +
         " is\n"
         "                         " +
         number(paperInchesOf(Paper::A4).height) + " inches, " + paper(Paper::Letter) + " " +
         number(paperInchesOf(Paper::Letter).height) +
         ")\n"
         "      --colour=WHICH, --color=WHICH\n"
         "                       top-row: " +
         word(kColours, 0) + " (default), or " + word(kColours, 1) +
         ": the lines of the\n"
         "                         keys in the old printed templates' colours, alone\n"
         "                         black, Ctrl red, Shift green, Alt blue\n"
         "      --no-scale-bar   pdf, svg, png: leave out the scale bar (50 mm on a4,\n"
         "                         2 inches on letter) that checks the printed size\n"
         "      --new [FILE]     write a text form to start from to FILE (or standard\n"
         "                         output): every key from Esc to F12, each legend\n"
         "                         empty, and comments saying what each field takes;\n"
         "                         a FILE that is there is left alone\n"
         "      --force          with --new: replace a FILE that is there\n"
         "  -h, --help           show this help and exit\n"
         "  -V, --version        show the version and exit\n";
}

}  // namespace

// Sets the option lines between two blocks of fixed text; each part ends its own last line, and
// the blank lines around the options come from the literals on either side. The prose takes
// nothing from constants: the 5 mm between pieces, the 50 mm of the scale bar, the order in which
// the paper is looked for and the exit statuses are written out, and have to be kept in step by
// hand with the code that sets them.
std::string helpText() {
  return "Usage: keystrip-print [OPTION]... TEMPLATE-FILE...\n"
         "  or:  keystrip-print --input=stream [OPTION]... STREAM-FILE\n"
         "  or:  keystrip-print --print[=DEST] [OPTION]... FILE...\n"
         "  or:  keystrip-print --default-destination\n"
         "  or:  keystrip-print --new [--force] [FILE]\n"
         "Print a stored keystrip template data file as the printer byte stream, as a text\n"
         "preview or as a true-scale PDF, SVG or PNG. With --input=stream, lay out the\n"
         "bytes a printer receives (what the print command sends) as a dot-matrix printer\n"
         "of the ESC/P family prints them: a true-scale PDF with a page per printed page,\n"
         "or the text of each page. A file \"-\" reads standard input.\n"
         "A template is a stored data file or its text form, a TOML file (NAME.toml) with\n"
         "the legends of Esc and F1 to F12 in UTF-8; -f toml writes the text form of any\n"
         "template, -f tpl the data file of one that fits it (F1 to F10, code page 437).\n"
         "Several templates make one sheet: top-row strips stacked down the page, classic\n"
         "drawings side by side and in rows, each with its cut line, 5 mm apart, as many\n"
         "to a page as fit; the PDF has every page, an SVG or a PNG one page at most.\n"
         "\n" +
         optionLines() +
         "\n"
         "The stream needs the settings file; the text preview does not; the PDF, SVG\n"
         "and PNG need it only when --spacing is not given; the top-row strip and the\n"
         "stream input never.\n"
         "Print a PDF at 100 % scale, without fitting it to the page (--print does); the\n"
         "scale bar at the foot of the page then measures 50 mm (2 inches on letter).\n"
         "Without --paper the pages are on the system's paper: PAPERSIZE, else the file\n"
         "PAPERCONF names or /etc/papersize, else the locale's LC_PAPER, else A4; a\n"
         "setting libpaper does not know is said once, and A4 is used; with --print, on\n"
         "the printer's own. No ink comes nearer an edge than the margin, nor than the\n"
         "printer says it can print. A top-row strip longer than the page is wide within\n"
         "its margins is cut at the gaps between Esc, F1-F4, F5-F8 and F9-F12 into as\n"
         "few pieces as fit, each with its own cut line and labels, placed like the\n"
         "strips of a sheet; where it was cut is said on standard error.\n"
         "\n"
         "Exit status: 0 on success, 1 when a file cannot be read or written or is not\n"
         "what it should be or a print fails, 2 on a usage error.\n"
         "\n"
         "Example: keystrip-print --new my-keys.toml\n"
         "         keystrip-print -o my-keys.pdf my-keys.toml\n"
         "         keystrip-print --print KEYS.TPL\n"
         "         keystrip-print --format pdf -o keys.pdf KEYS.TPL\n"
         "         lp -o print-scaling=none -o media=A4 keys.pdf\n"
         "         keystrip-print --layout=top-row --print=Office KEYS.TPL\n"
         "         keystrip-print --layout=top-row -f pdf -o strip.pdf KEYS.TPL\n"
         "         keystrip-print --input=stream -f pdf -o print.pdf PRINT.PRN\n"
         "         keystrip-print --layout=top-row --key-pitch=18 --group-gap=0 -f pdf \\\n"
         "           -o laptop.pdf KEYS.TPL\n"
         "         keystrip-print -o keys.toml KEYS.TPL\n"
         "         keystrip-print --layout=top-row --colour=modifiers -o sheet.pdf \\\n"
         "           file-manager.toml process-viewer.toml editor.toml\n";
}

// The version is joined to its neighbours by the compiler and not by +, so KEYSTRIP_VERSION has to
// be a macro that expands to a string literal; a string constant or a bare number would not
// compile here.
std::string versionText() { return "keystrip-print (keystrip) " KEYSTRIP_VERSION "\n"; }

}  // namespace ks::tool
