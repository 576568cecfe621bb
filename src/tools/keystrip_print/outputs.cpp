#include "keystrip_print/outputs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "core/shown_name.h"
#include "keystrip_print/inputs.h"
#include "platform/bounded_io.h"
#include "platform/file_replacement.h"
#include "platform/print_time_limit.h"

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

Result<Done> writeOutput(const ToolStreams& io, const PrintOptions& opt, const std::string& bytes) {
  if (opt.output.empty() || opt.output == "-") return writeStandardOutput(io.out, bytes);
  const posix::Replaced r = replaceOutputFile(opt.output, bytes);
  if (!r.stray.path.empty())
    io.err << "keystrip-print: the unfinished new file " << shownName(r.stray.path)
           << " is left: " << std::strerror(r.stray.error) << "\n";
  if (r.inPlace) {
    // The output is in place, whole: what the system could not confirm is said, and the
    // run has done what it was asked.
    if (r.error != 0)
      io.err << "keystrip-print: " << shownName(opt.output)
             << " is written, but the system could not confirm that it is on the disk: " << std::strerror(r.error)
             << "\n";
    return Done{};
  }
  if (const int e = r.error) {
    // A FIFO or a device that took nothing within the time limit: not the host's "timed out".
    if (e == posix::kStalled) {
      const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(printTimeLimit()).count();
      return fileStop(opt.output, "nothing took the output for " + std::to_string(seconds) +
                                      (seconds == 1 ? " second" : " seconds") + " (" + posix::kPrintTimeoutVariable +
                                      ")");
    }
    return fileStop(opt.output, std::strerror(e));
  }
  return Done{};
}

Result<Done> writeOutput(const ToolStreams& io, const PrintOptions& opt, const Result<std::string>& made) {
  if (!made) return made.stop();
  return writeOutput(io, opt, *made);
}

int writeOutputFile(const std::string& path, std::string_view bytes) { return replaceOutputFile(path, bytes).error; }

bool namesTerminal(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISCHR(st.st_mode)) return false;
  const posix::UniqueFd fd = posix::openFile(path, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  return fd && ::isatty(fd.get()) == 1;
}

posix::Replaced replaceOutputFile(const std::string& path, std::string_view bytes) {
  // A regular file is replaced whole, and refused as the program's own stores refuse it
  // when it may not be written; a device or a pipe (/dev/stdout, a printer) has nothing to
  // rename over and is written into as it is, within the time limit.
  posix::ReplaceOptions options;
  options.nonRegular = posix::NonRegular::WriteInto;
  options.newFileMode = 0666;
  options.patience.limit = printTimeLimit();
  return posix::replaceWholeFileTelling(path, bytes, options);
}

}  // namespace ks::tool
