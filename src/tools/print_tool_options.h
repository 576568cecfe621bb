#pragma once
// The command line of keystrip-print: GNU-style options, read into one plain struct.
#include <optional>
#include <string>
#include <vector>

namespace ks::tool {

enum class Format { Stream, Text, Pdf, Svg, Png };
enum class Paper { A4, Letter };
// The program's own drawing, or the strip for keyboards with F1 to F12 in one row.
enum class Layout { Classic, TopRow };

// The PNG's resolution: what is asked for must lie within these.
inline constexpr int kMinDpi = 50;
inline constexpr int kMaxDpi = 600;  // an A4 page at 600 dpi is about 140 MB of pixels
inline constexpr int kDefaultDpi = 300;

struct PrintOptions {
  Format format = Format::Stream;
  std::string output;             // empty or "-": standard output
  std::string setup;              // empty: SETUP.PRT of the current directory
  std::optional<Paper> paper;     // only for the PDF; A4 when not given
  std::optional<int> spacing;     // 48 or 72, only for the PDF; else from SETUP.PRT
  Layout layout = Layout::Classic;
  std::optional<double> keyPitchMm;  // only for the top-row strip; else the keyboard's
  std::optional<double> groupGapMm;  // only for the top-row strip; else the keyboard's
  std::optional<int> dpi;         // only for the PNG; kDefaultDpi when not given
  std::string templateFile;       // "-": standard input
  bool help = false;
  bool version = false;
};

struct ParsedCommandLine {
  PrintOptions options;
  std::string error;  // a usage error, worded for "keystrip-print: <error>"; empty when fine
};

// Reads the arguments after the program name. Options may come before or after the
// template file; "--" ends the options; long options may be shortened while they stay
// unambiguous and take their value as "--name=VALUE" or "--name VALUE".
ParsedCommandLine parseCommandLine(const std::vector<std::string>& args);

std::string helpText();
std::string versionText();

}  // namespace ks::tool
