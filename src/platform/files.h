#pragma once
// The host's files standing in for the PC's drives and printer ports.
//  - A drive letter (A to Z, either case) stands for the directory the program started in;
//    the path below it uses "\" ("/" is accepted too). A bare name is looked up there too.
//  - Reading finds a file whose name differs only in letter case when the exact one is
//    missing, as a DOS user expects; writing goes to the file a read would find.
//  - LPT1..LPT4 are /dev/lp0../dev/lp3 unless KEYSTRIP_LPT1..KEYSTRIP_LPT4 names another
//    device or file, or a command after a leading "|" that receives the bytes.
//  - Only regular files are read or replaced. A FIFO, a socket or a device is refused as a
//    template or settings file (error 75, as a directory is); a printed template is written
//    into one as it is. A symbolic link is followed through to the file it names.
//  - A port, a disk print file that is a FIFO or a spool command that takes no byte for
//    the printer time limit is a fault, and so is a spool command that does not end within
//    it after its last byte (the time limit is the POSIX file layer's); the first end signal (SIGTERM, SIGHUP, ...) cuts any of these
//    waits short with an EndProgram.
// Every failure is raised as a DeviceError in the PC numbering. A port or FIFO whose reader
// has gone gives an error to raise, not a SIGPIPE: the program ignores that signal at start.
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/posix_file.h"

namespace ks {

// Where the printed template goes: a disk file, a printer device or a spool command.
class OutputChannel {
 public:
  virtual ~OutputChannel() = default;
  virtual void write(std::string_view bytes) = 0;  // throws DeviceError
  virtual void close() = 0;                        // throws DeviceError; safe to call twice
};

class Files {
 public:
  virtual ~Files() = default;
  // Reads at most `limit` bytes of the file (a larger file is cut there).
  virtual std::string read(std::string_view fullName, std::size_t limit) = 0;
  // Writes a new file beside the old one and renames it over the old one only when it is
  // complete, so a failure part way leaves the old file whole. The new file keeps the old
  // one's permissions; an old file that may not be written is refused as a write to it
  // would be; a symbolic link is followed and stays.
  virtual void replace(std::string_view fullName, std::string_view bytes) = 0;
  // Creates or empties a disk file for the printed template (a FIFO or a device is
  // written into as it is).
  virtual std::unique_ptr<OutputChannel> openDiskOutput(std::string_view fullName) = 0;
  // Opens printer port 1 to 4.
  virtual std::unique_ptr<OutputChannel> openPrinterPort(int port) = 0;
};

class HostFiles : public Files {
 public:
  // `startDir` is the directory the drive letters stand for; `env` looks up environment
  // variables (for the printer ports, and KEYSTRIP_PRINT_TIMEOUT: a whole number of seconds
  // from 1 to 3600 that takes the place of `printerTimeLimit`).
  HostFiles(std::string startDir, std::function<const char*(const char*)> env,
            std::chrono::milliseconds printerTimeLimit = posix::kPrintTimeLimit);

  std::string read(std::string_view fullName, std::size_t limit) override;
  void replace(std::string_view fullName, std::string_view bytes) override;
  std::unique_ptr<OutputChannel> openDiskOutput(std::string_view fullName) override;
  std::unique_ptr<OutputChannel> openPrinterPort(int port) override;

  // The host path a full file name stands for. Throws DeviceError 64 (bad file name)
  // for a drive part that is not a letter, an empty file name, a byte 0 in the name, or a
  // path longer than the host takes.
  std::string hostPath(std::string_view fullName) const;
  const std::string& startDir() const { return startDir_; }

 private:
  std::chrono::milliseconds printTimeLimit() const;

  std::string startDir_;
  std::function<const char*(const char*)> env_;
  std::chrono::milliseconds printerTimeLimit_;
};

// The PC error number for a host errno on a disk file.
int diskErrorNumber(int errnoValue);

}  // namespace ks
