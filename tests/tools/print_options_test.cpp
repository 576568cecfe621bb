/*
 * Checks how a keystrip-print command line becomes a PrintOptions, or a stop with a usage message,
 * by calling parseCommandLine directly without starting the program. The cases stand in tables:
 * accepted lines are compared field by field with the parsed result, refused ones go through
 * usageErrorOf, which reduces the outcome to one string to compare. commandLineOf only labels
 * failures. The help text is held to its exact wording, because it states the same ranges and
 * choices that the refusal messages name. The tests share no state and can run in any order.
 */
#include "keystrip_print/options.h"

#include <gtest/gtest.h>

#include "keystrip_print/help_text.h"

namespace ks::tool {
namespace {

// The arguments as they were typed, for the failure message of a case.
std::string commandLineOf(const std::vector<std::string>& args) {
  // Each argument is followed by one blank and none is quoted, so {"-f", "pdf"} reads "-f pdf "
  // and an empty argument shows only as a second blank. That is enough for a reader, but the line
  // cannot be split back into its arguments.
  std::string line;
  for (const auto& a : args) line += a + " ";
  return line;
}

// The usage error a command line stops with, or "" when it is read.
std::string usageErrorOf(const std::vector<std::string>& args) {
  // An accepted line gives "", which differs from every message in the refusal tables, so a line
  // that is wrongly accepted fails the caller's comparison. The status check is an EXPECT because
  // an ASSERT cannot be used in a function that returns a value; the message is returned even when
  // the status is wrong.
  const Result<PrintOptions> r = parseCommandLine(args);
  if (r) return "";
  EXPECT_EQ(r.stop().status, kExitUsage);
  return r.stop().message;
}

// An empty output or setup means that the option was not given: the parser refuses an empty name
// for either, so the two cannot be confused. Paper and spacing have no such spare value and are
// optional instead.
struct Accepted {
  std::vector<std::string> args;
  Format format;
  std::string output, setup, templateFile;
  std::optional<Paper> paper;
  std::optional<int> spacing;
};

// A long option may be shortened as long as one option alone fits: "--form" can only be --format,
// since --force parts from it at the fourth letter, while "--s" fits both --setup and --spacing
// and is refused in a later test. A short option takes its value attached or as the next argument,
// so "-ftext" equals "-f text". For the same reason "-odd.tpl" needs the "--" before it: without
// that it would be read as -o with the value "dd.tpl".
TEST(PrintToolOptions, AcceptsGnuStyleCommandLines) {
  const Accepted cases[] = {
      {{"KEYS.TPL"}, Format::Stream, "", "", "KEYS.TPL", {}, {}},
      {{"--format=pdf", "-o", "keys.pdf", "KEYS.TPL"}, Format::Pdf, "keys.pdf", "", "KEYS.TPL", {}, {}},
      {{"--format", "pdf", "--output", "keys.pdf", "KEYS.TPL"}, Format::Pdf, "keys.pdf", "", "KEYS.TPL", {}, {}},
      {{"-f", "text", "KEYS.TPL"}, Format::Preview, "", "", "KEYS.TPL", {}, {}},
      {{"-ftext", "-okeys.txt", "KEYS.TPL"}, Format::Preview, "keys.txt", "", "KEYS.TPL", {}, {}},
      // Options after the file, shortened long options, values in any letter case.
      {{"KEYS.TPL", "--form=PDF", "--pap", "Letter", "--spa=72", "-o", "x.pdf"},
       Format::Pdf,
       "x.pdf",
       "",
       "KEYS.TPL",
       Paper::Letter,
       72},
      {{"-s", "printer/SETUP.PRT", "--paper=a4", "--spacing", "48", "-f", "pdf", "KEYS.TPL"},
       Format::Pdf,
       "",
       "printer/SETUP.PRT",
       "KEYS.TPL",
       Paper::A4,
       48},
      {{"--setup=my.prt", "KEYS.TPL"}, Format::Stream, "", "my.prt", "KEYS.TPL", {}, {}},
      // "--" ends the options; "-" is standard input; the last of a repeated option counts.
      {{"--", "-odd.tpl"}, Format::Stream, "", "", "-odd.tpl", {}, {}},
      {{"-f", "pdf", "-f", "text", "-"}, Format::Preview, "", "", "-", {}, {}},
      {{"-o", "-", "KEYS.TPL"}, Format::Stream, "-", "", "KEYS.TPL", {}, {}},
  };
  for (const Accepted& c : cases) {
    SCOPED_TRACE(commandLineOf(c.args));
    // The second parameter, which tells whether standard output is a terminal, is left at its
    // default here. With it a line that names no format gets Format::Stream, as the bare KEYS.TPL
    // case expects.
    Result<PrintOptions> r = parseCommandLine(c.args);
    // This has to be an ASSERT, since the lines below read through r, which holds no options when
    // the parse stopped. It ends the whole test, so the cases after a refused one are not tried.
    ASSERT_TRUE(r) << r.stop().message;
    EXPECT_EQ(r->format, c.format);
    EXPECT_EQ(r->output, c.output);
    EXPECT_EQ(r->setup, c.setup);
    EXPECT_EQ(r->templateFile, c.templateFile);
    // Two empty optionals compare equal, so a case without --paper or --spacing also checks that
    // the parser leaves the field unset. The default must not be filled in here, or later code
    // could no longer tell a chosen size from none.
    EXPECT_EQ(r->paper, c.paper);
    EXPECT_EQ(r->spacing, c.spacing);
    EXPECT_FALSE(r->help || r->version);
  }
}

// Asking for help or the version wins over the checks on operands: "--vers too many" has two
// operands and is still accepted, where two template files without a format are refused as "extra
// operand". Other options given before --help do no harm either.
TEST(PrintToolOptions, HelpAndVersionNeedNoTemplateFile) {
  const std::pair<std::vector<std::string>, bool> cases[] = {
      {{"--help"}, true},
      {{"-h"}, true},
      {{"--he"}, true},
      {{"-f", "pdf", "--help"}, true},
      {{"--version"}, false},
      {{"-V"}, false},
      {{"--vers", "too", "many"}, false},
  };
  for (const auto& [args, help] : cases) {
    SCOPED_TRACE(args[0]);
    Result<PrintOptions> r = parseCommandLine(args);
    ASSERT_TRUE(r) << r.stop().message;
    EXPECT_EQ(r->help, help);
    // The table's flag stands for both fields: true expects help set and version clear, false the
    // reverse. A parse that set both, or neither, fails one of the two comparisons.
    EXPECT_EQ(r->version, !help);
  }
  EXPECT_NE(helpText().find("Usage: keystrip-print [OPTION]... TEMPLATE-FILE"), std::string::npos);
  // rfind with position 0 can match only at the very start, so this tests for a prefix; the
  // version number after it is left open and need not be changed here with each release.
  EXPECT_EQ(versionText().rfind("keystrip-print (keystrip) ", 0), 0u);
}

TEST(PrintToolOptions, HelpSaysTheWordsRangesAndDefaultsTheOptionsTake) {
  // Every word of it, as the user reads it: the ranges, defaults, formats and papers in it
  // are the ones the options are checked against.
  EXPECT_EQ(helpText(), R"help(Usage: keystrip-print [OPTION]... TEMPLATE-FILE...
  or:  keystrip-print --input=stream [OPTION]... STREAM-FILE
  or:  keystrip-print --print[=DEST] [OPTION]... FILE...
  or:  keystrip-print --default-destination
  or:  keystrip-print --new [--force] [FILE]
Print a stored keystrip template data file as the printer byte stream, as a text
preview or as a true-scale PDF, SVG or PNG. With --input=stream, lay out the
bytes a printer receives (what the print command sends) as a dot-matrix printer
of the ESC/P family prints them: a true-scale PDF with a page per printed page,
or the text of each page. A file "-" reads standard input.
A template is a stored data file or its text form, a TOML file (NAME.toml) with
the legends of Esc and F1 to F12 in UTF-8; -f toml writes the text form of any
template, -f tpl the data file of one that fits it (F1 to F10, code page 437).
Several templates make one sheet: top-row strips stacked down the page, classic
drawings side by side and in rows, each with its cut line, 5 mm apart, as many
to a page as fit; the PDF has every page, an SVG or a PNG one page at most.

      --input=INPUT    template (default): a template data file;
                       stream: a printer byte stream (--format pdf or text)
  -f, --format=FORMAT  stream: the bytes the print command sends, control
                         strings included;
                       text: the drawing for a look in the terminal;
                       pdf: one page at true scale, for any printer;
                       svg, png: the same at true scale as a picture;
                       toml: the template's text form, for people and scripts;
                       tpl: the program's data file
                       without it the name of -o FILE decides (.pdf, .svg,
                         .png, .txt, .toml, .tpl; any other name gets the
                         printer's bytes, the stream of the classic drawing);
                         to a terminal the text, else the stream
  -o, --output=FILE    write to FILE instead of standard output
      --print[=DEST]   print what --format pdf makes, every page, on the printer
                         DEST instead: a queue of the print service (CUPS) or
                         an ipp:// or ipps:// address; without DEST the default
                         destination; at true scale on the printer's paper
      --default-destination  name the default printer (status 1: none)
  -s, --setup=FILE     printer settings file (default: SETUP.PRT in the current
                         directory)
      --paper=SIZE     page size: a4, letter or another size libpaper
                         knows (default: the system's paper, see below)
      --margin=MM      kept clear at every edge of the paper, where printers
                         cannot print: 0 to 25 mm (default 5)
      --spacing=N      line spacing: 48 or 72 lines per inch (default: the
                         line spacing of the settings file)
      --layout=LAYOUT  classic: the program's own drawing, for function
                         keys in two columns at the left (default for a
                         data file);
                       top-row: a strip for F1 to F12 in one row above the
                         keys, in three groups of four (pdf, svg, png or text;
                         default for a text form, NAME.toml)
      --key-pitch=MM   top-row: from one key to the next, 10 to 30 mm
                         (default 19.05, full-size keyboards)
      --group-gap=MM   top-row: between F4 and F5 and between F8 and F9,
                         0 to 30 mm (default half a key pitch)
      --dpi=N          png resolution, 50 to 600 dots per inch (default 300)
      --pins=N         stream: the print head, 9 (default) or 24 pins
      --panel-pitch=N  stream: the pitch set at the printer's control panel,
                         10 (default) or 12 characters per inch
      --page-length=IN stream: where the printer ends a page, 1 inch up to the
                         paper's height (default: the paper's height; a4 is
                         11.69 inches, letter 11)
      --colour=WHICH, --color=WHICH
                       top-row: none (default), or modifiers: the lines of the
                         keys in the old printed templates' colours, alone
                         black, Ctrl red, Shift green, Alt blue
      --no-scale-bar   pdf, svg, png: leave out the scale bar (50 mm on a4,
                         2 inches on letter) that checks the printed size
      --new [FILE]     write a text form to start from to FILE (or standard
                         output): every key from Esc to F12, each legend
                         empty, and comments saying what each field takes;
                         a FILE that is there is left alone
      --force          with --new: replace a FILE that is there
  -h, --help           show this help and exit
  -V, --version        show the version and exit

The stream needs the settings file; the text preview does not; the PDF, SVG
and PNG need it only when --spacing is not given; the top-row strip and the
stream input never.
Print a PDF at 100 % scale, without fitting it to the page (--print does); the
scale bar at the foot of the page then measures 50 mm (2 inches on letter).
Without --paper the pages are on the system's paper: PAPERSIZE, else the file
PAPERCONF names or /etc/papersize, else the locale's LC_PAPER, else A4; a
setting libpaper does not know is said once, and A4 is used; with --print, on
the printer's own. No ink comes nearer an edge than the margin, nor than the
printer says it can print. A top-row strip longer than the page is wide within
its margins is cut at the gaps between Esc, F1-F4, F5-F8 and F9-F12 into as
few pieces as fit, each with its own cut line and labels, placed like the
strips of a sheet; where it was cut is said on standard error.

Exit status: 0 on success, 1 when a file cannot be read or written or is not
what it should be or a print fails, 2 on a usage error.

Example: keystrip-print --new my-keys.toml
         keystrip-print -o my-keys.pdf my-keys.toml
         keystrip-print --print KEYS.TPL
         keystrip-print --format pdf -o keys.pdf KEYS.TPL
         lp -o print-scaling=none -o media=A4 keys.pdf
         keystrip-print --layout=top-row --print=Office KEYS.TPL
         keystrip-print --layout=top-row -f pdf -o strip.pdf KEYS.TPL
         keystrip-print --input=stream -f pdf -o print.pdf PRINT.PRN
         keystrip-print --layout=top-row --key-pitch=18 --group-gap=0 -f pdf \
           -o laptop.pdf KEYS.TPL
         keystrip-print -o keys.toml KEYS.TPL
         keystrip-print --layout=top-row --colour=modifiers -o sheet.pdf \
           file-manager.toml process-viewer.toml editor.toml
)help");
}

TEST(PrintToolOptions, RefusesBadUsageWithAReason) {
  // --colour needs a value, so in "--colour A.TPL" it takes the file's name and the complaint is
  // about the colour, not about a missing file. Some values are bad in themselves, such as margin
  // 26, one past the limit of 25. Others are good but out of place: margin 5 is in range, yet
  // refused with text, and spacing 72 is refused where no format is given, because the line then
  // stands for the printer stream.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{}, "missing template file"},
      {{"-f", "pdf"}, "missing template file"},
      {{"A.TPL", "B.TPL"}, "extra operand 'B.TPL'"},
      {{"--colours", "A.TPL"}, "unrecognized option '--colours'; did you mean '--colour'?"},
      {{"--colour", "A.TPL"}, "invalid colour 'A.TPL' (choose none or modifiers)"},
      {{"--colour=modifiers", "A.TPL"}, "--colour applies only to --layout top-row"},
      {{"--input=stream", "-f", "pdf", "--colour=modifiers", "A.PRN"}, "--colour applies only to --input template"},
      {{"-x", "A.TPL"}, "invalid option -- 'x'"},
      {{"--format=html", "A.TPL"}, "invalid format 'html' (choose stream, text, pdf, svg, png, toml or tpl)"},
      {{"--format"}, "option '--format' requires an argument"},
      {{"A.TPL", "-o"}, "option requires an argument -- 'o'"},
      {{"--help=yes"}, "option '--help' doesn't allow an argument"},
      {{"--s", "x", "A.TPL"}, "option '--s' is ambiguous"},
      {{"-f", "pdf", "--paper=a99", "A.TPL"},
       "invalid paper 'a99' (choose a4, letter or another size libpaper knows, such as a5 or legal)"},
      {{"-f", "pdf", "--margin=26", "A.TPL"}, "invalid margin '26' (choose 0 to 25 mm)"},
      {{"-f", "text", "--margin=5", "A.TPL"}, "--margin applies only to --format pdf, svg or png"},
      {{"--layout=top-row", "-f", "svg", "--margin=5", "A.TPL"},
       "--margin applies only to --format pdf for the top-row strip"},
      {{"-f", "pdf", "--spacing=60", "A.TPL"}, "invalid line spacing '60' (choose 48 or 72)"},
      {{"--spacing=72", "A.TPL"}, "--spacing applies only to --format pdf, svg or png"},
      {{"-f", "text", "--paper=letter", "A.TPL"}, "--paper applies only to --format pdf, svg or png"},
      {{"-o", "", "A.TPL"}, "the output file name is empty"},
      {{"--setup=", "A.TPL"}, "the settings file name is empty"},
  };
  for (const auto& [args, error] : cases) {
    SCOPED_TRACE(error);
    // The whole message is compared, so its wording is fixed here. It is the bare reason: the
    // program's name in front and the hint to try --help after it are not part of what
    // parseCommandLine returns.
    EXPECT_EQ(usageErrorOf(args), error);
  }
}

TEST(PrintToolOptions, ReadsTheLayoutAndThePictureOptions) {
  // Pitch, gap and resolution stay empty when they are not given, and the defaults named in the
  // help are not put in by the parser. The last case shows it: with a key pitch of 30 the gap
  // stays empty and does not become 15, half the pitch.
  struct Case {
    std::vector<std::string> args;
    Format format;
    Layout layout;
    std::optional<double> pitch, gap;
    std::optional<int> dpi;
  };
  // The limits themselves are accepted: pitch 10 and 30, gap 0 and 30, resolution 50 and 600. The
  // next test refuses values just outside them. "Top-Row" and "PNG" show that the words are read
  // in any letter case.
  const Case cases[] = {
      {{"-f", "svg", "A.TPL"}, Format::Svg, Layout::Classic, {}, {}, {}},
      {{"-f", "PNG", "--dpi=600", "A.TPL"}, Format::Png, Layout::Classic, {}, {}, 600},
      {{"--layout=classic", "-f", "pdf", "A.TPL"}, Format::Pdf, Layout::Classic, {}, {}, {}},
      {{"--layout=top-row", "-f", "pdf", "A.TPL"}, Format::Pdf, Layout::TopRow, {}, {}, {}},
      {{"--lay", "Top-Row", "-f", "text", "--key-pitch", "18", "--group-gap", "0", "A.TPL"},
       Format::Preview,
       Layout::TopRow,
       18,
       0,
       {}},
      {{"--layout=top-row", "-fpng", "--key-pitch=19.05", "--group-gap=9.525", "--dpi", "50", "A.TPL"},
       Format::Png,
       Layout::TopRow,
       19.05,
       9.525,
       50},
      {{"--layout=top-row", "-f", "svg", "--key-pitch=10", "--group-gap=30", "A.TPL"},
       Format::Svg,
       Layout::TopRow,
       10,
       30,
       {}},
      {{"--layout=top-row", "-f", "png", "--key-pitch=30", "--dpi=600", "A.TPL"},
       Format::Png,
       Layout::TopRow,
       30,
       {},
       600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(commandLineOf(c.args));
    Result<PrintOptions> r = parseCommandLine(c.args);
    ASSERT_TRUE(r) << r.stop().message;
    EXPECT_EQ(r->format, c.format);
    EXPECT_EQ(r->layout, c.layout);
    // The doubles are compared exactly, without a tolerance. That holds as long as the parser
    // turns "19.05" into the nearest double, which is what the compiler makes of the literal 19.05
    // in the table.
    EXPECT_EQ(r->keyPitchMm, c.pitch);
    EXPECT_EQ(r->groupGapMm, c.gap);
    EXPECT_EQ(r->dpi, c.dpi);
  }
}

TEST(PrintToolOptions, RefusesLayoutAndPictureOptionsOutOfBoundsOrOutOfPlace) {
  // The value nan has a case of its own because it compares false with everything: a check that
  // asked only whether it is below 10 or above 30 would let it through. In "--group-gap -0.5" the
  // value begins with a dash and is still taken as the value, so the complaint is about its range.
  // "--group-gap=0" with the classic layout is refused although 0 is in range, so it counts that
  // the option was given, not what it says. Top-row without a format fails since the format would
  // be the stream.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--layout=bottom-row", "A.TPL"}, "invalid layout 'bottom-row' (choose classic or top-row)"},
      {{"--layout=", "A.TPL"}, "invalid layout '' (choose classic or top-row)"},
      {{"--layout=top-row", "-f", "pdf", "--key-pitch=0", "A.TPL"}, "invalid key pitch '0' (choose 10 to 30 mm)"},
      {{"--layout=top-row", "-f", "pdf", "--key-pitch=9.99", "A.TPL"}, "invalid key pitch '9.99' (choose 10 to 30 mm)"},
      {{"--layout=top-row", "-f", "pdf", "--key-pitch=30.5", "A.TPL"}, "invalid key pitch '30.5' (choose 10 to 30 mm)"},
      {{"--layout=top-row", "-f", "pdf", "--key-pitch=19,05", "A.TPL"}, "invalid key pitch '19,05' (write 19.05)"},
      {{"--layout=top-row", "-f", "pdf", "--key-pitch=nan", "A.TPL"}, "invalid key pitch 'nan' (choose 10 to 30 mm)"},
      {{"--layout=top-row", "-f", "pdf", "--key-pitch=", "A.TPL"}, "invalid key pitch '' (choose 10 to 30 mm)"},
      {{"--layout=top-row", "-f", "pdf", "--group-gap=-1", "A.TPL"}, "invalid group gap '-1' (choose 0 to 30 mm)"},
      {{"--layout=top-row", "-f", "pdf", "--group-gap", "-0.5", "A.TPL"},
       "invalid group gap '-0.5' (choose 0 to 30 mm)"},
      {{"--layout=top-row", "-f", "pdf", "--group-gap=31", "A.TPL"}, "invalid group gap '31' (choose 0 to 30 mm)"},
      {{"-f", "png", "--dpi=49", "A.TPL"}, "invalid resolution '49' (choose 50 to 600 dots per inch)"},
      {{"-f", "png", "--dpi=601", "A.TPL"}, "invalid resolution '601' (choose 50 to 600 dots per inch)"},
      {{"-f", "png", "--dpi=300.5", "A.TPL"}, "invalid resolution '300.5' (choose 50 to 600 dots per inch)"},
      {{"-f", "png", "--dpi=inf", "A.TPL"}, "invalid resolution 'inf' (choose 50 to 600 dots per inch)"},
      {{"-f", "pdf", "--dpi=300", "A.TPL"}, "--dpi applies only to --format png"},
      {{"--layout=top-row", "A.TPL"},
       "the top-row strip has no printer stream (choose --format pdf, svg, png or text)"},
      {{"--layout=top-row", "-f", "svg", "--paper=letter", "A.TPL"},
       "--paper applies only to --format pdf for the top-row strip"},
      {{"--layout=top-row", "-f", "pdf", "--spacing=72", "A.TPL"}, "--spacing applies only to --layout classic"},
      {{"-f", "pdf", "--key-pitch=18", "A.TPL"}, "--key-pitch applies only to --layout top-row"},
      {{"-f", "pdf", "--group-gap=0", "A.TPL"}, "--group-gap applies only to --layout top-row"},
  };
  for (const auto& [args, error] : cases) {
    SCOPED_TRACE(error);
    EXPECT_EQ(usageErrorOf(args), error);
  }
}

// --print takes its printer only as --print=DEST, makes what --format pdf makes, and
// writes no output file; --default-destination needs no file.
TEST(PrintToolOptions, PrintTakesAnOptionalPrinterAndThePdfsPages) {
  // printTo has three states: nullopt when --print is not given, an empty string for --print
  // without a printer, which means the default destination, and otherwise the text after the
  // equals sign, unchanged.
  struct Case {
    std::vector<std::string> args;
    std::optional<std::string> printTo;
    Format format;
    std::string templateFile;
  };
  const Case cases[] = {
      {{"--print", "KEYS.TPL"}, "", Format::Pdf, "KEYS.TPL"},
      {{"KEYS.TPL", "--print=Office"}, "Office", Format::Pdf, "KEYS.TPL"},
      {{"--pr=ipp://printer.local/ipp/print", "-f", "pdf", "KEYS.TPL"},
       "ipp://printer.local/ipp/print",
       Format::Pdf,
       "KEYS.TPL"},
      // The value is never the next argument: that is the file.
      {{"--print", "Office"}, "", Format::Pdf, "Office"},
      {{"--input=stream", "--print", "PRINT.PRN"}, "", Format::Pdf, "PRINT.PRN"},
      {{"KEYS.TPL"}, std::nullopt, Format::Stream, "KEYS.TPL"},
  };
  // The second argument is true only for the cases that print. The last case, without --print, is
  // parsed as if standard output were no terminal, because on a terminal a line that names no
  // format gets the text preview instead of the expected stream.
  for (const Case& c : cases) {
    SCOPED_TRACE(commandLineOf(c.args));
    // A terminal on standard output changes nothing: the pages go to the printer.
    Result<PrintOptions> r = parseCommandLine(c.args, c.printTo.has_value());
    ASSERT_TRUE(r) << r.stop().message;
    // An optional holding "" is not equal to nullopt, so this comparison tells printing on the
    // default printer from not printing at all.
    EXPECT_EQ(r->printTo, c.printTo);
    EXPECT_EQ(r->format, c.format);
    EXPECT_EQ(r->templateFile, c.templateFile);
    EXPECT_FALSE(r->defaultDestination);
  }
  // The option stands alone: no file is named and none is asked for, whereas "--print" alone is
  // refused below for want of a template file.
  Result<PrintOptions> named = parseCommandLine({"--default-destination"});
  ASSERT_TRUE(named) << named.stop().message;
  EXPECT_TRUE(named->defaultDestination);

  // Only a format that was asked for can contradict --print: with none given the format becomes
  // pdf, and "-f pdf" beside it was accepted above. --default-destination takes no value, so a
  // printer named after its equals sign is an error and is not ignored.
  const std::pair<std::vector<std::string>, std::string> refused[] = {
      {{"--print", "-f", "text", "KEYS.TPL"},
       "--print prints what --format pdf makes (leave out --format or choose pdf)"},
      {{"--print=Office", "--format=png", "KEYS.TPL"},
       "--print prints what --format pdf makes (leave out --format or choose pdf)"},
      {{"--print", "-o", "keys.pdf", "KEYS.TPL"}, "--print sends the pages to the printer, not to --output"},
      {{"--print"}, "missing template file"},
      {{"--default-destination=Office"}, "option '--default-destination' doesn't allow an argument"},
  };
  // The command line is added to the comparison itself instead of through SCOPED_TRACE, since two
  // of the cases expect the same message and only their arguments tell them apart.
  for (const auto& [args, message] : refused) EXPECT_EQ(usageErrorOf(args), message) << commandLineOf(args);
}

}  // namespace
}  // namespace ks::tool
