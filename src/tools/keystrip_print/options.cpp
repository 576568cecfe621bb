#include "keystrip_print/options.h"

#include "keystrip_print/text_form.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "core/long_option.h"
#include "core/record.h"
#include "core/shown_name.h"
#include "core/strip_layout.h"
#include "keystrip_print/output_name.h"

#ifndef KEYSTRIP_VERSION
#define KEYSTRIP_VERSION "unknown"
#endif

namespace ks::tool {

namespace {

enum class Opt {
  Input, Format, Output, Setup, Paper, Spacing, Layout, KeyPitch, GroupGap, Dpi, Pins, PanelPitch, PageLength, Colour, NoScaleBar, Help,
  Version
};

struct LongOption {
  std::string_view name;
  Opt opt;
  bool takesValue;
};

constexpr LongOption kLongOptions[] = {
    {"format", Opt::Format, true},   {"output", Opt::Output, true}, {"setup", Opt::Setup, true},
    {"paper", Opt::Paper, true},     {"spacing", Opt::Spacing, true},
    {"layout", Opt::Layout, true},   {"key-pitch", Opt::KeyPitch, true}, {"group-gap", Opt::GroupGap, true},
    {"dpi", Opt::Dpi, true},         {"input", Opt::Input, true},   {"pins", Opt::Pins, true},
    {"panel-pitch", Opt::PanelPitch, true}, {"page-length", Opt::PageLength, true},
    {"colour", Opt::Colour, true},   {"no-scale-bar", Opt::NoScaleBar, false},
    {"help", Opt::Help, false},      {"version", Opt::Version, false},
};

struct ShortOption {
  char letter;
  Opt opt;
  bool takesValue;
};

constexpr ShortOption kShortOptions[] = {
    {'f', Opt::Format, true}, {'o', Opt::Output, true}, {'s', Opt::Setup, true},
    {'h', Opt::Help, false},  {'V', Opt::Version, false},
};

std::string lower(std::string_view s) {
  std::string out(s);
  // The option words are ASCII: the letters A to Z alone, in every locale.
  std::transform(out.begin(), out.end(), out.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  return out;
}

// A number written the C way ("19.05"), whole, finite and within [low, high].
std::optional<double> numberWithin(const std::string& text, double low, double high) {
  double v = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, v);
  if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(v) || v < low || v > high) return std::nullopt;
  return v;
}

std::string whole(double v) { return std::to_string(static_cast<int>(v)); }

// A number with `decimals` decimals at most and no trailing zeros: "11", "11.69", "0.5".
std::string shortNumber(double v, int decimals = 2) {
  char buf[64];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
  std::string s(buf, ec == std::errc() ? end : buf);
  if (s.find('.') != std::string::npos) {
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
  }
  return s;
}

// A number given on the command line as it was written: "11.695", "12".
std::string givenNumber(double v) {
  char buf[64];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, ec == std::errc() ? end : buf);
}

// A limit that `given` is above, with two decimals, or more where two would not show it
// below: never "11.69 is longer than 11.69".
std::string limitBelow(double limit, double given) {
  for (int decimals = 2; decimals < 12; ++decimals) {
    const std::string shown = shortNumber(limit, decimals);
    double read = 0;
    std::from_chars(shown.data(), shown.data() + shown.size(), read);
    if (read < given) return shown;
  }
  return givenNumber(limit);
}

// "invalid page length '0.5' (choose 1 inch up to the paper's height)"
std::string invalid(const char* what, const std::string& value, const std::string& hint) {
  return "invalid " + std::string(what) + " '" + shownName(value) + "' (" + hint + ")";
}

template <typename T>
struct Choice {
  std::string_view word;
  T value;
};

constexpr Choice<Input> kInputs[] = {{"template", Input::Template}, {"stream", Input::Stream}};
constexpr Choice<Format> kFormats[] = {
    {"stream", Format::Stream}, {"text", Format::Text}, {"pdf", Format::Pdf}, {"svg", Format::Svg},
    {"png", Format::Png},       {"toml", Format::Toml}, {"tpl", Format::Tpl}};
constexpr Choice<Paper> kPapers[] = {{"a4", Paper::A4}, {"letter", Paper::Letter}};
constexpr Choice<Layout> kLayouts[] = {{"classic", Layout::Classic}, {"top-row", Layout::TopRow}};
constexpr Choice<int> kPins[] = {{"9", 9}, {"24", 24}};
constexpr Choice<int> kPanelPitches[] = {{"10", 10}, {"12", 12}};
constexpr Choice<int> kSpacings[] = {{"48", 48}, {"72", 72}};
constexpr Choice<bool> kColours[] = {{"none", false}, {"modifiers", true}};

// Sets `field` to the choice the value names in any letter case, or words the usage error.
template <typename Field, typename T, std::size_t N>
std::string choose(Field& field, const std::string& value, const Choice<T> (&choices)[N], const char* what,
                   const char* hint) {
  const std::string word = lower(value);
  for (const Choice<T>& c : choices)
    if (c.word == word) {
      field = c.value;
      return "";
    }
  return invalid(what, value, hint);
}

// Sets `field` to the number, or words the usage error.
std::string measure(std::optional<double>& field, const std::string& value, double low, double high, const char* what,
                    const std::string& hint) {
  field = numberWithin(value, low, high);
  return field ? "" : invalid(what, value, hint);
}

std::string fileName(std::string& field, const std::string& value, const char* what) {
  if (value.empty()) return "the " + std::string(what) + " file name is empty";
  field = value;
  return "";
}

std::string millimetres(double low, double high) { return "choose " + whole(low) + " to " + whole(high) + " mm"; }

// Applies one option with its value; returns a usage error or "".
std::string apply(PrintOptions& o, Opt opt, const std::string& value) {
  switch (opt) {
    case Opt::Input: return choose(o.input, value, kInputs, "input", "choose template or stream");
    case Opt::Pins: return choose(o.pins, value, kPins, "print head", "choose 9 or 24 pins");
    case Opt::PanelPitch:
      return choose(o.panelPitch, value, kPanelPitches, "panel pitch", "choose 10 or 12 characters per inch");
    case Opt::PageLength:
      // Checked against the paper once the whole command line is read.
      return measure(o.pageLengthInches, value, kMinPageLengthInches, 1000, "page length",
                     "choose 1 inch up to the paper's height");
    case Opt::Format:
      o.formatGiven = true;
      return choose(o.format, value, kFormats, "format", "choose stream, text, pdf, svg, png, toml or tpl");
    case Opt::Output: return fileName(o.output, value, "output");
    case Opt::Setup: return fileName(o.setup, value, "settings");
    case Opt::Paper: return choose(o.paper, value, kPapers, "paper", "choose a4 or letter");
    case Opt::Spacing: return choose(o.spacing, value, kSpacings, "line spacing", "choose 48 or 72");
    case Opt::Layout:
      o.layoutGiven = true;
      return choose(o.layout, value, kLayouts, "layout", "choose classic or top-row");
    case Opt::KeyPitch:
      return measure(o.keyPitchMm, value, kMinKeyPitchMm, kMaxKeyPitchMm, "key pitch",
                     millimetres(kMinKeyPitchMm, kMaxKeyPitchMm));
    case Opt::GroupGap:
      return measure(o.groupGapMm, value, kMinGroupGapMm, kMaxGroupGapMm, "group gap",
                     millimetres(kMinGroupGapMm, kMaxGroupGapMm));
    case Opt::Dpi: {
      std::optional<double> dpi = numberWithin(value, kMinDpi, kMaxDpi);
      if (!dpi || *dpi != std::floor(*dpi))
        return invalid("resolution", value,
                       "choose " + std::to_string(kMinDpi) + " to " + std::to_string(kMaxDpi) + " dots per inch");
      o.dpi = static_cast<int>(*dpi);
      return "";
    }
    case Opt::NoScaleBar: o.scaleBar = false; return "";
    case Opt::Colour: return choose(o.colourModifiers, value, kColours, "colour", "choose none or modifiers");
    case Opt::Help: o.help = true; return "";
    case Opt::Version: o.version = true; return "";
  }
  return "";
}

// What the stream input cannot do with the other options, or "".
std::string streamInputProblem(const PrintOptions& o) {
  if (o.format == Format::Stream) return "--input stream makes a pdf or a text (choose --format pdf or text)";
  if (o.format == Format::Svg || o.format == Format::Png)
    return "--format svg and png apply only to --input template (choose --format pdf or text)";
  if (o.format == Format::Toml || o.format == Format::Tpl)
    return "--format toml and tpl apply only to --input template (choose --format pdf or text)";
  if (o.format != Format::Pdf && o.paper) return "--paper applies only to --format pdf";
  if (o.layout == Layout::TopRow) return "--layout top-row applies only to --input template";
  for (auto [given, name] : {std::pair{!o.setup.empty(), "--setup"}, {o.spacing.has_value(), "--spacing"},
                             {o.keyPitchMm.has_value(), "--key-pitch"}, {o.groupGapMm.has_value(), "--group-gap"},
                             {o.dpi.has_value(), "--dpi"}, {o.colourModifiers, "--colour"}})
    if (given) return std::string(name) + " applies only to --input template";
  // The text shows the same sheets as the PDF would: on a4, as it takes no --paper.
  if (o.pageLengthInches) {
    const double paper = paperInchesOf(o.paper.value_or(Paper::A4)).height;
    if (*o.pageLengthInches > paper + 1e-9) {
      return "the page length " + givenNumber(*o.pageLengthInches) + " inches is longer than the " +
             (o.paper.value_or(Paper::A4) == Paper::Letter ? "letter" : "a4") + " paper (" +
             limitBelow(paper, *o.pageLengthInches) +
             " inches; choose --paper or a shorter --page-length)";
    }
  }
  return "";
}

// What the template input cannot do with the other options, or "".
std::string templateInputProblem(const PrintOptions& o) {
  for (auto [given, name] : {std::pair{o.pins.has_value(), "--pins"}, {o.panelPitch.has_value(), "--panel-pitch"},
                             {o.pageLengthInches.has_value(), "--page-length"}})
    if (given) return std::string(name) + " applies only to --input stream";
  const bool page = o.format == Format::Pdf || o.format == Format::Svg || o.format == Format::Png;
  if (o.layout == Layout::Classic) {
    // The SVG and the PNG of the drawing are the PDF's page as a picture.
    if (!page && o.paper) return "--paper applies only to --format pdf, svg or png";
    if (!page && o.spacing) return "--spacing applies only to --format pdf, svg or png";
    if (o.keyPitchMm) return "--key-pitch applies only to --layout top-row";
    if (o.groupGapMm) return "--group-gap applies only to --layout top-row";
    if (o.colourModifiers) return "--colour applies only to --layout top-row";
  } else {
    if (o.format == Format::Stream)
      return "the top-row strip has no printer stream (choose --format pdf, svg, png or text)";
    // The SVG and the PNG of one strip are just the strip; only the PDF, and the picture of
    // a sheet of several, have a page.
    const bool sheetPicture = o.templateFiles.size() > 1 && (o.format == Format::Svg || o.format == Format::Png);
    if (o.format != Format::Pdf && o.paper && !sheetPicture)
      return "--paper applies only to --format pdf for the top-row strip";
    if (o.spacing) return "--spacing applies only to --layout classic";
  }
  if (o.format != Format::Png && o.dpi) return "--dpi applies only to --format png";
  return "";
}

// The arguments, taken one at a time from the front.
class Arguments {
 public:
  explicit Arguments(const std::vector<std::string>& args) : args_(args) {}
  bool more() const { return next_ < args_.size(); }
  const std::string& take() { return args_[next_++]; }

 private:
  const std::vector<std::string>& args_;
  std::size_t next_ = 0;
};

// A long option, "--name", "--name=VALUE" or "--name VALUE" (the value taken from the
// arguments after it), applied; returns a usage error or "".
std::string readLongOption(const std::string& arg, Arguments& rest, PrintOptions& o) {
  const LongOptionWord word = splitLongOption(std::string_view(arg).substr(2));
  const auto [found, matches] = findLongOption(kLongOptions, word.name);
  if (std::string problem = longOptionProblem(word, matches); !problem.empty()) return problem;
  std::string value;
  if (found->takesValue) {
    if (word.hasValue) {
      value = std::string(word.value);
    } else if (rest.more()) {
      value = rest.take();
    } else {
      return "option '--" + std::string(found->name) + "' requires an argument";
    }
  } else if (word.hasValue) {
    return "option '--" + std::string(found->name) + "' doesn't allow an argument";
  }
  return apply(o, found->opt, value);
}

// A cluster of short options, "-hV", "-ofile" or "-o file", applied; returns a usage error
// or "".
std::string readShortOptions(const std::string& arg, Arguments& rest, PrintOptions& o) {
  for (std::size_t k = 1; k < arg.size(); ++k) {
    const ShortOption* so = nullptr;
    for (const ShortOption& s : kShortOptions)
      if (s.letter == arg[k]) so = &s;
    if (!so) return "invalid option -- '" + shownName(arg.substr(k, 1)) + "'";
    std::string value;
    if (so->takesValue) {
      if (k + 1 < arg.size()) {
        value = arg.substr(k + 1);
      } else if (rest.more()) {
        value = rest.take();
      } else {
        return "option requires an argument -- '" + shownName(arg.substr(k, 1)) + "'";
      }
      k = arg.size();
    }
    if (std::string e = apply(o, so->opt, value); !e.empty()) return e;
  }
  return "";
}

// Every option applied in order and the operands kept, or the first usage error.
struct ReadArguments {
  std::vector<std::string> operands;
  std::string error;
};
ReadArguments readArguments(const std::vector<std::string>& args, PrintOptions& o) {
  ReadArguments r;
  Arguments rest(args);
  bool optionsEnded = false;
  while (rest.more()) {
    const std::string& a = rest.take();
    if (optionsEnded || a == "-" || a.empty() || a[0] != '-') {
      r.operands.push_back(a);
    } else if (a == "--") {
      optionsEnded = true;
    } else {
      r.error = a.starts_with("--") ? readLongOption(a, rest, o) : readShortOptions(a, rest, o);
      if (!r.error.empty()) return r;
    }
  }
  return r;
}

}  // namespace

PaperInches paperInchesOf(Paper paper) {
  switch (paper) {
    case Paper::Letter: return {8.5, 11};
    case Paper::A4: break;
  }
  return {210 / 25.4, 297 / 25.4};
}

ParsedCommandLine parseCommandLine(const std::vector<std::string>& args, bool outputIsTerminal) {
  ParsedCommandLine r;
  PrintOptions& o = r.options;
  const ReadArguments read = readArguments(args, o);
  if (!read.error.empty()) {
    r.error = read.error;
    return r;
  }
  if (o.help || o.version) return r;
  if (read.operands.empty()) {
    r.error = o.input == Input::Stream ? "missing stream file" : "missing template file";
  } else {
    o.templateFile = read.operands[0];
    o.templateFiles = read.operands;
    r.error = settleFormat(o, outputIsTerminal);
    // Without --layout a text form is drawn as the top-row strip, which holds every key and
    // script; a data file as the classic drawing. A sheet follows its first template. What
    // the classic drawing alone has (its printer stream, its line spacing) keeps it.
    if (r.error.empty() && !o.layoutGiven && o.input == Input::Template && isTextFormName(o.templateFile) &&
        o.format != Format::Stream && !o.spacing)
      o.layout = Layout::TopRow;
    // Several templates make a sheet: pages or a picture of a page, or the text of each.
    const bool sheet = o.input == Input::Template && (o.format == Format::Pdf || o.format == Format::Svg ||
                                                      o.format == Format::Png || o.format == Format::Text);
    if (r.error.empty() && read.operands.size() > 1 && !sheet) r.error = "extra operand '" + shownName(read.operands[1]) + "'";
    if (r.error.empty()) r.error = o.input == Input::Stream ? streamInputProblem(o) : templateInputProblem(o);
  }
  return r;
}

std::string helpText() {
  return "Usage: keystrip-print [OPTION]... TEMPLATE-FILE...\n"
         "  or:  keystrip-print --input=stream [OPTION]... STREAM-FILE\n"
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
         "\n"
         "      --input=INPUT    template (default): a template data file;\n"
         "                       stream: a printer byte stream (--format pdf or text)\n"
         "  -f, --format=FORMAT  stream: the bytes the print command sends, control\n"
         "                         strings included;\n"
         "                       text: the drawing for a look in the terminal;\n"
         "                       pdf: one page at true scale, for any printer;\n"
         "                       svg, png: the same at true scale as a picture;\n"
         "                       toml: the template's text form, for people and scripts;\n"
         "                       tpl: the program's data file\n"
         "                       without it the name of -o FILE decides (.pdf, .svg,\n"
         "                         .png, .txt, .toml, .tpl; any other name: stream);\n"
         "                         to a terminal the text, else the stream\n"
         "  -o, --output=FILE    write to FILE instead of standard output\n"
         "  -s, --setup=FILE     printer settings file (default: SETUP.PRT in the current\n"
         "                         directory)\n"
         "      --paper=SIZE     page size: a4 (default) or letter\n"
         "      --spacing=N      line spacing: 48 or 72 lines per inch (default: the\n"
         "                         line spacing of the settings file)\n"
         "      --layout=LAYOUT  classic (default): the program's own drawing, for\n"
         "                         function keys in two columns at the left;\n"
         "                       top-row: a strip for F1 to F12 in one row above the\n"
         "                         keys, in three groups of four (pdf, svg, png or text)\n"
         "      --key-pitch=MM   top-row: from one key to the next, 10 to 30 mm\n"
         "                         (default 19.05, full-size keyboards)\n"
         "      --group-gap=MM   top-row: between F4 and F5 and between F8 and F9,\n"
         "                         0 to 30 mm (default half a key pitch)\n"
         "      --dpi=N          png resolution, 50 to 600 dots per inch (default 300)\n"
         "      --pins=N         stream: the print head, 9 (default) or 24 pins\n"
         "      --panel-pitch=N  stream: the pitch set at the printer's control panel,\n"
         "                         10 (default) or 12 characters per inch\n"
         "      --page-length=IN stream: where the printer ends a page, 1 inch up to the\n"
         "                         paper's height (default: the paper's height; a4 is\n"
         "                         11.69 inches, letter 11)\n"
         "      --colour=WHICH   top-row: none (default), or modifiers: the lines of the\n"
         "                         keys in the old printed templates' colours, alone\n"
         "                         black, Ctrl red, Shift green, Alt blue\n"
         "      --no-scale-bar   pdf, svg, png: leave out the scale bar (50 mm on a4,\n"
         "                         2 inches on letter) that checks the printed size\n"
         "  -h, --help           show this help and exit\n"
         "  -V, --version        show the version and exit\n"
         "\n"
         "The stream needs the settings file; the text preview does not; the PDF, SVG\n"
         "and PNG need it only when --spacing is not given; the top-row strip and the\n"
         "stream input never.\n"
         "Print a PDF at 100 % scale, without fitting it to the page; the scale bar at\n"
         "the foot of the page then measures 50 mm (2 inches on letter).\n"
         "\n"
         "Exit status: 0 on success, 1 when a file cannot be read or written or is not\n"
         "what it should be, 2 on a usage error.\n"
         "\n"
         "Example: keystrip-print --format pdf -o keys.pdf KEYS.TPL && lp keys.pdf\n"
         "         keystrip-print --layout=top-row -f pdf -o strip.pdf KEYS.TPL\n"         "         keystrip-print --input=stream -f pdf -o print.pdf PRINT.PRN\n"
         "         keystrip-print --layout=top-row --key-pitch=18 --group-gap=0 -f pdf \\\n"
         "           -o laptop.pdf KEYS.TPL\n"
         "         keystrip-print -o keys.toml KEYS.TPL\n"
         "         keystrip-print --layout=top-row --colour=modifiers -o sheet.pdf \\\n"
         "           files.toml viewer.toml editor.toml\n";
}

std::string versionText() { return "keystrip-print (keystrip) " KEYSTRIP_VERSION "\n"; }

std::string_view formatName(Format f) {
  for (const Choice<Format>& c : kFormats)
    if (c.value == f) return c.word;
  return kFormats[0].word;
}

}  // namespace ks::tool
