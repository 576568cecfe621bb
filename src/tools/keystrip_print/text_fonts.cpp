#include "keystrip_print/text_fonts.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cstdio>

#include "core/utf8.h"

namespace ks::tool {

void releaseFonts() {
  cairo_debug_reset_static_data();
  // Pango and cairo ask fontconfig for every face: what it keeps is let go last.
  FcFini();
}

std::string characterName(char32_t c) {
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
  std::string name = "'";  // appended: GCC 12 warns wrongly about "'" + a temporary
  name += utf8OfCharacter(c);
  name += "' (";
  name += code;
  return name + ")";
}

}  // namespace ks::tool
