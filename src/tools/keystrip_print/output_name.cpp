#include "keystrip_print/output_name.h"

#include "core/text.h"

#include "core/shown_name.h"

namespace ks::tool {

namespace {

struct Extension {
  std::string_view name;  // lower case, with its dot
  Format format;
};

constexpr Extension kExtensions[] = {
    {".pdf", Format::Pdf},     {".svg", Format::Svg},   {".png", Format::Png},
    {".txt", Format::Preview}, {".toml", Format::Toml}, {".tpl", Format::Tpl},
};

}  // namespace

std::optional<Format> formatOfOutputName(std::string_view name) {
  for (const Extension& e : kExtensions)
    if (hasExtension(name, e.name)) return e.format;
  return std::nullopt;
}

std::string settleFormat(PrintOptions& o, bool outputIsTerminal) {
  const bool toStdout = o.output.empty() || o.output == "-";
  const std::optional<Format> named = toStdout ? std::nullopt : formatOfOutputName(o.output);
  if (o.formatGiven) {
    if (named && *named != o.format)
      return "--format " + std::string(formatName(o.format)) + " contradicts the output name '" + shownName(o.output) +
             "' (a " + std::string(formatName(*named)) + " file; choose one of them)";
    return "";
  }
  if (named)
    o.format = *named;
  else if (outputIsTerminal)
    o.format = Format::Preview;
  return "";
}

}  // namespace ks::tool
