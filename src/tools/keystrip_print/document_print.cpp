/*
 * Turns strips and classic drawings into pieces of one shape, a measured box and a function that
 * draws at a given corner, then sets them on pages and writes the result. The box sizes decide the
 * pages before anything is drawn: the sheet layout gives each piece a spot, and drawing finds that
 * spot again by the piece's index. A PDF takes each page in turn, while an SVG or a PNG is made
 * only when one page holds everything.
 */
#include "keystrip_print/document_print.h"

#include <algorithm>

#include "keystrip_print/pdf.h"
#include "keystrip_print/picture.h"
#include "keystrip_print/print_pages.h"
#include "keystrip_print/scale_bar.h"
#include "keystrip_print/strip_render.h"

namespace ks::tool {

// The box and the ink are read from the strip before it is moved into the drawing function, which
// owns it from then on; read after the move, they would describe a moved-from strip.
DocumentPiece stripPiece(StripLayout strip, bool esc, bool colours) {
  SheetBox box{strip.width, strip.height};
  const Ink ink = stripInk(strip, colours);
  return {
      box,
      [s = std::move(strip), colours](cairo_t* cr, double left, double top) { drawStrip(cr, s, left, top, colours); },
      esc, ink};
}

DocumentPiece classicPiece(const std::vector<PlacedLine>& lines, std::function<std::vector<PlacedLine>()> layOut) {
  // The ink's box: from the first column to the end of the longest line, from the top of
  // the first line's capitals to below the last line's descenders.
  double left = 1e9, right = 0, top = 1e9, bottom = 0;
  for (const PlacedLine& p : lines) {
    // The font size follows from the cell, and the reach above and below the baseline is a share
    // of it: at size 10 and baseline 100 the box runs from 92 to 102.5.
    const double size = p.cellWidth / kMonospaceAdvancePerPoint;
    left = std::min(left, p.left);
    // Trailing blanks add no width: "AB" and two blanks at 36, in cells of 6, end at 48.
    const std::size_t end = p.text.find_last_not_of(' ');
    if (end != std::string::npos) right = std::max(right, p.left + p.cellWidth * static_cast<double>(end + 1));
    top = std::min(top, p.baseline - 0.8 * size);
    bottom = std::max(bottom, p.baseline + 0.25 * size);
  }
  // Without lines the starting values would give a box of minus 1e9 points each way, so it is made
  // empty.
  if (lines.empty()) left = right = top = bottom = 0;
  SheetBox box{right - left, bottom - top};
  return {box,
          [layOut = std::move(layOut), left, top](cairo_t* cr, double x, double y) {
            for (PlacedLine line : layOut()) {
              // The shift carries the drawing's own corner to the given one: with left 36 and x
              // 100, a line at 42 is drawn at 106.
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

Result<std::string> documentBytes(const std::vector<DocumentPiece>& pieces, const PrintOptions& o,
                                  const std::string& title) {
  const Paper paper = o.paper.value_or(Paper::A4);
  const PageSize portrait = pageSizeOf(paper);
  const bool strips = o.layout == Layout::TopRow;
  const bool esc = std::any_of(pieces.begin(), pieces.end(), [](const DocumentPiece& p) { return p.esc; });
  double widest = 0;
  for (const DocumentPiece& p : pieces) widest = std::max(widest, p.box.width);
  // The strips lie as one of them would: landscape when the widest is too wide for a
  // portrait page. The classic drawings keep the portrait page and its margins.
  PageSize page = portrait;
  SheetMargins margins{kLeftMargin, kLeftMargin, 0.5 * kPointsPerInch, 0.5 * kPointsPerInch};
  if (strips) {
    const double side = esc ? kEscSideMarginMm * kPointsPerMm : 18;
    // An empty answer leaves the page portrait, and the sheet layout below has the last word on
    // whether the strips fit.
    if (auto placed = pageForStrip(widest, stripHeight(), portrait.width, portrait.height, side))
      page = {placed->width, placed->height};
    margins = {side, side, 36, 36};
  } else {
    margins.top = kTopMargin - 12;  // room for the cutting instructions' capitals
  }
  const std::optional<std::vector<SheetSpot>> spots =
      layOutSheet(std::vector<SheetBox>([&] {
                    std::vector<SheetBox> boxes;
                    for (const DocumentPiece& p : pieces) boxes.push_back(p.box);
                    return boxes;
                  }()),
                  page.width, page.height, margins, strips ? SheetOrder::Stacked : SheetOrder::SideBySide);
  // Only a strip with an Esc cell can be wider than a page here: the others were measured
  // against it before they were read.
  if (!spots)
    return Stop{std::string("a strip with its Esc cell does not fit across a landscape ") +
                    (paper == Paper::Letter ? "letter" : "A4") + " page (choose a smaller --key-pitch or --group-gap)",
                kExitBadFile};
  const int pages = pagesOf(*spots);
  const std::optional<ScaleBar> bar = scaleBarOf(o);
  auto drawPage = [&](cairo_t* cr, int pageIndex) {
    for (std::size_t i = 0; i < pieces.size(); ++i)
      if ((*spots)[i].page == pageIndex) pieces[i].draw(cr, (*spots)[i].left, (*spots)[i].top);
    if (bar) drawScaleBarOnPage(cr, *bar, page.height);
  };
  if (o.format != Format::Pdf) {
    if (pages > 1) {
      // Only the spots of the first page count, since that page is all a picture could show.
      const auto fit = std::count_if(spots->begin(), spots->end(), [](const SheetSpot& s) { return s.page == 0; });
      return usageStop(std::to_string(pieces.size()) + (strips ? " strips" : " drawings") + " need " +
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
