#include "keystrip_print/output_name.h"

#include <vector>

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
  if (named) {
    o.format = *named;
  } else if (outputIsTerminal) {
    o.format = Format::Preview;
  } else if (!toStdout && (o.layout == Layout::TopRow || o.input == Input::Stream)) {
    // Any other name gets the printer's bytes, which only the classic drawing of a template
    // has: say which names the chosen output takes.
    const bool stream = o.input == Input::Stream;
    std::vector<std::string_view> names;
    for (const Extension& e : kExtensions)
      if (e.format == Format::Pdf || e.format == Format::Preview ||
          (!stream && (e.format == Format::Svg || e.format == Format::Png)))
        names.push_back(e.name);
    std::string list;
    for (std::size_t i = 0; i < names.size(); ++i)
      list += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + std::string(names[i]);
    return "the output name '" + shownName(o.output) + "' has no extension " +
           (stream ? "for a printer stream's pages" : "for the top-row strip") + ": " + list + " (or choose --format)";
  }
  return "";
}

}  // namespace ks::tool
