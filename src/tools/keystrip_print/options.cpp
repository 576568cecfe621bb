#include "keystrip_print/options.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <string_view>

#include "core/long_option.h"
#include "core/strip_layout.h"
#include "keystrip_print/output_name.h"

#ifndef KEYSTRIP_VERSION
#define KEYSTRIP_VERSION "unknown"
#endif

namespace ks::tool {

namespace {

enum class Opt {
  Input, Format, Output, Setup, Paper, Spacing, Layout, KeyPitch, GroupGap, Dpi, Pins, PanelPitch, PageLength, NoScaleBar, Help,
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
    {"no-scale-bar", Opt::NoScaleBar, false},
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
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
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

// A number with at most two decimals and no trailing zeros: "11", "11.69", "0.5".
std::string shortNumber(double v) {
  std::string s = std::to_string(std::round(v * 100) / 100);
  s.erase(s.find_last_not_of('0') + 1);
  if (s.back() == '.') s.pop_back();
  return s;
}

// Applies one option with its value; returns a usage error or "".
std::string apply(PrintOptions& o, Opt opt, const std::string& value) {
  switch (opt) {
    case Opt::Input: {
      std::string v = lower(value);
      if (v == "template") o.input = Input::Template;
      else if (v == "stream") o.input = Input::Stream;
      else return "invalid input '" + value + "' (choose template or stream)";
      return "";
    }
    case Opt::Pins:
      if (value == "9") o.pins = 9;
      else if (value == "24") o.pins = 24;
      else return "invalid print head '" + value + "' (choose 9 or 24 pins)";
      return "";
    case Opt::PanelPitch:
      if (value == "10") o.panelPitch = 10;
      else if (value == "12") o.panelPitch = 12;
      else return "invalid panel pitch '" + value + "' (choose 10 or 12 characters per inch)";
      return "";
    case Opt::PageLength:
      // Checked against the paper once the whole command line is read.
      o.pageLengthInches = numberWithin(value, kMinPageLengthInches, 1000);
      if (!o.pageLengthInches) return "invalid page length '" + value + "' (choose 1 inch up to the paper's height)";
      return "";
    case Opt::Format: {
      std::string v = lower(value);
      if (v == "stream") o.format = Format::Stream;
      else if (v == "text") o.format = Format::Text;
      else if (v == "pdf") o.format = Format::Pdf;
      else if (v == "svg") o.format = Format::Svg;
      else if (v == "png") o.format = Format::Png;
      else if (v == "toml") o.format = Format::Toml;
      else if (v == "tpl") o.format = Format::Tpl;
      else return "invalid format '" + value + "' (choose stream, text, pdf, svg, png, toml or tpl)";
      o.formatGiven = true;
      return "";
    }
    case Opt::Output:
      if (value.empty()) return "the output file name is empty";
      o.output = value;
      return "";
    case Opt::Setup:
      if (value.empty()) return "the settings file name is empty";
      o.setup = value;
      return "";
    case Opt::Paper: {
      std::string v = lower(value);
      if (v == "a4") o.paper = Paper::A4;
      else if (v == "letter") o.paper = Paper::Letter;
      else return "invalid paper '" + value + "' (choose a4 or letter)";
      return "";
    }
    case Opt::Spacing:
      if (value == "48") o.spacing = 48;
      else if (value == "72") o.spacing = 72;
      else return "invalid line spacing '" + value + "' (choose 48 or 72)";
      return "";
    case Opt::Layout: {
      std::string v = lower(value);
      if (v == "classic") o.layout = Layout::Classic;
      else if (v == "top-row") o.layout = Layout::TopRow;
      else return "invalid layout '" + value + "' (choose classic or top-row)";
      return "";
    }
    case Opt::KeyPitch:
      o.keyPitchMm = numberWithin(value, kMinKeyPitchMm, kMaxKeyPitchMm);
      if (!o.keyPitchMm)
        return "invalid key pitch '" + value + "' (choose " + whole(kMinKeyPitchMm) + " to " + whole(kMaxKeyPitchMm) +
               " mm)";
      return "";
    case Opt::GroupGap:
      o.groupGapMm = numberWithin(value, kMinGroupGapMm, kMaxGroupGapMm);
      if (!o.groupGapMm)
        return "invalid group gap '" + value + "' (choose " + whole(kMinGroupGapMm) + " to " + whole(kMaxGroupGapMm) +
               " mm)";
      return "";
    case Opt::Dpi: {
      std::optional<double> dpi = numberWithin(value, kMinDpi, kMaxDpi);
      if (!dpi || *dpi != std::floor(*dpi))
        return "invalid resolution '" + value + "' (choose " + std::to_string(kMinDpi) + " to " +
               std::to_string(kMaxDpi) + " dots per inch)";
      o.dpi = static_cast<int>(*dpi);
      return "";
    }
    case Opt::NoScaleBar:
      o.scaleBar = false;
      return "";
    case Opt::Help:
      o.help = true;
      return "";
    case Opt::Version:
      o.version = true;
      return "";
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
                             {o.dpi.has_value(), "--dpi"}})
    if (given) return std::string(name) + " applies only to --input template";
  if (o.pageLengthInches && o.format == Format::Pdf) {
    const double paper = paperHeightInches(o.paper.value_or(Paper::A4));
    if (*o.pageLengthInches > paper + 1e-9)
      return "the page length " + shortNumber(*o.pageLengthInches) + " inches is longer than the " +
             (o.paper.value_or(Paper::A4) == Paper::Letter ? "letter" : "a4") + " paper (" + shortNumber(paper) +
             " inches; choose --paper or a shorter --page-length)";
  }
  return "";
}

}  // namespace

double paperHeightInches(Paper paper) { return paper == Paper::Letter ? 11 : 297 / 25.4; }

ParsedCommandLine parseCommandLine(const std::vector<std::string>& args, bool outputIsTerminal) {
  ParsedCommandLine r;
  PrintOptions& o = r.options;
  std::vector<std::string> operands;
  bool optionsEnded = false;

  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (optionsEnded || a == "-" || a.empty() || a[0] != '-') {
      operands.push_back(a);
      continue;
    }
    if (a == "--") {
      optionsEnded = true;
      continue;
    }
    if (a.starts_with("--")) {
      const LongOptionWord word = splitLongOption(std::string_view(a).substr(2));
      const auto [found, matches] = findLongOption(kLongOptions, word.name);
      if (std::string problem = longOptionProblem(word, matches); !problem.empty()) {
        r.error = problem;
        return r;
      }
      std::string value;
      if (found->takesValue) {
        if (word.hasValue) {
          value = std::string(word.value);
        } else if (i + 1 < args.size()) {
          value = args[++i];
        } else {
          r.error = "option '--" + std::string(found->name) + "' requires an argument";
          return r;
        }
      } else if (word.hasValue) {
        r.error = "option '--" + std::string(found->name) + "' doesn't allow an argument";
        return r;
      }
      if (std::string e = apply(o, found->opt, value); !e.empty()) {
        r.error = e;
        return r;
      }
      continue;
    }
    // A cluster of short options: "-hV", "-ofile", "-o file".
    for (std::size_t k = 1; k < a.size(); ++k) {
      const ShortOption* so = nullptr;
      for (const ShortOption& s : kShortOptions)
        if (s.letter == a[k]) so = &s;
      if (!so) {
        r.error = std::string("invalid option -- '") + a[k] + "'";
        return r;
      }
      std::string value;
      if (so->takesValue) {
        if (k + 1 < a.size()) {
          value = a.substr(k + 1);
        } else if (i + 1 < args.size()) {
          value = args[++i];
        } else {
          r.error = std::string("option requires an argument -- '") + a[k] + "'";
          return r;
        }
        k = a.size();
      }
      if (std::string e = apply(o, so->opt, value); !e.empty()) {
        r.error = e;
        return r;
      }
    }
  }

  if (o.help || o.version) return r;
  if (operands.empty()) {
    r.error = o.input == Input::Stream ? "missing stream file" : "missing template file";
    return r;
  }
  if (operands.size() > 1) {
    r.error = "extra operand '" + operands[1] + "'";
    return r;
  }
  o.templateFile = operands[0];
  if (r.error = settleFormat(o, outputIsTerminal); !r.error.empty()) return r;
  if (o.input == Input::Stream) {
    r.error = streamInputProblem(o);
    return r;
  }
  for (auto [given, name] : {std::pair{o.pins.has_value(), "--pins"}, {o.panelPitch.has_value(), "--panel-pitch"},
                             {o.pageLengthInches.has_value(), "--page-length"}})
    if (given) {
      r.error = std::string(name) + " applies only to --input stream";
      return r;
    }
  const bool page = o.format == Format::Pdf || o.format == Format::Svg || o.format == Format::Png;
  if (o.layout == Layout::Classic) {
    // The SVG and the PNG of the drawing are the PDF's page as a picture.
    if (!page && o.paper) {
      r.error = "--paper applies only to --format pdf, svg or png";
      return r;
    }
    if (!page && o.spacing) {
      r.error = "--spacing applies only to --format pdf, svg or png";
      return r;
    }
    if (o.keyPitchMm) {
      r.error = "--key-pitch applies only to --layout top-row";
      return r;
    }
    if (o.groupGapMm) {
      r.error = "--group-gap applies only to --layout top-row";
      return r;
    }
  } else {
    if (o.format == Format::Stream) {
      r.error = "the top-row strip has no printer stream (choose --format pdf, svg, png or text)";
      return r;
    }
    // The SVG and the PNG of the strip are just the strip; only the PDF has a page.
    if (o.format != Format::Pdf && o.paper) {
      r.error = "--paper applies only to --format pdf for the top-row strip";
      return r;
    }
    if (o.spacing) {
      r.error = "--spacing applies only to --layout classic";
      return r;
    }
  }
  if (o.format != Format::Png && o.dpi) {
    r.error = "--dpi applies only to --format png";
    return r;
  }
  return r;
}

std::string helpText() {
  return "Usage: keystrip-print [OPTION]... TEMPLATE-FILE\n"
         "  or:  keystrip-print --input=stream [OPTION]... STREAM-FILE\n"
         "Print a stored keystrip template data file as the printer byte stream, as a text\n"
         "preview or as a true-scale PDF, SVG or PNG. With --input=stream, lay out the\n"
         "bytes a printer receives (what the print command sends) as a dot-matrix printer\n"
         "of the ESC/P family prints them: a true-scale PDF with a page per printed page,\n"
         "or the text of each page. A file \"-\" reads standard input.\n"
         "A template is a stored data file or its text form, a TOML file (NAME.toml) with\n"
         "the legends of Esc and F1 to F12 in UTF-8; -f toml writes the text form of any\n"
         "template, -f tpl the data file of one that fits it (F1 to F10, code page 437).\n"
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
         "                         .png, .txt,\n"
         "                         .toml, .tpl; any other name: stream); to a terminal\n"
         "                         the text, else the stream\n"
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
         "      --no-scale-bar   pdf, svg, png: leave out the scale bar (50 mm on a4,\n"
         "                         2 inches on letter) that checks the printed size\n"
         "  -h, --help           show this help and exit\n"
         "  -V, --version        show the version and exit\n"
         "\n"
         "The stream needs the settings file; the text preview does not; the PDF, SVG\n"
         "and PNG need it only when --spacing is not given; the top-row strip and the\n"
         "stream input never.\n"
         "Print a PDF at 100 % scale, without fitting it to the page.\n"
         "\n"
         "Exit status: 0 on success, 1 when a file cannot be read or written or is not\n"
         "what it should be, 2 on a usage error.\n"
         "\n"
         "Example: keystrip-print --format pdf -o keys.pdf KEYS.TPL && lp keys.pdf\n"
         "         keystrip-print --layout=top-row -f pdf -o strip.pdf KEYS.TPL\n"         "         keystrip-print --input=stream -f pdf -o print.pdf PRINT.PRN\n"
         "         keystrip-print --layout=top-row --key-pitch=18 --group-gap=0 -f pdf \\\n"
         "           -o laptop.pdf KEYS.TPL\n";
}

std::string versionText() { return "keystrip-print (keystrip) " KEYSTRIP_VERSION "\n"; }

}  // namespace ks::tool
