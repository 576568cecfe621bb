#pragma once
// Owners of cairo's objects: each lets its object go when it goes, on every path out.
#include <cairo.h>

#include <memory>

namespace ks::tool {

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using Context = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;
using FontFace = std::unique_ptr<cairo_font_face_t, decltype(&cairo_font_face_destroy)>;
using FontOptions = std::unique_ptr<cairo_font_options_t, decltype(&cairo_font_options_destroy)>;

inline Surface surfaceOwning(cairo_surface_t* s) { return {s, cairo_surface_destroy}; }
inline Context contextOwning(cairo_t* cr) { return {cr, cairo_destroy}; }
inline FontFace fontFaceOwning(cairo_font_face_t* f) { return {f, cairo_font_face_destroy}; }

// A context on a 1 x 1 picture, for measuring text.
struct Scratch {
  Surface surface = surfaceOwning(cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1));
  Context cr = contextOwning(cairo_create(surface.get()));
};

}  // namespace ks::tool
