#include "keystrip_print/pdf.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <cstdint>
#include <memory>

#include "core/cp437.h"
#include "keystrip_print/cairo_owners.h"
#include "keystrip_print/glyph_table.h"
#include "keystrip_print/help_text.h"
#include "keystrip_print/options.h"
#include "keystrip_print/result.h"
#include "keystrip_print/text_fonts.h"

namespace ks::tool {

namespace {

void check(cairo_status_t status, const char* what) { checkCairo(status, "PDF", what); }

// Sets the font size that gives an advance of `cell` points; at double width the glyphs are
// as tall as in a column of half the width and stretched across the whole. The advance is
// measured, so the fit holds for whatever face the font lookup finds. Returns the size.
double fitFontToCell(cairo_t* cr, double cell, int widthScale) {
  const double size = cell / advancePerPoint(cr);
  if (widthScale <= 1) {
    cairo_set_font_size(cr, size);
    return size;
  }
  cairo_matrix_t m;
  cairo_matrix_init_scale(&m, size, size / widthScale);
  cairo_set_font_matrix(cr, &m);
  return size;
}

}  // namespace

void checkCairo(cairo_status_t status, const char* document, const char* what) {
  if (status != CAIRO_STATUS_SUCCESS)
    throw Stop{std::string("cannot make the ") + document + " (" + what + ": " + cairo_status_to_string(status) + ")",
               kExitBadFile};
}

cairo_status_t appendToString(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

void setPdfMetadataUtf8(cairo_surface_t* surface, const std::string& title) {
  const std::string version = versionText();
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, title.c_str());
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, version.substr(0, version.size() - 1).c_str());
}

double advancePerPoint(cairo_t* cr) {
  constexpr double kProbe = 100;
  cairo_set_font_size(cr, kProbe);
  cairo_text_extents_t ext;
  cairo_text_extents(cr, "0", &ext);
  return ext.x_advance > 0 ? ext.x_advance / kProbe : kMonospaceAdvancePerPoint;
}

void drawPlacedLine(cairo_t* cr, const PlacedLine& line) {
  fitFontToCell(cr, line.cellWidth, line.widthScale);
  const Cp437Glyphs* table = nullptr;  // looked up at the first character that shows
  std::vector<cairo_glyph_t> glyphs;
  std::string text;
  std::vector<cairo_text_cluster_t> clusters;
  for (std::size_t col = 0; col < line.text.size(); ++col) {
    if (line.text[col] == ' ') continue;
    if (!table) table = &cp437Glyphs(cairo_get_scaled_font(cr));
    const Cp437Glyph& ch = (*table)[static_cast<std::uint8_t>(line.text[col])];
    if (ch.text.empty()) continue;  // a byte that shows as a blank
    const double x = line.left + line.cellWidth * static_cast<double>(col);
    for (cairo_glyph_t glyph : ch.glyphs) {
      glyph.x += x;
      glyph.y = line.baseline;
      glyphs.push_back(glyph);
    }
    text += ch.text;
    clusters.push_back({static_cast<int>(ch.text.size()), static_cast<int>(ch.glyphs.size())});
  }
  if (glyphs.empty()) return;
  cairo_show_text_glyphs(cr, text.data(), static_cast<int>(text.size()), glyphs.data(), static_cast<int>(glyphs.size()),
                         clusters.data(), static_cast<int>(clusters.size()), cairo_text_cluster_flags_t(0));
}

void setDrawingFont(cairo_t* cr) {
  cairo_set_font_face(cr, drawingFace());
  // Unhinted metrics keep every advance exact at any size.
  FontOptions options(cairo_font_options_create(), cairo_font_options_destroy);
  cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
  cairo_set_font_options(cr, options.get());
}

void drawPlacedRun(cairo_t* cr, const PlacedRun& run) {
  fitFontToCell(cr, run.cellWidth, run.widthScale);
  const Cp437Glyphs& table = cp437Glyphs(cairo_get_scaled_font(cr));
  constexpr std::size_t kBatch = 4096;
  std::vector<cairo_glyph_t> glyphs;
  std::string text;
  std::vector<cairo_text_cluster_t> clusters;
  auto show = [&] {
    if (glyphs.empty()) return;
    cairo_show_text_glyphs(cr, text.data(), static_cast<int>(text.size()), glyphs.data(),
                           static_cast<int>(glyphs.size()), clusters.data(), static_cast<int>(clusters.size()),
                           cairo_text_cluster_flags_t(0));
    glyphs.clear();
    text.clear();
    clusters.clear();
  };
  for (const PlacedRun::Glyph& g : run.glyphs) {
    const Cp437Glyph& e = table[g.byte];
    if (e.glyphs.empty()) continue;
    for (const cairo_glyph_t& glyph : e.glyphs) glyphs.push_back({glyph.index, g.left + glyph.x, run.baseline});
    text += e.text;
    clusters.push_back({static_cast<int>(e.text.size()), static_cast<int>(e.glyphs.size())});
    if (clusters.size() == kBatch) show();
  }
  show();
}

PdfDocument::PdfDocument(const std::string& title)
    : surface_(cairo_pdf_surface_create_for_stream(appendToString, &out_, kPointsPerInch, kPointsPerInch),
               cairo_surface_destroy),
      cr_(nullptr, cairo_destroy) {
  check(cairo_surface_status(surface_.get()), "surface");
  setPdfMetadataUtf8(surface_.get(), title);
  cr_.reset(cairo_create(surface_.get()));
  check(cairo_status(cr_.get()), "drawing context");
  setDrawingFont(cr_.get());
  cairo_set_source_rgb(cr_.get(), 0, 0, 0);
}

PdfDocument::~PdfDocument() = default;

void PdfDocument::addPage(PageSize size, const std::function<void(cairo_t*)>& draw) {
  cairo_pdf_surface_set_size(surface_.get(), size.width, size.height);
  draw(cr_.get());
  cairo_show_page(cr_.get());
  check(cairo_status(cr_.get()), "drawing");
  pageMade_ = true;
}

std::string PdfDocument::finish() {
  if (!pageMade_) cairo_show_page(cr_.get());
  check(cairo_status(cr_.get()), "drawing");
  cr_.reset();
  cairo_surface_finish(surface_.get());
  check(cairo_surface_status(surface_.get()), "finishing");
  return std::move(out_);
}

std::string pdfBytes(const std::vector<PlacedLine>& lines, PageSize page, const std::string& title,
                     const std::optional<ScaleBar>& bar) {
  return pdfBytes(std::vector<PdfPage>{{lines, page}}, title, bar);
}

std::string pdfBytes(const std::vector<PdfPage>& pages, const std::string& title, const std::optional<ScaleBar>& bar) {
  PdfDocument pdf(title);
  for (const PdfPage& page : pages)
    pdf.addPage(page.size, [&](cairo_t* cr) {
      for (const PlacedLine& line : page.lines) drawPlacedLine(cr, line);
      if (bar) drawScaleBarOnPage(cr, *bar, page.size.height);
    });
  return pdf.finish();
}

std::string pdfBytes(PageSink& pages, const std::vector<PlacedLine>& lines, PageSize page,
                     const std::optional<ScaleBar>& bar) {
  pages.addPage(page, [&](cairo_t* cr) {
    for (const PlacedLine& line : lines) drawPlacedLine(cr, line);
    if (bar) drawScaleBarOnPage(cr, *bar, page.height);
  });
  return pages.finish();
}

}  // namespace ks::tool
