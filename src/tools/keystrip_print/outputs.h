#pragma once
// Where keystrip-print's output goes: standard output, or a file replaced only once the
// output is whole, or a device or a pipe written within the print time limit.
#include <ostream>
#include <string>
#include <string_view>

#include "keystrip_print/options.h"
#include "keystrip_print/result.h"
#include "keystrip_print/run.h"
#include "platform/file_replacement.h"

namespace ks::tool {

// Writes `bytes` to `out`; a failure (a full disk, a closed descriptor) stops the run with
// the reason the system gave.
Result<Done> writeStandardOutput(std::ostream& out, std::string_view bytes);

// Writes the output bytes where the options say: standard output or the output file. A file
// written whose place the system could not confirm on the disk, or a new file a failed
// write could not remove, is told on `io.err` (the first is no failure).
Result<Done> writeOutput(const ToolStreams& io, const PrintOptions& opt, const std::string& bytes);

// Writes what a step made, or passes on its stop.
Result<Done> writeOutput(const ToolStreams& io, const PrintOptions& opt, const Result<std::string>& made);

// Writes a file in place of `path` only once it is complete: the bytes go to a new file
// beside it, which is renamed over `path`; on a failure the new file is removed and `path`
// stays as it was. A path that names a device or a pipe is written directly. Returns the
// host's error number of the failure, or 0.
int writeOutputFile(const std::string& path, std::string_view bytes);
// The same, telling a failure after the rename and what a failed clean-up left.
posix::Replaced replaceOutputFile(const std::string& path, std::string_view bytes);

// Whether the output named `path` is a terminal, as the opened output says (isatty),
// whatever its name: /dev/tty, /dev/stdout on a terminal, a terminal's own device. Only a
// character device is opened to ask; a FIFO, whose open has effects of its own, never is.
bool namesTerminal(const std::string& path);

// The bytes `make` makes (a string, or a Result of one); a drawing that fails on the way
// stops the run with what failed.
template <typename Make>
Result<std::string> drawn(Make make) {
  try {
    return make();
  } catch (const Stop& stop) {
    return stop;
  }
}

}  // namespace ks::tool
