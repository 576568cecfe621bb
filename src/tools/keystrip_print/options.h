#pragma once
// The command line of keystrip-print: GNU-style options, read into one plain struct.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "keystrip_print/paper.h"
#include "keystrip_print/print_service.h"
#include "keystrip_print/result.h"
#include "keystrip_print/system_paper.h"

namespace ks::tool {

class PrintPages;

// Preview: the drawing for a look in the terminal ("-f text"); Toml: the text form of the
// template; Tpl: the program's data file.
enum class Format { Stream, Preview, Pdf, Svg, Png, Toml, Tpl };
// The format as --format names it: "stream", "text", "pdf", ...
std::string_view formatName(Format f);
// The program's own drawing, or the strip for keyboards with F1 to F12 in one row.
enum class Layout { Classic, TopRow };
// What the input file holds: a stored template data file, or the bytes a printer receives.
enum class Input { Template, Stream };

// The PNG's resolution: what is asked for must lie within these.
inline constexpr int kMinDpi = 50;
inline constexpr int kMaxDpi = 600;  // an A4 page at 600 dpi is about 140 MB of pixels
inline constexpr int kDefaultDpi = 300;

// The printer's page length the stream input may ask for, in inches; the upper bound is
// the paper's height.
inline constexpr double kMinPageLengthInches = 1;

struct PrintOptions {
  Input input = Input::Template;
  Format format = Format::Stream;
  bool formatGiven = false;        // --format was given; else the output's name decides
  std::string output;              // empty or "-": standard output
  std::string setup;               // empty: SETUP.PRT of the current directory
  std::optional<Paper> paper;      // only for pages; else the system's (choosePaper)
  std::optional<double> marginMm;  // only for pages: kept clear at every edge; else 5 mm
  std::optional<int> spacing;      // 48 or 72, only for the PDF; else from SETUP.PRT
  Layout layout = Layout::Classic;
  bool layoutGiven = false;          // --layout was given; else the first template's form decides
  std::optional<double> keyPitchMm;  // only for the top-row strip; else the keyboard's
  std::optional<double> groupGapMm;  // only for the top-row strip; else the keyboard's
  std::optional<int> dpi;            // only for the PNG; kDefaultDpi when not given
  // Only for the stream input: the print head (9 or 24 pins), the pitch set at the
  // printer's panel (10 or 12), the page length in inches (else the paper's height).
  std::optional<int> pins;
  std::optional<int> panelPitch;
  std::optional<double> pageLengthInches;
  std::string templateFile;                // the input file, template or stream; "-": standard input
  std::vector<std::string> templateFiles;  // every template given, templateFile first: one document of them
  bool colourModifiers = false;            // --colour=modifiers: the strip's lines in their colours
  bool scaleBar = true;                    // --no-scale-bar leaves the true-scale pages' ruler out
  // --print: the printer the PDF's pages go to instead of a file; empty for the default
  // destination. --default-destination: that printer named.
  std::optional<std::string> printTo;
  bool defaultDestination = false;
  // Set while a print draws its pages, never by an option: where the PDF's pages go, the
  // printer's sheet they are laid out on (the paper above is that sheet) with the edges it
  // cannot print on, and every sheet it has.
  PrintPages* printPages = nullptr;
  std::optional<PrinterMedia> printerSheet;
  std::vector<PrinterMedia> printerSheets;
  bool help = false;
  bool version = false;
  // Settled once the command line is read, before anything is drawn: the paper the pages
  // are laid out on and where on it the ink may go.
  PaperChoice page{Paper::A4, marginsAllRound(kDefaultUnprintableMm* kPointsPerMm), ""};
  // --new: the starter, a text form of every key with no legend, to `output` (the operand
  // or -o FILE; standard output without one); --force lets it replace a file that is there.
  bool starter = false;
  bool force = false;
};

// Whether the options make pages, on which the paper and the margins matter.
bool makesPages(const PrintOptions& o);

// Reads the arguments after the program name. Options may come before or after the
// template file; "--" ends the options; long options may be shortened while they stay
// unambiguous and take their value as "--name=VALUE" or "--name VALUE".
// Without --format, an output that is a terminal (`outputIsTerminal`: standard output, or
// the file -o names) gets the text preview. A command line
// that cannot be used stops with a usage error.
Result<PrintOptions> parseCommandLine(const std::vector<std::string>& args, bool outputIsTerminal = false);

// The layout a template is drawn in: the one --layout gives; without it the top-row strip
// for a text form, which holds every key and script, and the classic drawing for a data
// file. What the classic drawing alone has (its printer stream, its line spacing) keeps it.
Layout layoutFor(const PrintOptions& o, bool textForm);

}  // namespace ks::tool
