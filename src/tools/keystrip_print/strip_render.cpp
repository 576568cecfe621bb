/*
 * Draws a template's strip as a PDF page, a picture or a text sketch. For the first two, the
 * options and the presence of an Esc cell give the measures, the layout places cells and texts,
 * and one routine paints that layout wherever the page or picture puts it. The sketch bypasses the
 * layout and works from the legends directly. Two checks draw nothing and return words instead:
 * one for a character without a font, one for a strip that does not fit the page.
 */
#include "keystrip_print/strip_render.h"

#include <cairo.h>

#include <algorithm>

#include "core/cp437.h"
#include "core/record.h"
#include "core/text.h"
#include "core/utf8.h"
#include "keystrip_print/font_packages.h"
#include "keystrip_print/pdf.h"
#include "keystrip_print/picture.h"
#include "keystrip_print/print_pages.h"
#include "keystrip_print/result.h"
#include "keystrip_print/strip_text.h"

namespace ks::tool {

// Without data there is no limit, and nullopt says so. The layout and the sketch both take their
// limit from here, so they agree.
std::optional<int> stripLengthLimit(const TemplateInput& input) {
  return input.data ? std::optional<int>(longestAllowedLegend(*input.data)) : std::nullopt;
}

StripLayoutResult stripLayoutOf(const TemplateInput& input, const PrintOptions& o) {
  return layOutStrip(input.keys, stripMeasuresOf(o, hasEscCell(input.keys)), stripTextMeasure(),
                     stripLengthLimit(input));
}

namespace {

// The old printed templates' colours of the four lines: alone black, Ctrl red, Shift
// green, Alt blue, each dark enough to read as black on a printer without colour.
constexpr double kLineColours[4][3] = {{0, 0, 0}, {0.75, 0, 0}, {0, 0.44, 0}, {0, 0, 0.75}};

void setLineColour(cairo_t* cr, int line, bool colours) {
  // A line number outside 0 to 3 falls back to black, as does every line when colours are off.
  const double* c = colours && line >= 0 && line < 4 ? kLineColours[line] : kLineColours[0];
  cairo_set_source_rgb(cr, c[0], c[1], c[2]);
}

// The order line, each part of it in its line's colour.
bool drawOrderLine(cairo_t* cr, const StripText& t, double left, double top) {
  // The text itself is the test: false tells the caller that nothing was drawn and the text is
  // still to be drawn whole.
  if (!t.text.starts_with(kExplanationLines[0])) return false;
  for (std::size_t line = 0; line < 4; ++line) {
    const std::size_t at = t.text.find(kExplanationLines[line]);
    if (at == std::string::npos) continue;
    setLineColour(cr, static_cast<int>(line), true);
    // The line is in the base face alone: each part starts where the text before it ends.
    const double before = at == 0 ? 0 : stripTextMeasure().extentOf(t.text.substr(0, at)).right * t.size;
    drawStripText(cr, std::string(kExplanationLines[line]), left + t.left + before, top + t.baseline, t.size);
  }
  setLineColour(cr, 0, false);
  return true;
}

}  // namespace

void drawStrip(cairo_t* cr, const StripLayout& s, double left, double top, bool colours) {
  // The tinted keys first, under their lines and legends.
  for (const StripCell& c : s.cells) {
    if (!c.background) continue;
    // The tint is read as 0xRRGGBB: 0xe0f0ff gives 224, 240 and 255, so about 0.88, 0.94 and 1.0
    // for cairo.
    const std::uint32_t rgb = *c.background;
    cairo_set_source_rgb(cr, (rgb >> 16 & 0xff) / 255.0, (rgb >> 8 & 0xff) / 255.0, (rgb & 0xff) / 255.0);
    cairo_rectangle(cr, left + c.box.left, top + c.box.top, c.box.width, c.box.height);
    cairo_fill(cr);
  }
  cairo_set_source_rgb(cr, 0, 0, 0);
  // The dotted cut line around everything.
  cairo_save(cr);
  cairo_set_line_width(cr, 0.6);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // Dashes of length zero with round caps come out as dots as wide as the line, 0.6 points, one
  // every 2.5 points. The save and restore around them keep the dash and cap away from the cell
  // lines below.
  const double dots[] = {0, 2.5};
  cairo_set_dash(cr, dots, 2, 0);
  cairo_rectangle(cr, left, top, s.width, s.height);
  cairo_stroke(cr);
  cairo_restore(cr);
  // A thin line around every cell: between two keys of a group it is the line they share.
  cairo_set_line_width(cr, 0.3);
  // All the boxes go into one path and one stroke, so an edge shared by two cells is painted once
  // and comes out no darker than the others.
  for (const StripCell& c : s.cells) cairo_rectangle(cr, left + c.box.left, top + c.box.top, c.box.width, c.box.height);
  cairo_stroke(cr);
  for (const StripText& t : s.texts) {
    if (colours && drawOrderLine(cr, t, left, top)) continue;
    setLineColour(cr, t.line, colours);
    drawStripText(cr, t.text, left + t.left, top + t.baseline, t.size);
  }
  // The scale bar may be drawn next on the same context and sets no colour of its own, so black
  // has to be left behind here.
  setLineColour(cr, 0, false);
}

Ink stripInk(const StripLayout& s, bool colours) {
  const bool tinted =
      std::any_of(s.cells.begin(), s.cells.end(), [](const StripCell& c) { return c.background.has_value(); });
  return colours || tinted ? Ink::Colour : Ink::Black;
}

StripMeasures stripMeasuresOf(const PrintOptions& o, bool esc) {
  StripMeasures m = stripMeasuresFor(kKeyboards[0], o.keyPitchMm, o.groupGapMm);
  m.esc = esc;
  m.labels = true;
  return m;
}

// Stops at the first character without a font, looking at the program name and then at the keys in
// order, so the message names a single place.
std::optional<std::string> stripDrawingProblem(const KeyTemplate& k) {
  if (auto c = characterWithoutFont(k.programName)) return "program: " + noFontMessage(*c);
  for (int key = 0; key <= kLastKey; ++key)
    for (std::size_t state = 0; state < 4; ++state)
      if (auto c = characterWithoutFont(k.keys[static_cast<std::size_t>(key)].legends[state]))
        return keyLabel(key) + " " + kStateNames[state] + ": " + noFontMessage(*c);
  return std::nullopt;
}

// Needs the options alone, so it can run before a template is laid out. Only a PDF has a fixed
// page to overflow; a picture is sized to its strip.
std::optional<std::string> stripFitProblem(const PrintOptions& o) {
  if (o.format != Format::Pdf) return std::nullopt;
  PageSize portrait = pageSizeOf(o.paper.value_or(Paper::A4));
  const double width = stripWidth(stripMeasuresOf(o));
  if (pageForStrip(width, stripHeight(), portrait.width, portrait.height)) return std::nullopt;
  // The number is cut after its first decimal, not rounded: 298.57 reads 298.5.
  std::string mm = fixedNumber(width / kPointsPerMm, 6);
  return "the strip is " + mm.substr(0, mm.find('.') + 2) + " mm wide and does not fit across a landscape " +
         (o.paper == Paper::Letter ? "letter" : "A4") + " page (choose a smaller --key-pitch or --group-gap)";
}

std::string stripOutput(const TemplateInput& input, const PrintOptions& o, const std::string& title) {
  const KeyTemplate& k = input.keys;
  const StripMeasures m = stripMeasuresOf(o, hasEscCell(k));
  // The sketch needs no layout, so it returns before a layout refusal could stop it.
  if (o.format == Format::Preview) return stripSketch(k, m, stripLengthLimit(input));
  const StripLayoutResult laid = stripLayoutOf(input, o);
  if (!laid.layout) throw std::runtime_error(laid.refusal);
  const StripLayout& s = *laid.layout;
  const std::optional<ScaleBar> bar = scaleBarOf(o);
  const std::string name = trimmed(k.programName);
  const std::string pdfTitle = name.empty() ? title : name;
  if (o.format == Format::Pdf) {
    PageSize portrait = pageSizeOf(o.paper.value_or(Paper::A4));
    std::optional<StripPage> page =
        m.esc ? pageForStrip(s.width, s.height, portrait.width, portrait.height, kEscSideMarginMm * kPointsPerMm)
              : pageForStrip(s.width, s.height, portrait.width, portrait.height);
    if (!page) {
      std::string mm = fixedNumber(s.width / kPointsPerMm, 6);
      throw Stop{"the strip with its Esc cell is " + mm.substr(0, mm.find('.') + 2) +
                     " mm wide and does not fit across a landscape " + (o.paper == Paper::Letter ? "letter" : "A4") +
                     " page (choose a smaller --key-pitch or --group-gap)",
                 kExitBadFile};
    }
    const std::unique_ptr<PageSink> pdf = pdfPagesFor(o, pdfTitle);
    // The drawing holds s, page and bar by reference; they are declared before the sink and so
    // outlive it.
    pdf->addPage({page->width, page->height}, [&](cairo_t* cr) {
      drawStrip(cr, s, page->left, page->top, o.colourModifiers);
      if (bar) drawScaleBarOnPage(cr, *bar, page->height);
    });
    return pdf->finish();
  }
  // The picture has room below the strip for the bar.
  const double margin = kStripPictureMarginMm * kPointsPerMm;
  const double below = bar ? kScaleBarRoom : 0;
  return pictureBytes(
      o.format, s.width + 2 * margin, s.height + 2 * margin + below, o.dpi.value_or(kDefaultDpi), pdfTitle,
      [&](cairo_t* cr) {
        drawStrip(cr, s, margin, margin, o.colourModifiers);
        // The ruler line lies 10 points below the strip and its longest ticks rise 6, which leaves
        // 4 points clear under the cut line.
        if (bar) drawScaleBar(cr, *bar, margin, margin + s.height + kScaleBarLineInRoom);
      },
      stripInk(s, o.colourModifiers));
}

std::string stripSketch(const KeyTemplate& k, const StripMeasures& m, std::optional<int> lengthLimit) {
  std::string out;
  if (const std::string name = trimmed(k.programName); !name.empty()) out += name + "\n";
  for (std::string_view line : kExplanationLines) out += std::string(line) + "\n";

  // Every cell as wide as the longest legend used, or the longest a data file's print size
  // allows: the sketch cuts nothing.
  std::size_t inner = static_cast<std::size_t>(lengthLimit.value_or(3));
  const int firstKey = m.esc ? kEscKey : 1;
  for (int key = firstKey; key <= m.keys; ++key)
    for (const std::string& legend : legendsOfKey(k, key)) inner = std::max(inner, utf8Length(legend));
  // One blank on either side of the longest legend: with 10 characters the cell is 12 wide.
  inner += 2;
  auto centred = [&](const std::string& text) {
    const std::size_t length = utf8Length(text);
    // The text must be no longer than inner, as the subtraction is unsigned. An odd blank goes to
    // the right: three characters in 12 get 4 blanks before them and 5 after.
    std::size_t left = (inner - length) / 2;
    return std::string(left, ' ') + text + std::string(inner - left - length, ' ');
  };
  auto group = [&](int first, int last) {
    std::string rule = "+";
    for (int key = first; key <= last; ++key) rule += std::string(inner, '-') + "+";
    out += "\n" + rule + "\n|";
    for (int key = first; key <= last; ++key) out += centred(keyLabel(key)) + "|";
    out += "\n";
    for (std::size_t line = 0; line < 4; ++line) {
      out += "|";
      for (int key = first; key <= last; ++key) out += centred(legendsOfKey(k, key)[line]) + "|";
      out += "\n";
    }
    out += rule + "\n";
  };
  if (m.esc) group(kEscKey, kEscKey);
  // The min cuts the last group short: 10 keys in groups of 4 print as 1 to 4, 5 to 8, and 9 to
  // 10.
  for (int first = 1; first <= m.keys; first += m.keysPerGroup)
    group(first, std::min(m.keys, first + m.keysPerGroup - 1));
  return out;
}

}  // namespace ks::tool
