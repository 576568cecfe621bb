#pragma once
// The host's files standing in for the PC's drives and printer ports.
//  - A drive letter (A to Z, either case) stands for the directory the program started in;
//    the path below it uses "\" ("/" is accepted too). A bare name is looked up there too.
//  - Reading finds a file whose name differs only in letter case when the exact one is
//    missing, as a DOS user expects; writing goes to the file a read would find.
//  - LPT1..LPT4 go where printer_ports.h says: a device or file, a command that receives
//    the printer stream or the template's data file, or keystrip-print's emulator into a
//    new numbered PDF.
//  - SETUP.PRT and SETUP.MON are found in the places settings_places.h names.
//  - Only regular files are read or replaced. A FIFO, a socket or a device is refused as a
//    template or settings file (error 75, as a directory is); a printed template is written
//    into one as it is. A symbolic link is followed through to the file it names.
//  - A port, a disk print file that is a FIFO or a spool command that takes no byte for
//    the printer time limit is a fault, and so is a spool command that does not end within
//    it after its last byte (the time limit is the POSIX file layer's); the first end signal (SIGTERM, SIGHUP, ...)
//    cuts any of these waits short with an EndProgram.
// Every failure is raised as a DeviceError in the PC numbering. A port or FIFO whose reader
// has gone gives an error to raise, not a SIGPIPE: the program ignores that signal at start.
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/end_of_run.h"
#include "platform/file_replacement.h"
#include "platform/print_time_limit.h"
#include "platform/settings_places.h"

namespace ks {

// Where the printed template goes: a disk file, a printer device or a spool command.
class OutputChannel {
 public:
  virtual ~OutputChannel() = default;
  virtual void write(std::string_view bytes) = 0;  // throws DeviceError
  virtual void close() = 0;                        // throws DeviceError; safe to call twice
  // True for a port that takes the template's data file (the bytes a store writes) in
  // place of the printer stream.
  virtual bool takesTemplateFile() const { return false; }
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
  // Opens a disk file for the printed template: a new file put in place of the old one
  // when the channel is closed, as replace does, so a print that fails part way leaves the
  // old file whole (a FIFO or a device is written into as it is).
  virtual std::unique_ptr<OutputChannel> openDiskOutput(std::string_view fullName) = 0;
  // Opens printer port 1 to 4.
  virtual std::unique_ptr<OutputChannel> openPrinterPort(int port) = 0;
  // A settings file (SETUP.PRT, SETUP.MON) by its name: read from the first of its places
  // that has it, and saved back where it came from.
  virtual std::string readSetting(std::string_view name, std::size_t limit) { return read(name, limit); }
  virtual void replaceSetting(std::string_view name, std::string_view bytes) { replace(name, bytes); }
  // Whether the program's manual page is installed where it runs, so that the title can
  // point at it.
  virtual bool manualPageInstalled() const { return false; }
};

// What the host files find beyond the start directory: the printer emulator and the
// settings' other places. Empty: none (every port is its device or variable, and the
// settings are read from the start directory alone).
struct HostPlaces {
  std::string emulator;  // keystrip-print
  SettingsPlaces settings;
  // Whether a port with neither device nor variable asks keystrip-print for the system's
  // default printer, and prints there when there is one. The program's own places do.
  bool askDefaultPrinter = false;
  bool manualPage = false;  // keystrip(1) is installed beside the program: man keystrip finds it
};
// Whether keystrip's manual page is installed under the prefix of a program in
// `programDir`: <bin>/../share/man/man1/keystrip.1, plain or compressed.
bool manualPageBeside(const std::string& programDir);
// The places of this program, from its own binary's folder, PATH and `env`.
HostPlaces placesOfThisProgram(const std::function<const char*(const char*)>& env);

class HostFiles : public Files {
 public:
  // `startDir` is the directory the drive letters stand for; `env` looks up environment
  // variables (for the printer ports, and the print time limit, which takes the place of
  // `printerTimeLimit` when it is set: see platform/print_time_limit.h).
  HostFiles(std::string startDir, std::function<const char*(const char*)> env,
            std::chrono::milliseconds printerTimeLimit = posix::kPrintTimeLimit, HostPlaces places = {});

  std::string read(std::string_view fullName, std::size_t limit) override;
  void replace(std::string_view fullName, std::string_view bytes) override;
  std::unique_ptr<OutputChannel> openDiskOutput(std::string_view fullName) override;
  std::unique_ptr<OutputChannel> openPrinterPort(int port) override;
  std::string readSetting(std::string_view name, std::size_t limit) override;
  void replaceSetting(std::string_view name, std::string_view bytes) override;
  bool manualPageInstalled() const override { return places_.manualPage; }

  // The PDFs the printer emulator has written in this run and the jobs printed on the
  // print service's printers, oldest first: "LPTn" and the file's path (absolute when the
  // start directory can be named), or the printer and the job's number.
  struct EmulatedPrint {
    std::string port;
    std::string path;     // empty for a job
    std::string printer;  // the printer of a job, as keystrip-print named it
    long job = 0;
  };
  const std::vector<EmulatedPrint>& emulatedPrints() const { return prints_; }

  // The host path a full file name stands for. Throws DeviceError 64 (bad file name)
  // for a drive part that is not a letter, an empty file name, a byte 0 in the name, or a
  // path longer than the host takes.
  std::string hostPath(std::string_view fullName) const;
  const std::string& startDir() const { return startDir_; }
  // What the program tells at its end, once the terminal is back: for each port whose
  // spool command failed, the last lines it wrote to its standard error.
  EndOfRunReport& endOfRun() { return endOfRun_; }

 private:
  std::chrono::milliseconds printTimeLimit() const;
  // Whether keystrip-print says the system has a default printer, within the time limit:
  // asked at the first print that needs it, and again after a print on it failed.
  bool hasDefaultPrinter();
  // Tells at the end of a file written but not confirmed on the disk, or of an unfinished
  // new file that its clean-up could not remove.
  void tellReplaced(const std::string& path, const posix::Replaced& r);
  // Tells at the end why the settings file `name` at `path` could not be read (`e`).
  void tellUnreadSetting(std::string_view name, const std::string& path, int e);
  // The path as it can be found from any folder.
  std::string namedFromAnywhere(const std::string& path) const;

  std::string startDir_;
  std::function<const char*(const char*)> env_;
  std::chrono::milliseconds printerTimeLimit_;
  HostPlaces places_;
  std::vector<EmulatedPrint> prints_;
  std::optional<bool> defaultPrinter_;  // what keystrip-print said, while it holds
  // Where a save of each settings file read from a place other than the start directory
  // goes (SETUP.PRT -> its full path).
  std::vector<std::pair<std::string, std::string>> settingSaves_;
  EndOfRunReport endOfRun_;
};

// The PC error number for a host errno on a disk file.
int diskErrorNumber(int errnoValue);

}  // namespace ks
