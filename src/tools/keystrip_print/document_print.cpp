#include "keystrip_print/document_print.h"

#include <algorithm>
#include <stdexcept>

#include "keystrip_print/packed_template.h"
#include "keystrip_print/pdf.h"
#include "keystrip_print/picture.h"
#include "keystrip_print/print_pages.h"
#include "keystrip_print/scale_bar.h"
#include "keystrip_print/strip_pages.h"
#include "keystrip_print/strip_render.h"
#include "keystrip_print/strip_text.h"

namespace ks::tool {

namespace {

// The drawing of one piece of a strip (or of the whole one). Only the template is kept:
// the piece is laid out again when its page is drawn, the same piece from the same measures.
std::function<void(cairo_t*, double, double)> pieceDrawing(std::shared_ptr<const DocumentStrip> strip,
                                                           StripPiece piece) {
  return [strip = std::move(strip), piece](cairo_t* cr, double left, double top) {
    const StripLayoutResult again =
        layOutStripPiece(strip->keys.unpacked(), strip->measures, stripTextMeasure(), strip->lengthLimit, piece);
    if (!again.layout) throw std::runtime_error(again.refusal);
    drawStrip(cr, *again.layout, left, top, strip->colours);
  };
}

}  // namespace

DocumentPiece stripPiece(const TemplateInput& input, const PrintOptions& o, const StripLayout& laid, std::string name) {
  SheetBox box{laid.width, laid.height};
  const bool colours = o.colourModifiers;
  const Ink ink = stripInk(laid, colours);
  const bool esc = hasEscCell(input.keys);
  auto strip = std::make_shared<const DocumentStrip>(
      DocumentStrip{PackedTemplate(input.keys), stripMeasuresOf(o, esc), stripLengthLimit(input), colours});
  std::function<void(cairo_t*, double, double)> draw = pieceDrawing(strip, wholeStrip(strip->measures));
  return {box, std::move(draw), esc, ink, std::move(strip), std::move(name)};
}

DocumentPiece classicPiece(const std::vector<PlacedLine>& lines, std::function<std::vector<PlacedLine>()> layOut) {
  // The ink's box: from the first column to the end of the longest line, from the top of
  // the first line's capitals to below the last line's descenders.
  double left = 1e9, right = 0, top = 1e9, bottom = 0;
  for (const PlacedLine& p : lines) {
    const double size = p.cellWidth / kMonospaceAdvancePerPoint;
    left = std::min(left, p.left);
    const std::size_t end = p.text.find_last_not_of(' ');
    if (end != std::string::npos) right = std::max(right, p.left + p.cellWidth * static_cast<double>(end + 1));
    top = std::min(top, p.baseline - 0.8 * size);
    bottom = std::max(bottom, p.baseline + 0.25 * size);
  }
  if (lines.empty()) left = right = top = bottom = 0;
  SheetBox box{right - left, bottom - top};
  return {box,
          [layOut = std::move(layOut), left, top](cairo_t* cr, double x, double y) {
            for (PlacedLine line : layOut()) {
              line.left += x - left;
              line.baseline += y - top;
              drawPlacedLine(cr, line);
            }
          },
          false};
}

namespace {

const char* formatWord(Format f) { return f == Format::Svg ? "an SVG" : "a PNG"; }

}  // namespace

Result<std::string> documentBytes(const std::vector<DocumentPiece>& templates, const PrintOptions& o,
                                  const std::string& title, std::ostream& err) {
  const PageSize portrait = pageSizeOf(o.page.paper);
  const bool strips = o.layout == Layout::TopRow;
  // The strips lie as one of them would: landscape when one is too wide for a portrait
  // page, each one too wide for the landscape page cut into pieces. The classic drawings
  // keep the portrait page and its margins, and the printable area's where they are wider.
  PageSize page = portrait;
  SheetMargins printable = o.page.printable;
  SheetMargins margins =
      widerOf({kLeftMargin, kLeftMargin, kTopMargin - kCapitalsAboveFirstLine, 0.5 * kPointsPerInch}, printable);
  margins.bottom = std::max(margins.bottom, clearBelowDrawings(printable));
  std::vector<DocumentPiece> cut;
  std::vector<std::size_t> templateOf;  // of each box in `cut`, its template's index
  if (strips) {
    std::vector<StripMeasures> measures;
    for (const DocumentPiece& t : templates) measures.push_back(t.strip->measures);
    StripPagesResult planned = stripPages(measures, o);
    if (!planned.pages) return Stop{planned.problem, kExitBadFile};
    page = planned.pages->page;
    margins = planned.pages->margins;
    printable = planned.pages->printable;
    for (std::size_t i = 0; i < templates.size(); ++i) {
      const std::vector<StripPiece>& pieces = planned.pages->pieces[i];
      if (pieces.size() == 1) {
        cut.push_back(templates[i]);
        templateOf.push_back(i);
        continue;
      }
      const std::shared_ptr<const DocumentStrip>& s = templates[i].strip;
      for (const StripPiece& piece : pieces) {
        SheetBox box{stripPieceWidth(s->measures, piece), stripHeight()};
        cut.push_back({box, pieceDrawing(s, piece), templates[i].esc, templates[i].ink});
        templateOf.push_back(i);
      }
      const std::string& name = templates[i].name;
      err << "keystrip-print: " << (name.empty() ? "" : name + ": ") << piecesNote(pieces) << "\n";
    }
  } else {
    cut = templates;
    for (std::size_t i = 0; i < templates.size(); ++i) templateOf.push_back(i);
  }
  const std::vector<DocumentPiece>& pieces = cut;
  const std::optional<std::vector<SheetSpot>> spots =
      layOutSheet(std::vector<SheetBox>([&] {
                    std::vector<SheetBox> boxes;
                    for (const DocumentPiece& p : pieces) boxes.push_back(p.box);
                    return boxes;
                  }()),
                  page.width, page.height, margins, strips ? SheetOrder::Stacked : SheetOrder::SideBySide);
  // Every strip was measured against the page above; a classic drawing was refused when
  // it does not fit its own page.
  if (!spots) return Stop{"the templates do not fit on a " + shownPaperName(o.page.paper) + " page", kExitBadFile};
  const int pages = pagesOf(*spots);
  const std::optional<ScaleBar> bar = scaleBarOf(o);
  auto drawPage = [&](cairo_t* cr, int pageIndex) {
    for (std::size_t i = 0; i < pieces.size(); ++i)
      if ((*spots)[i].page == pageIndex) pieces[i].draw(cr, (*spots)[i].left, (*spots)[i].top);
    if (bar) drawScaleBarOnPage(cr, withinPage(*bar, printable), page.height);
  };
  if (o.format != Format::Pdf) {
    if (pages > 1) {
      // A strip in pieces fits when its last piece does.
      std::size_t fit = 0;
      for (std::size_t i = 0; i < spots->size(); ++i)
        if ((*spots)[i].page == 0 && (i + 1 == spots->size() || templateOf[i + 1] != templateOf[i])) ++fit;
      return usageStop(std::to_string(templates.size()) + (strips ? " strips" : " drawings") + " need " +
                       std::to_string(pages) + " pages, and " + formatWord(o.format) + " holds one: " +
                       std::to_string(fit) + " fit on it (choose --format pdf for every page in one file)");
    }
    const bool colour =
        std::any_of(pieces.begin(), pieces.end(), [](const DocumentPiece& p) { return p.ink == Ink::Colour; });
    return pictureBytes(
        o.format, page.width, page.height, o.dpi.value_or(kDefaultDpi), title, [&](cairo_t* cr) { drawPage(cr, 0); },
        colour ? Ink::Colour : Ink::Black);
  }
  const std::unique_ptr<PageSink> pdf = pdfPagesFor(o, title);
  for (int p = 0; p < pages; ++p) pdf->addPage(page, [&](cairo_t* cr) { drawPage(cr, p); });
  return pdf->finish();
}

}  // namespace ks::tool
