#pragma once
// Where keystrip-print's output goes: standard output, or a file replaced only once the
// output is whole, or a device or a pipe written within the print time limit.
#include <ostream>
#include <string>
#include <string_view>

#include "keystrip_print/options.h"
#include "keystrip_print/result.h"

namespace ks::tool {

// Writes `bytes` to `out`; a failure (a full disk, a closed descriptor) stops the run with
// the reason the system gave.
Result<Done> writeStandardOutput(std::ostream& out, std::string_view bytes);

// Writes the output bytes where the options say: standard output or the output file.
Result<Done> writeOutput(std::ostream& out, const PrintOptions& opt, const std::string& bytes);

// Writes what a step made, or passes on its stop.
Result<Done> writeOutput(std::ostream& out, const PrintOptions& opt, const Result<std::string>& made);

// Writes a file in place of `path` only once it is complete: the bytes go to a new file
// beside it, which is renamed over `path`; on a failure the new file is removed and `path`
// stays as it was. A path that names a device or a pipe is written directly. Returns the
// host's error number of the failure, or 0.
int writeOutputFile(const std::string& path, std::string_view bytes);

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
