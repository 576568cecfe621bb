#include "keystrip_print/outputs.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "platform/bounded_io.h"
#include "platform/file_replacement.h"
#include "platform/print_time_limit.h"
#include "keystrip_print/inputs.h"

namespace ks::tool {

namespace {

// How long a FIFO or a device given as the output may take no byte at all.
std::chrono::milliseconds printTimeLimit() {
  // A value that is no setting was refused before any output was made.
  return posix::printTimeLimitOf(std::getenv).value_or(posix::kPrintTimeLimit);
}

}  // namespace

Result<Done> writeStandardOutput(std::ostream& out, std::string_view bytes) {
  errno = 0;
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (out.flush()) return Done{};
  const int e = errno;
  return Stop{"write error" + (e != 0 ? std::string(": ") + std::strerror(e) : std::string()), kExitBadFile};
}

Result<Done> writeOutput(std::ostream& out, const PrintOptions& opt, const std::string& bytes) {
  if (opt.output.empty() || opt.output == "-") return writeStandardOutput(out, bytes);
  if (int e = writeOutputFile(opt.output, bytes)) {
    // A FIFO or a device that took nothing within the time limit: not the host's "timed out".
    if (e == posix::kStalled) {
      const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(printTimeLimit()).count();
      return fileStop(opt.output, "nothing took the output for " + std::to_string(seconds) +
                                      (seconds == 1 ? " second" : " seconds") + " (" +
                                      posix::kPrintTimeoutVariable + ")");
    }
    return fileStop(opt.output, std::strerror(e));
  }
  return Done{};
}

Result<Done> writeOutput(std::ostream& out, const PrintOptions& opt, const Result<std::string>& made) {
  if (!made) return made.stop();
  return writeOutput(out, opt, *made);
}

int writeOutputFile(const std::string& path, std::string_view bytes) {
  // A regular file is replaced whole, and refused as the program's own stores refuse it
  // when it may not be written; a device or a pipe (/dev/stdout, a printer) has nothing to
  // rename over and is written into as it is, within the time limit.
  posix::ReplaceOptions options;
  options.nonRegular = posix::NonRegular::WriteInto;
  options.newFileMode = 0666;
  options.patience.limit = printTimeLimit();
  return posix::replaceWholeFile(path, bytes, options);
}

}  // namespace ks::tool
