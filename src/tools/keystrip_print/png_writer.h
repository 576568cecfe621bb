#pragma once
// A cairo image surface written as a PNG through libpng, with its resolution, so that other
// programs print it at true size.
#include <cairo.h>

#include <string>

namespace ks::tool {

// The PNG of a finished drawing on `image`, which records `dpi` dots per inch (a pHYs
// chunk in dots per metre). A CAIRO_FORMAT_A8 surface holds the ink's coverage on white
// paper and becomes an 8-bit grey PNG (coverage 0 white, 255 black); a CAIRO_FORMAT_RGB24
// surface becomes an 8-bit RGB PNG. Throws a Stop "cannot make the PNG (...)"
// when libpng fails or the surface is of another format.
std::string pngBytes(cairo_surface_t* image, int dpi);

}  // namespace ks::tool
