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
#include "keystrip_print/print_service.h"
#include "keystrip_print/result.h"
#include "keystrip_print/system_paper.h"

namespace ks::tool {

struct ToolStreams {
  std::ostream& out;
  std::ostream& err;
  std::istream& in;            // the template when its file is "-"
  bool outIsTerminal = false;  // a PDF is never written to a terminal
};

// The options with the paper and the printable area settled: for pages, the paper asked
// for (while printing, the printer's sheet), else the system's; the printer's margins for
// that sheet (o.printerSheet and o.printerSheets) and --margin, or 5 mm. A system paper
// setting that names no known paper is said on `err`.
PrintOptions withPaperSettled(const PrintOptions& opt, std::ostream& err);

// A printer's sheet and every sheet it has, as the choice of the paper takes them.
Destination destinationOf(const PrinterMedia& sheet, const std::vector<PrinterMedia>& sheets);

// Relative file names are taken from the current directory.
int runPrintTool(const std::vector<std::string>& args, ToolStreams io);

}  // namespace ks::tool
