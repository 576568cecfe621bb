#pragma once
// keystrip-print from its arguments to its exit status: reads the template data file (and
// the printer settings when they are needed), renders the template with the program's own
// rendering, and writes the stream, the text preview or the PDF.
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "keystrip_print/result.h"

namespace ks::tool {

struct ToolStreams {
  std::ostream& out;
  std::ostream& err;
  std::istream& in;            // the template when its file is "-"
  bool outIsTerminal = false;  // a PDF is never written to a terminal
};

// Relative file names are taken from the current directory.
int runPrintTool(const std::vector<std::string>& args, ToolStreams io);

}  // namespace ks::tool
