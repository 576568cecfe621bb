#include "keystrip_print/output_name.h"

#include <cctype>
#include <filesystem>

namespace ks::tool {

namespace {

struct Extension {
  std::string_view name;  // lower case, with its dot
  Format format;
};

constexpr Extension kExtensions[] = {
    {".pdf", Format::Pdf}, {".svg", Format::Svg}, {".png", Format::Png},
    {".txt", Format::Preview}, {".toml", Format::Toml}, {".tpl", Format::Tpl},
};

bool sameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace

std::optional<Format> formatOfOutputName(std::string_view name) {
  const std::string extension = std::filesystem::path(name).extension().string();
  for (const Extension& e : kExtensions)
    if (sameLetters(extension, e.name)) return e.format;
  return std::nullopt;
}

std::string settleFormat(PrintOptions& o, bool outputIsTerminal) {
  const bool toStdout = o.output.empty() || o.output == "-";
  const std::optional<Format> named = toStdout ? std::nullopt : formatOfOutputName(o.output);
  if (o.formatGiven) {
    if (named && *named != o.format)
      return "--format " + std::string(formatName(o.format)) + " contradicts the output name '" + o.output +
             "' (a " + std::string(formatName(*named)) + " file; choose one of them)";
    return "";
  }
  if (named) o.format = *named;
  else if (toStdout && outputIsTerminal) o.format = Format::Preview;
  return "";
}

}  // namespace ks::tool
