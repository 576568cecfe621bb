#pragma once
// keystrip-print from its arguments to its exit status: reads the template data file (and
// the printer settings when they are needed), renders the template with the program's own
// rendering, and writes the stream, the text preview or the PDF.
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "keystrip_print/options.h"
#include "keystrip_print/system_paper.h"

namespace ks::tool {

inline constexpr int kExitOk = 0;
inline constexpr int kExitBadFile = 1;
inline constexpr int kExitUsage = 2;

struct ToolStreams {
  std::ostream& out;
  std::ostream& err;
  std::istream& in;             // the template when its file is "-"
  bool outIsTerminal = false;   // a PDF is never written to a terminal
};

// The options with the paper and the printable area settled: for pages, the paper asked
// for, else the destination's (when printing), else the system's; the destination's
// margins, --margin, or 5 mm. A system paper setting that names no known paper is said on
// `io.err`.
PrintOptions withPaperSettled(const PrintOptions& opt, const std::optional<Destination>& destination,
                              const ToolStreams& io);

// Relative file names are taken from the current directory.
int runPrintTool(const std::vector<std::string>& args, ToolStreams io);

// Writes a file in place of `path` only once it is complete: the bytes go to a new file
// beside it, which is renamed over `path`; on a failure the new file is removed and `path`
// stays as it was. A path that names a device or a pipe is written directly. Returns the
// host's error number of the failure, or 0.
int replaceFile(const std::string& path, std::string_view bytes);

}  // namespace ks::tool
