#include "keystrip_print/options.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "core/shown_name.h"
#include "core/strip_layout.h"
#include "core/text.h"
#include "keystrip_print/number_text.h"
#include "keystrip_print/option_reader.h"
#include "keystrip_print/option_rules.h"
#include "keystrip_print/option_words.h"
#include "keystrip_print/output_name.h"
#include "keystrip_print/text_form.h"

namespace ks::tool {

namespace {

// A number written the C way ("19.05"), whole and finite.
std::optional<double> numberOf(const std::string& text) {
  double v = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, v);
  if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(v)) return std::nullopt;
  return v;
}

// A number written the C way, within [low, high].
std::optional<double> numberWithin(const std::string& text, double low, double high) {
  const std::optional<double> v = numberOf(text);
  if (!v || *v < low || *v > high) return std::nullopt;
  return v;
}

// The number as it must be written when it was written with a decimal comma ("19,05"
// gives "19.05"), or nothing.
std::optional<std::string> withDecimalPoint(const std::string& text) {
  const std::size_t comma = text.find(',');
  if (comma == std::string::npos || text.find(',', comma + 1) != std::string::npos) return std::nullopt;
  std::string pointed = text;
  pointed[comma] = '.';
  if (!numberOf(pointed)) return std::nullopt;
  return pointed;
}

// "invalid page length '0.5' (choose 1 inch up to the paper's height)"
std::string invalid(const char* what, const std::string& value, const std::string& hint) {
  return "invalid " + std::string(what) + " '" + shownName(value) + "' (" + hint + ")";
}

// Sets `field` to the choice the value names in any letter case, or words the usage error:
// "choose <the words>", with `unit` after them when one is given.
template <typename Field, typename T, std::size_t N>
std::string choose(Field& field, const std::string& value, const Choice<T> (&choices)[N], const char* what,
                   const std::string& unit = "") {
  const std::string word = asciiLower(value);  // the option words are ASCII
  for (const Choice<T>& c : choices)
    if (c.word == word) {
      field = c.value;
      return "";
    }
  return invalid(what, value, "choose " + wordList(choices) + (unit.empty() ? "" : " " + unit));
}

// Sets `field` to the number, or words the usage error; a number with a decimal comma is
// told how it is written.
std::string measure(std::optional<double>& field, const std::string& value, double low, double high, const char* what,
                    const std::string& hint) {
  field = numberWithin(value, low, high);
  if (field) return "";
  if (std::optional<std::string> pointed = withDecimalPoint(value)) return invalid(what, value, "write " + *pointed);
  return invalid(what, value, hint);
}

std::string fileName(std::string& field, const std::string& value, const char* what) {
  if (value.empty()) return "the " + std::string(what) + " file name is empty";
  field = value;
  return "";
}

std::string millimetres(double low, double high) {
  return "choose " + shortNumber(low) + " to " + shortNumber(high) + " mm";
}

// Takes one option with its value; returns a usage error or "".
std::string take(PrintOptions& o, Opt opt, const std::string& value) {
  switch (opt) {
    case Opt::Input:
      return choose(o.input, value, kInputs, "input");
    case Opt::Pins:
      return choose(o.pins, value, kPins, "print head", "pins");
    case Opt::PanelPitch:
      return choose(o.panelPitch, value, kPanelPitches, "panel pitch", "characters per inch");
    case Opt::PageLength:
      // Checked against the paper once the whole command line is read.
      return measure(o.pageLengthInches, value, kMinPageLengthInches, 1000, "page length",
                     "choose " + shortNumber(kMinPageLengthInches) + " inch up to the paper's height");
    case Opt::Format:
      o.formatGiven = true;
      return choose(o.format, value, kFormats, "format");
    case Opt::Output:
      return fileName(o.output, value, "output");
    case Opt::Setup:
      return fileName(o.setup, value, "settings");
    case Opt::Paper:
      o.paper = paperNamed(value);
      return o.paper ? ""
                     : invalid("paper", value, "choose a4, letter or another size libpaper knows, such as a5 or legal");
    case Opt::Margin:
      return measure(o.marginMm, value, kMinUnprintableMm, kMaxUnprintableMm, "margin",
                     millimetres(kMinUnprintableMm, kMaxUnprintableMm));
    case Opt::Spacing:
      return choose(o.spacing, value, kSpacings, "line spacing");
    case Opt::Layout:
      o.layoutGiven = true;
      return choose(o.layout, value, kLayouts, "layout");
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
    case Opt::NoScaleBar:
      o.scaleBar = false;
      return "";
    case Opt::Colour:
      return choose(o.colourModifiers, value, kColours, "colour");
    case Opt::Help:
      o.help = true;
      return "";
    case Opt::Version:
      o.version = true;
      return "";
    case Opt::New:
      o.starter = true;
      return "";
    case Opt::Force:
      o.force = true;
      return "";
    case Opt::Print:
      o.printTo = value;
      return "";
    case Opt::DefaultDestination:
      o.defaultDestination = true;
      return "";
  }
  return "";
}

}  // namespace

namespace {

// --new: its file from the operand or -o, and no option that would shape a drawing.
std::string starterProblem(PrintOptions& o, const std::vector<Opt>& given, const std::vector<std::string>& operands) {
  for (Opt opt : given)
    if (opt != Opt::New && opt != Opt::Force && opt != Opt::Output)
      return optionWord(opt) + " does not go with --new, which writes a text form to fill in";
  if (operands.size() > 1 || (operands.size() == 1 && !o.output.empty()))
    return "extra operand '" + shownName(operands.size() > 1 ? operands[1] : operands[0]) + "'";
  if (!operands.empty()) o.output = operands[0];
  if (o.force && (o.output.empty() || o.output == "-")) return "--force applies only to --new with a file";
  return "";
}

}  // namespace

Result<PrintOptions> parseCommandLine(const std::vector<std::string>& args, bool outputIsTerminal) {
  PrintOptions o;
  std::vector<Opt> given;
  const Result<std::vector<std::string>> operands =
      readArguments(args, [&o, &given](Opt opt, const std::string& value) -> Result<Done> {
        given.push_back(opt);
        if (std::string error = take(o, opt, value); !error.empty()) return usageStop(error);
        return Done{};
      });
  if (!operands) return operands.stop();
  if (o.help || o.version || o.defaultDestination) return o;
  if (o.starter) {
    if (std::string error = starterProblem(o, given, *operands); !error.empty()) return usageStop(error);
    return o;
  }
  if (o.force) return usageStop("--force applies only to --new");
  if (operands->empty()) return usageStop(o.input == Input::Stream ? "missing stream file" : "missing template file");
  o.templateFile = operands->front();
  o.templateFiles = *operands;
  if (o.printTo) {
    // A print is what the PDF would hold; it goes to the printer, not to a file.
    if (o.formatGiven && o.format != Format::Pdf)
      return usageStop("--print prints what --format pdf makes (leave out --format or choose pdf)");
    if (!o.output.empty()) return usageStop("--print sends the pages to the printer, not to --output");
    o.format = Format::Pdf;
    o.formatGiven = true;
  }
  if (std::string error = settleFormat(o, outputIsTerminal); !error.empty()) return usageStop(error);
  // A text form is told by its name here; one on standard input once it is read. A
  // document of several follows its first template.
  o.layout = layoutFor(o, isTextFormName(o.templateFile));
  if (std::string error = combinationProblem(o); !error.empty()) return usageStop(error);
  return o;
}

std::string_view formatName(Format f) { return wordOf(kFormats, f); }

bool makesPages(const PrintOptions& o) {
  if (o.input == Input::Stream) return o.format == Format::Pdf || o.format == Format::Preview;
  const bool picture = o.format == Format::Svg || o.format == Format::Png;
  if (o.layout == Layout::Classic) return o.format == Format::Pdf || picture;
  // The SVG and the PNG of one strip are just the strip; of several, a page of them.
  return o.format == Format::Pdf || (picture && o.templateFiles.size() > 1);
}

Layout layoutFor(const PrintOptions& o, bool textForm) {
  if (o.layoutGiven || o.input != Input::Template || !textForm || o.format == Format::Stream || o.spacing)
    return o.layout;
  return Layout::TopRow;
}

}  // namespace ks::tool
