// The PNG: a black page drawn and written in grey with the same pixels as in RGB, colour
// kept where a picture has it, the resolution recorded; and the glyph table the text of
// every picture is set from.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "keystrip_print/glyph_table.h"
#include "keystrip_print/pdf.h"
#include "keystrip_print/picture.h"
#include "keystrip_print/png_writer.h"
#include "keystrip_print/result.h"
#include "support/fixture.h"
#include "support/png_raster.h"
#include "tools/tool_in_process.h"
#include "tools/tool_support.h"

namespace ks::tool {
namespace {

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using Context = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

struct Chunk {
  std::string type, data;
};

// The chunks of a PNG in order; empty when the signature is wrong or a chunk runs past the end.
std::vector<Chunk> chunksOf(const std::string& png) {
  auto be32 = [&](std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(png[at + i]);
    return v;
  };
  std::vector<Chunk> chunks;
  if (png.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return {};
  for (std::size_t at = 8; at + 12 <= png.size();) {
    const std::size_t length = be32(at);
    if (at + 12 + length > png.size()) return {};
    chunks.push_back({png.substr(at + 4, 4), png.substr(at + 8, length)});
    at += 12 + length;
  }
  return chunks;
}

// IHDR's bit depth and colour type (0 grey, 2 RGB).
std::pair<int, int> depthAndColourType(const std::string& png) {
  std::vector<Chunk> c = chunksOf(png);
  if (c.empty() || c[0].type != "IHDR" || c[0].data.size() != 13) return {-1, -1};
  return {static_cast<unsigned char>(c[0].data[8]), static_cast<unsigned char>(c[0].data[9])};
}

// The pHYs chunk's data as written: x and y per unit, the unit (1: metre).
std::string physOf(const std::string& png) {
  for (const Chunk& c : chunksOf(png))
    if (c.type == "pHYs") return c.data;
  return "";
}

std::string physData(std::uint32_t perMetre) {
  std::string d;
  for (int twice = 0; twice < 2; ++twice)
    for (int shift = 24; shift >= 0; shift -= 8) d += static_cast<char>(perMetre >> shift & 0xff);
  return d + '\x01';
}

std::uint32_t rgbAt(cairo_surface_t* s, int x, int y) {
  std::uint32_t pixel;
  std::memcpy(&pixel, cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s) + 4 * x, sizeof pixel);
  return pixel & 0xffffff;
}

struct Comparison {
  long differing = 0;
  long inked = 0;      // pixels not white
  long halfTones = 0;  // pixels neither white nor black: the edges are smoothed
};

// A decoded PNG beside the pixels of a surface, or of another decoded PNG.
std::uint32_t rgbAt(const ks::test::Raster& r, int x, int y) { return r.colourAt(x, y); }
int widthOf(cairo_surface_t* s) { return cairo_image_surface_get_width(s); }
int heightOf(cairo_surface_t* s) { return cairo_image_surface_get_height(s); }
int widthOf(const ks::test::Raster& r) { return r.width; }
int heightOf(const ks::test::Raster& r) { return r.height; }

template <class Other>
Comparison compare(const ks::test::Raster& a, const Other& b) {
  Comparison c;
  EXPECT_EQ(a.width, widthOf(b));
  EXPECT_EQ(a.height, heightOf(b));
  const int w = std::min(a.width, widthOf(b));
  const int h = std::min(a.height, heightOf(b));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::uint32_t p = a.colourAt(x, y);
      if (p != rgbAt(b, x, y)) ++c.differing;
      if (p != 0xffffff) ++c.inked;
      if (p != 0xffffff && p != 0) ++c.halfTones;
    }
  return c;
}

// Lines that use every byte of code page 437, box drawing and a double-width line, at
// the pitches of the drawing, on a page of 4 x 2 inches.
std::vector<PlacedLine> everyByte() {
  std::vector<PlacedLine> lines;
  for (int row = 0; row < 8; ++row) {
    std::string text;
    for (int b = row * 32; b < row * 32 + 32; ++b) text += static_cast<char>(b);
    lines.push_back({text, 9, 14.0 + 12 * row, 72.0 / (row % 2 ? 20 : 15)});
  }
  lines.push_back({"\xda\xc4\xc4\xc2\xc4\xc4\xbf \xb3Help\xb3", 9, 120, 72.0 * 7 / 120});
  lines.push_back({"Tabulo", 160, 134, 72.0 / 10, 2});
  return lines;
}
constexpr PageSize kSmallPage{288, 144};

TEST(PngPicture, TheGreyPageHasThePixelsOfTheSamePageDrawnInRgbThroughCairo) {
  constexpr int kDpi = 300;
  const std::string png = pagePictureBytes(everyByte(), kSmallPage, Format::Png, kDpi);
  EXPECT_EQ(depthAndColourType(png), std::make_pair(8, 0));
  const ks::test::Raster grey = ks::test::rasterOfPng(png);
  ASSERT_GT(grey.width, 0);

  // The page as an RGB surface painted white, the same lines drawn in black on it.
  Surface rgb(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1200, 600), cairo_surface_destroy);
  {
    Context cr(cairo_create(rgb.get()), cairo_destroy);
    cairo_set_source_rgb(cr.get(), 1, 1, 1);
    cairo_paint(cr.get());
    cairo_scale(cr.get(), kDpi / 72.0, kDpi / 72.0);
    setDrawingFont(cr.get());
    cairo_set_source_rgb(cr.get(), 0, 0, 0);
    for (const PlacedLine& line : everyByte()) drawPlacedLine(cr.get(), line);
    ASSERT_EQ(cairo_status(cr.get()), CAIRO_STATUS_SUCCESS);
  }
  cairo_surface_flush(rgb.get());

  const Comparison c = compare(grey, rgb.get());
  EXPECT_EQ(c.differing, 0);
  // Not a blank page compared with a blank one: text with smoothed edges.
  EXPECT_GT(c.inked, 20000);
  EXPECT_GT(c.halfTones, 5000);
}

// Lines of several widths with round ends and dashes, crossing each other and the text,
// and a half-transparent black fill over them.
void crossingLines(cairo_t* cr) {
  cairo_set_line_width(cr, 0.6);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  const double dots[] = {0, 2.5};
  cairo_set_dash(cr, dots, 2, 0);
  cairo_rectangle(cr, 5.5, 5.5, 100, 40);
  cairo_stroke(cr);
  cairo_set_dash(cr, nullptr, 0, 0);
  cairo_set_line_width(cr, 0.3);
  cairo_move_to(cr, 3, 3);
  cairo_line_to(cr, 110, 47);
  cairo_stroke(cr);
  drawPlacedLine(cr, {"Help \xdb\xb1 F1", 12, 30, 72.0 / 17});
  cairo_set_source_rgba(cr, 0, 0, 0, 0.4);
  cairo_rectangle(cr, 40, 10, 30, 30);
  cairo_fill(cr);
}

TEST(PngPicture, BlackInkInGreyAndInRgbDecodeToTheSamePixels) {
  for (int dpi : {50, 300}) {
    SCOPED_TRACE(dpi);
    const std::string grey = pictureBytes(Format::Png, 115, 50, dpi, "", crossingLines, Ink::Black);
    const std::string rgb = pictureBytes(Format::Png, 115, 50, dpi, "", crossingLines, Ink::Colour);
    EXPECT_EQ(depthAndColourType(grey), std::make_pair(8, 0));
    EXPECT_EQ(depthAndColourType(rgb), std::make_pair(8, 2));
    const ks::test::Raster a = ks::test::rasterOfPng(grey), b = ks::test::rasterOfPng(rgb);
    ASSERT_GT(a.width, 0);
    ASSERT_GT(b.width, 0);
    const Comparison c = compare(a, b);
    EXPECT_EQ(c.differing, 0);
    EXPECT_GT(c.halfTones, 0);
  }
}

TEST(PngPicture, AColourPictureKeepsItsColours) {
  const std::string png = pictureBytes(
      Format::Png, 72, 72, 100, "",
      [](cairo_t* cr) {
        cairo_set_source_rgb(cr, 1, 0, 0);
        cairo_rectangle(cr, 0, 0, 36, 72);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0, 0.5, 1);
        cairo_rectangle(cr, 36, 0, 18, 72);
        cairo_fill(cr);
      },
      Ink::Colour);
  EXPECT_EQ(depthAndColourType(png), std::make_pair(8, 2));
  const ks::test::Raster s = ks::test::rasterOfPng(png);
  ASSERT_GT(s.width, 0);
  EXPECT_EQ(s.colourAt(10, 50), 0xff0000u);
  EXPECT_EQ(s.colourAt(60, 50), 0x0080ffu);
  EXPECT_EQ(s.colourAt(90, 50), 0xffffffu);  // the paper
}

TEST(PngPicture, TheToolWritesBlackPagesGreyAndColouredOnesRgbWithTheirResolution) {
  ks::test::TempDir dir;
  dir.write("KEYS.TPL", ks::test::templateFileBytes(ks::test::sampleTemplate(0)));
  dir.write("TINTED.toml", "program = \"Tinted\"\n[F5]\nalone = \"Copy\"\nbackground = \"#e0f0ff\"\n");
  dir.write("PLAIN.toml", "program = \"Plain\"\n[F5]\nalone = \"Copy\"\n");
  struct Case {
    std::vector<std::string> args;
    int colourType;          // 0 grey, 2 RGB
    std::uint32_t perMetre;  // the dpi over 0.0254 m, rounded
  };
  const Case cases[] = {
      {{"--spacing=72", "KEYS.TPL"}, 0, 11811},             // 300 dpi by default
      {{"--spacing=48", "--dpi=50", "KEYS.TPL"}, 0, 1969},  // 1968.5
      {{"--spacing=48", "--dpi=600", "KEYS.TPL"}, 0, 23622},
      {{"--layout=top-row", "--dpi=72", "KEYS.TPL"}, 0, 2835},  // 2834.6
      {{"--layout=top-row", "--dpi=72", "--no-scale-bar", "KEYS.TPL"}, 0, 2835},
      {{"--layout=top-row", "--dpi=600", "KEYS.TPL"}, 0, 23622},
      {{"--layout=top-row", "PLAIN.toml"}, 0, 11811},
      {{"--layout=top-row", "--colour=modifiers", "KEYS.TPL"}, 2, 11811},
      {{"--layout=top-row", "--dpi=100", "TINTED.toml"}, 2, 3937},  // 3937.0
      {{"--layout=top-row", "KEYS.TPL", "PLAIN.toml"}, 0, 11811},   // a sheet of two
      {{"--layout=top-row", "KEYS.TPL", "TINTED.toml"}, 2, 11811},
  };
  // The first case through the built binary; the others are about the picture written and
  // are drawn by the same code in this process.
  ks::test::BinaryFirst run;
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    SCOPED_TRACE(args[0] + " " + args[1]);
    for (std::string& a : args)
      if (!a.starts_with("-")) a = (dir.path() / a).string();
    args.insert(args.begin(), {"-f", "png", "-o", (dir.path() / "out.png").string()});
    ks::test::ToolRun r = run(args, dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string png = dir.read("out.png");
    EXPECT_EQ(depthAndColourType(png), std::make_pair(8, c.colourType));
    EXPECT_EQ(physOf(png), physData(c.perMetre));
    std::vector<Chunk> chunks = chunksOf(png);
    ASSERT_FALSE(chunks.empty());
    EXPECT_EQ(chunks.back().type, "IEND");
    // cairo reads it back whole: every chunk's CRC is right.
    EXPECT_TRUE(ks::test::cairoReadsPng(png));
  }
}

TEST(PngWriter, RefusesASurfaceItCannotWrite) {
  struct Case {
    cairo_format_t format;
    int width, height;
    const char* message;
  };
  const Case cases[] = {
      {CAIRO_FORMAT_ARGB32, 10, 10, "cannot make the PNG (surface: not a grey or RGB picture)"},
      {CAIRO_FORMAT_A1, 10, 10, "cannot make the PNG (surface: not a grey or RGB picture)"},
      {CAIRO_FORMAT_A8, 0, 0, "cannot make the PNG (surface: no pixels)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    Surface s(cairo_image_surface_create(c.format, c.width, c.height), cairo_surface_destroy);
    try {
      pngBytes(s.get(), 300);
      ADD_FAILURE() << "no error";
    } catch (const Stop& e) {
      EXPECT_EQ(e.message, c.message);
      EXPECT_EQ(e.status, kExitBadFile);
    }
  }
}

class GlyphTable : public ::testing::Test {
 protected:
  void SetUp() override {
    setDrawingFont(cr.get());
    cairo_set_font_size(cr.get(), 10);
  }
  Surface surface{cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1), cairo_surface_destroy};
  Context cr{cairo_create(surface.get()), cairo_destroy};
};

TEST_F(GlyphTable, EveryByteItsGlyphAtItsOriginAndTheBlanksNone) {
  const Cp437Glyphs& table = cp437Glyphs(cairo_get_scaled_font(cr.get()));
  struct Case {
    int byte;
    const char* text;
  };
  const Case shown[] = {{1, "\u263a"},    {'A', "A"},       {0x1b, "\u2190"}, {0x82, "\u00e9"},
                        {0xc4, "\u2500"}, {0xdb, "\u2588"}, {0xfe, "\u25a0"}, {0xff, "\u00a0"}};
  for (const Case& c : shown) {
    SCOPED_TRACE(c.byte);
    const Cp437Glyph& g = table[static_cast<std::size_t>(c.byte)];
    EXPECT_EQ(g.text, c.text);
    ASSERT_EQ(g.glyphs.size(), 1u);
    EXPECT_EQ(g.glyphs[0].x, 0);
    EXPECT_NE(g.glyphs[0].index, 0u);  // the face has it: not the missing-glyph box
  }
  for (int blank : {0, int{' '}}) {
    EXPECT_EQ(table[static_cast<std::size_t>(blank)].text, "");
    EXPECT_TRUE(table[static_cast<std::size_t>(blank)].glyphs.empty());
  }
}

TEST_F(GlyphTable, MadeOncePerFontAndSize) {
  const Cp437Glyphs* first = &cp437Glyphs(cairo_get_scaled_font(cr.get()));
  EXPECT_EQ(&cp437Glyphs(cairo_get_scaled_font(cr.get())), first);
  cairo_set_font_size(cr.get(), 12);
  EXPECT_NE(&cp437Glyphs(cairo_get_scaled_font(cr.get())), first);
}

}  // namespace
}  // namespace ks::tool
