#include "keystrip_print/option_rules.h"

#include <charconv>
#include <utility>

#include "core/shown_name.h"
#include "keystrip_print/number_text.h"
#include "keystrip_print/paper.h"

namespace ks::tool {

namespace {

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

// What the stream input cannot do with the other options, or "".
std::string streamInputProblem(const PrintOptions& o) {
  if (o.format == Format::Stream) return "--input stream makes a pdf or a text (choose --format pdf or text)";
  if (o.format == Format::Svg || o.format == Format::Png)
    return "--format svg and png apply only to --input template (choose --format pdf or text)";
  if (o.format == Format::Toml || o.format == Format::Tpl)
    return "--format toml and tpl apply only to --input template (choose --format pdf or text)";
  if (o.format != Format::Pdf && o.paper) return "--paper applies only to --format pdf";
  if (o.layout == Layout::TopRow) return "--layout top-row applies only to --input template";
  for (auto [given, name] : {std::pair{!o.setup.empty(), "--setup"},
                             {o.spacing.has_value(), "--spacing"},
                             {o.keyPitchMm.has_value(), "--key-pitch"},
                             {o.groupGapMm.has_value(), "--group-gap"},
                             {o.dpi.has_value(), "--dpi"},
                             {o.colourModifiers, "--colour"}})
    if (given) return std::string(name) + " applies only to --input template";
  // The preview shows the same sheets as the PDF would: on a4, as it takes no --paper.
  if (o.pageLengthInches) {
    const Paper paper = o.paper.value_or(Paper::A4);
    const double height = paperInchesOf(paper).height;
    if (*o.pageLengthInches > height + 1e-9) {
      return "the page length " + givenNumber(*o.pageLengthInches) + " inches is longer than the " +
             std::string(paperName(paper)) + " paper (" + limitBelow(height, *o.pageLengthInches) +
             " inches; choose --paper or a shorter --page-length)";
    }
  }
  return "";
}

// What the template input cannot do with the other options, or "".
std::string templateInputProblem(const PrintOptions& o) {
  for (auto [given, name] : {std::pair{o.pins.has_value(), "--pins"},
                             {o.panelPitch.has_value(), "--panel-pitch"},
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
    // a document of several, have a page.
    const bool documentPicture = o.templateFiles.size() > 1 && (o.format == Format::Svg || o.format == Format::Png);
    if (o.format != Format::Pdf && o.paper && !documentPicture)
      return "--paper applies only to --format pdf for the top-row strip";
    if (o.spacing) return "--spacing applies only to --layout classic";
  }
  if (o.format != Format::Png && o.dpi) return "--dpi applies only to --format png";
  return "";
}

}  // namespace

std::string combinationProblem(const PrintOptions& o) {
  // Several templates make one document: pages or a picture of a page, or the preview of
  // each.
  const bool document = o.input == Input::Template && (o.format == Format::Pdf || o.format == Format::Svg ||
                                                       o.format == Format::Png || o.format == Format::Preview);
  if (o.templateFiles.size() > 1 && !document) return "extra operand '" + shownName(o.templateFiles[1]) + "'";
  return o.input == Input::Stream ? streamInputProblem(o) : templateInputProblem(o);
}

}  // namespace ks::tool
