#include "platform/files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/bounded_io.h"
#include "platform/end_signal.h"
#include "platform/file_replacement.h"
#include "platform/flow.h"
#include "platform/new_file.h"
#include "platform/paths.h"
#include "platform/printer_ports.h"
#include "platform/spool_command.h"

namespace ks {

int diskErrorNumber(int e) {
  switch (e) {
    case ENOENT:
      return err::FileNotFound;
    case ENOTDIR:
      return err::PathNotFound;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return err::DiskFull;
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ:
      return err::BadFileName;
    case EMFILE:
    case ENFILE:
      return err::TooManyFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
      return err::PermissionDenied;
    case ENOMEDIUM:
    case ENXIO:
    case ENODEV:
      return err::DiskNotReady;
    case EIO:
      return err::DiskMediaError;
    default:
      return err::PathFileAccess;
  }
}

namespace {

[[noreturn]] void diskFailure(int e, std::string_view fullName) {
  throw DeviceError{diskErrorNumber(e), std::string(fullName)};
}

// Path not found is told from file not found by whether the directory exists.
[[noreturn]] void openFailure(int e, const std::string& path, std::string_view fullName) {
  if (e == ENOENT) {
    struct stat st {};
    if (::stat(posix::parentFolder(path).c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
      throw DeviceError{err::PathNotFound, std::string(fullName)};
  }
  diskFailure(e, fullName);
}

// The system's reason for a failure, in the words of the end-of-run report.
std::string reasonOf(int e) {
  if (e == posix::kNotRegularFile) return "not a regular file (a FIFO, a socket or a device)";
  return std::strerror(e);
}

// Replaces a template or settings file by a complete new one (a new file 0644 before the
// umask); a name that is no regular file is refused.
posix::Replaced replaceRegularFile(const std::string& path, std::string_view bytes) {
  posix::ReplaceOptions options;
  options.nonRegular = posix::NonRegular::Refuse;
  options.newFileMode = 0644;
  return posix::replaceWholeFileTelling(path, bytes, options);
}

// The bounds of a print's blocking steps: the time limit, and the first end signal.
posix::Patience printPatience(std::chrono::milliseconds limit) {
  return {limit, [] { return pendingEndSignal() != 0; }, {}};
}

// A wait that the end signal cut short ends the program (its terminal is put back by
// main); the signal is the one that came.
[[noreturn]] void endOnSignal() {
  const int sig = pendingEndSignal();
  throw EndProgram{exitStatusAfterSignal(sig ? sig : SIGTERM), false};
}

// A printer port that failed: out of paper when it said its medium is full.
[[noreturn]] void portFailure(int e, const std::string& device) {
  throw DeviceError{e == ENOSPC ? err::OutOfPaper : err::DeviceFault, device};
}

// A printer port or a disk print file: a device, a FIFO or a file.
class FdChannel : public OutputChannel {
 public:
  FdChannel(posix::UniqueFd fd, std::string device, bool isPort, std::chrono::milliseconds limit)
      : fd_(std::move(fd)), device_(std::move(device)), port_(isPort), limit_(limit) {}
  void write(std::string_view bytes) override {
    if (!fd_) return;
    if (int e = posix::writeAll(fd_.get(), bytes, printPatience(limit_))) {
      // Bytes that will not go now are not sent later either: a terminal as the port
      // drops them, so that closing it does not wait for them.
      if (::isatty(fd_.get())) ::tcflush(fd_.get(), TCOFLUSH);
      fail(e);
    }
  }
  void close() override {
    if (int e = fd_.close()) fail(e);
  }

 private:
  [[noreturn]] void fail(int e) {
    if (e == posix::kStopped) endOnSignal();
    if (port_) portFailure(e, device_);
    // A disk print file that is a FIFO nobody reads is a drive that is not ready.
    if (e == posix::kStalled) throw DeviceError{err::DiskNotReady, device_};
    diskFailure(e, device_);
  }
  posix::UniqueFd fd_;
  std::string device_;
  bool port_;
  std::chrono::milliseconds limit_;
};

// A disk print file that is a regular file: written as a new file beside the old one, put in
// its place when the print closes it. A print that fails part way leaves the old file as it
// was; one closed with nothing written (declined at the elite question) leaves it empty.
class NewFileChannel : public OutputChannel {
 public:
  using Tell = std::function<void(const posix::Replaced&)>;
  NewFileChannel(std::string fullName, Tell tell) : fullName_(std::move(fullName)), tell_(std::move(tell)) {}
  int begin(const std::string& path) { return file_.begin(path, 0644); }
  const posix::StrayFile& stray() const { return file_.stray(); }
  void write(std::string_view bytes) override {
    if (!file_.pending()) return;
    if (int e = file_.write(bytes)) {
      tell_({e, false, file_.stray()});
      diskFailure(e, fullName_);
    }
  }
  void close() override {
    if (!file_.pending()) return;
    const posix::Replaced r = file_.commit();
    tell_(r);
    // A failure once the new file is in place is told at the end; the print is done.
    if (r.error != 0 && !r.inPlace) diskFailure(r.error, fullName_);
  }

 private:
  posix::Replacement file_;
  std::string fullName_;
  Tell tell_;
};

// A spool command that receives the bytes on its standard input. When it fails, what it
// wrote to its standard error goes into the end-of-run report under the port's name, as
// its standard error is not the terminal's while the full screen is shown.
class CommandChannel : public OutputChannel {
 public:
  CommandChannel(std::string device, std::chrono::milliseconds limit, EndOfRunReport& report,
                 bool takesTemplate = false)
      : device_(std::move(device)), limit_(limit), report_(report), takesTemplate_(takesTemplate) {}
  // Never throws. The command is waited for (within the time limit) unless an end signal
  // is pending: then it is ended at once.
  ~CommandChannel() override {
    if (command_.running() && pendingEndSignal() == 0) (void)command_.finish(printPatience(limit_));
    command_.terminate();
  }
  void start(const std::string& command, const posix::CommandSetup& setup = {}) {
    if (int e = command_.start(command, posix::SpoolCommand::EndWatch::ProcessFd, setup)) {
      tell(std::string("could not be started: ") + std::strerror(e));
      throw DeviceError{err::DeviceFault, device_};
    }
  }
  void write(std::string_view bytes) override {
    if (!command_.running()) return;
    if (int e = command_.write(bytes, printPatience(limit_))) {
      command_.terminate();
      if (e == posix::kStopped) endOnSignal();
      tell(e == posix::kStalled ? "took nothing for " + seconds()
           : e == EPIPE         ? "stopped reading"
                                : std::string("could not be given the bytes: ") + std::strerror(e));
      throw DeviceError{err::DeviceFault, device_};
    }
  }
  void close() override {
    if (!command_.running()) return;
    int e = command_.finish(printPatience(limit_));
    if (e == posix::kStopped) endOnSignal();
    if (e == 0) return;
    tell(e == posix::kStalled ? "had not ended " + seconds() + " after its last byte"
                              : "ended with an error or before it had read everything");
    throw DeviceError{err::DeviceFault, device_};
  }
  bool takesTemplateFile() const override { return takesTemplate_; }
  // The last lines the command wrote to its standard error.
  std::vector<std::string> lastLines() const { return command_.errorLines(); }
  // A command that speaks for itself (keystrip-print printing on a printer): its own
  // words, without its name, are the port's account of a failure.
  void speaksForItself(std::string prefix) { ownPrefix_ = std::move(prefix); }

  std::string seconds() const {
    const auto s = std::chrono::duration_cast<std::chrono::seconds>(limit_).count();
    return std::to_string(s) + (s == 1 ? " second" : " seconds");
  }
  // The port's account of a failure of its own, in place of one of an earlier print.
  void tellFailure(const std::string& line) { report_.set(device_, {"keystrip: " + device_ + ": " + line}); }

 private:
  // The port's account of this failure, in place of one of an earlier print.
  void tell(const std::string& what) {
    if (!ownPrefix_.empty()) {
      std::vector<std::string> own;
      for (const std::string& line : command_.errorLines())
        if (line.starts_with(ownPrefix_)) own.push_back("keystrip: " + device_ + ": " + line.substr(ownPrefix_.size()));
      if (!own.empty()) {
        report_.set(device_, std::move(own));
        return;
      }
    }
    std::vector<std::string> lines{"keystrip: " + device_ + ": the print command " + what +
                                   (command_.errorLines().empty() ? "" : "; the last of what it wrote:")};
    for (const std::string& line : command_.errorLines()) lines.push_back("keystrip: " + device_ + ":   " + line);
    report_.set(device_, std::move(lines));
  }

  posix::SpoolCommand command_;
  std::string device_;
  std::chrono::milliseconds limit_;
  EndOfRunReport& report_;
  bool takesTemplate_;
  std::string ownPrefix_;
};

// keystrip-print's emulator into a new numbered PDF in the start directory. The PDF is a new
// file there with no name yet (see NewFile), which the emulator writes as its standard
// output; only once the emulator has ended well with a page in it is it synced and given
// its number. A print that sends nothing or fails, or one cut short by a kill of either
// program, leaves no file; the emulator ends when this program does.
class EmulatorChannel : public OutputChannel {
 public:
  // `done` lists a PDF once it has its number; `named` gives a path as the user can find it.
  using Done = std::function<void(const std::string& path)>;
  using Named = std::function<std::string(const std::string& path)>;
  EmulatorChannel(int port, std::string emulator, std::string dir, std::chrono::milliseconds limit,
                  EndOfRunReport& report, Done done, Named named)
      : port_(port),
        emulator_(std::move(emulator)),
        dir_(std::move(dir)),
        report_(report),
        done_(std::move(done)),
        named_(std::move(named)),
        command_(device(), limit, report, emulatorTakesTemplate(port)) {}
  // Never throws. A print left without its close is ended as a close ends it, so the
  // emulator is done with the file before it is numbered or dropped.
  ~EmulatorChannel() override {
    try {
      close();
    } catch (...) {
      // The failure that left the print open is the one reported.
    }
  }
  void write(std::string_view bytes) override {
    if (finished_) return;
    if (!file_.open()) start();
    try {
      command_.write(bytes);
    } catch (const DeviceError&) {
      finished_ = true;
      drop();
      throw;
    }
  }
  void close() override {
    if (finished_ || !file_.open()) return;
    finished_ = true;
    try {
      command_.close();
    } catch (const DeviceError&) {
      drop();
      throw;
    }
    // A stream that prints nothing makes no PDF.
    struct stat st {};
    if (::fstat(file_.fd(), &st) == 0 && st.st_size == 0) {
      drop();
      return;
    }
    if (const int e = posix::syncFile(file_.fd())) fail("the new PDF could not be written: " + reasonOf(e), e);
    const NumberedFile numbered = numberFile(file_, dir_, device() + "-", ".PDF");
    if (numbered.error)
      fail("the new PDF could not be named in " + folder() + ": " + reasonOf(numbered.error), numbered.error);
    const std::string path = dir_ + "/" + numbered.name;
    const posix::StrayFile stray = file_.discard();
    const int late = posix::syncDirectoryOf(path);
    done_(path);
    if (late != 0)
      report_.set(path, {"keystrip: " + device() + ": " + named_(path) +
                         " is written, but the system could not confirm that it is on the disk: " + reasonOf(late)});
    if (!stray.path.empty()) tellStray(stray);
  }
  bool takesTemplateFile() const override { return command_.takesTemplateFile(); }

 private:
  std::string device() const { return portName(port_); }
  // The folder as the user can find it; the working folder that can no longer be named
  // (it has been removed) by what it is.
  std::string folder() const {
    const std::string named = named_(dir_);
    return named == "." ? "the working folder" : named;
  }
  void start() {
    if (const int e = file_.create(dir_ + "/" + device() + ".PDF", 0644)) {
      finished_ = true;
      command_.tellFailure("no new PDF can be made in " + folder() + ": " + reasonOf(e));
      portFailure(e, device());
    }
    try {
      command_.start(emulatorCommand(port_, emulator_), {file_.fd(), true});
    } catch (const DeviceError&) {
      finished_ = true;
      drop();
      throw;
    }
  }
  [[noreturn]] void fail(const std::string& line, int e) {
    command_.tellFailure(line);
    drop();
    portFailure(e, device());
  }
  // The new file goes; a hidden name that cannot be removed is said at the end.
  void drop() {
    const posix::StrayFile stray = file_.discard();
    if (!stray.path.empty()) tellStray(stray);
  }
  void tellStray(const posix::StrayFile& stray) {
    report_.set(stray.path, {"keystrip: " + device() + ": the unfinished file " + named_(stray.path) +
                             " is left: " + reasonOf(stray.error)});
  }

  int port_;
  std::string emulator_;
  std::string dir_;
  EndOfRunReport& report_;
  Done done_;
  Named named_;
  CommandChannel command_;
  posix::NewFile file_;
  bool finished_ = false;
};

// keystrip-print onto a printer of the print service: the port's drawing, as the
// emulator makes it for a numbered PDF, is sent as a job. The command is started with the
// first bytes, so a print that sends nothing prints nothing; its line naming the job is
// handed to `done`.
class PrintServiceChannel : public OutputChannel {
 public:
  using Done = std::function<void(const std::string& printer, long job)>;
  PrintServiceChannel(int port, std::string emulator, std::string printer, std::chrono::milliseconds limit,
                      EndOfRunReport& report, Done done, std::function<void()> failed)
      : port_(port),
        emulator_(std::move(emulator)),
        printer_(std::move(printer)),
        done_(std::move(done)),
        failed_(std::move(failed)),
        report_(report),
        // keystrip-print keeps to the time limit itself and then takes back a job it made:
        // it is given a few seconds more than the limit to say so.
        command_(portName(port), limit + std::chrono::seconds(5), report, emulatorTakesTemplate(port)) {
    command_.speaksForItself("keystrip-print: ");
  }
  ~PrintServiceChannel() override {
    try {
      close();
    } catch (...) {
      // The failure that left the print open is the one reported.
    }
  }
  void write(std::string_view bytes) override {
    if (finished_) return;
    if (!started_) start();
    try {
      command_.write(bytes);
    } catch (const DeviceError&) {
      finished_ = true;
      failed_();
      throw;
    }
  }
  void close() override {
    if (finished_ || !started_) return;
    finished_ = true;
    try {
      command_.close();
    } catch (const DeviceError&) {
      failed_();
      throw;
    }
    // "printed on Office as job 41", the last such line it wrote.
    const std::string said = "printed on ", as = " as job ";
    const std::vector<std::string> lines = command_.lastLines();
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
      const std::size_t at = line->rfind(as);
      if (!line->starts_with(said) || at == std::string::npos || at < said.size()) continue;
      const std::string number = line->substr(at + as.size());
      if (number.empty() || number.size() > 9 || number.find_first_not_of("0123456789") != std::string::npos) continue;
      done_(line->substr(said.size(), at - said.size()), std::stol(number));
      return;
    }
  }
  bool takesTemplateFile() const override { return command_.takesTemplateFile(); }

 private:
  void start() {
    started_ = true;
    const std::string device = portName(port_);
    if (emulator_.empty()) {
      finished_ = true;
      report_.set(device, {"keystrip: " + device + ": keystrip-print, which prints on the printer, was not found"});
      throw DeviceError{err::DeviceFault, device};
    }
    try {
      command_.start(printServiceCommand(port_, emulator_, printer_));
    } catch (const DeviceError&) {
      finished_ = true;
      failed_();
      throw;
    }
  }

  int port_;
  std::string emulator_;
  std::string printer_;
  Done done_;
  std::function<void()> failed_;
  EndOfRunReport& report_;
  CommandChannel command_;
  bool started_ = false;
  bool finished_ = false;
};

}  // namespace

HostPlaces placesOfThisProgram(const std::function<const char*(const char*)>& env) {
  const std::string programDir = ownProgramDir();
  HostPlaces places;
  places.emulator = findEmulator(programDir, env ? env("PATH") : nullptr).value_or("");
  places.settings = settingsPlaces(programDir, env);
  places.manualPage = manualPageBeside(programDir);
  places.askDefaultPrinter = true;
  return places;
}

bool manualPageBeside(const std::string& programDir) {
  if (programDir.empty()) return false;
  const std::string page = programDir + "/../share/man/man1/keystrip.1";
  for (const std::string& name : {page, page + ".gz"}) {
    struct stat st {};
    if (::stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return true;
  }
  return false;
}

HostFiles::HostFiles(std::string startDir, std::function<const char*(const char*)> env,
                     std::chrono::milliseconds printerTimeLimit, HostPlaces places)
    : startDir_(std::move(startDir)),
      env_(std::move(env)),
      printerTimeLimit_(printerTimeLimit),
      places_(std::move(places)) {
  while (startDir_.size() > 1 && startDir_.ends_with('/')) startDir_.pop_back();
}

std::string HostFiles::hostPath(std::string_view fullName) const {
  std::string_view rest = fullName;
  auto colon = fullName.find(':');
  if (colon != std::string_view::npos) {
    std::string_view drive = fullName.substr(0, colon);
    bool letter = drive.size() == 1 && ((drive[0] >= 'A' && drive[0] <= 'Z') || (drive[0] >= 'a' && drive[0] <= 'z'));
    if (!letter) throw DeviceError{err::BadFileName, std::string(fullName)};
    rest = fullName.substr(colon + 1);
  }
  std::string part;
  for (char c : rest) {
    if (c == '\0') throw DeviceError{err::BadFileName, std::string(fullName)};
    part += c == '\\' ? '/' : c;
  }
  while (part.starts_with('/')) part.erase(0, 1);
  if (part.empty() || part.ends_with('/')) throw DeviceError{err::BadFileName, std::string(fullName)};
  std::string path = startDir_ + "/" + part;
  // A name the host cannot take at all is a bad file name, whatever else is wrong with it.
  if (path.size() >= PATH_MAX) throw DeviceError{err::BadFileName, std::string(fullName)};
  return path;
}

std::chrono::milliseconds HostFiles::printTimeLimit() const {
  // A value that is no setting has been refused at start; here it leaves the limit given.
  return posix::printTimeLimitOf(env_, printerTimeLimit_).value_or(printerTimeLimit_);
}

std::string HostFiles::read(std::string_view fullName, std::size_t limit) {
  std::string path = posix::findIgnoringCase(hostPath(fullName));
  // Only a regular file is read: a FIFO, a socket or a device could hold the program up
  // or never end, and is refused at once as a directory is (75).
  std::string out;
  if (int e = posix::readFile(path, limit, out)) openFailure(e, path, fullName);
  return out;
}

void HostFiles::replace(std::string_view fullName, std::string_view bytes) {
  std::string path = posix::findIgnoringCase(hostPath(fullName));
  // A symbolic link stays and the file it names is replaced (created, when the link
  // dangles). A directory, a FIFO, a device and a link loop are refused (75); a file that
  // may not be written is refused as a write into it would be.
  const posix::Replaced r = replaceRegularFile(path, bytes);
  tellReplaced(path, r);
  // Written, though perhaps not yet on the disk: told at the end, no error to answer.
  if (r.error == 0 || r.inPlace) return;
  // Creating a file fails for want of a name only when its directory is missing.
  if (r.error == ENOENT) throw DeviceError{err::PathNotFound, std::string(fullName)};
  diskFailure(r.error, fullName);
}

void HostFiles::tellReplaced(const std::string& path, const posix::Replaced& r) {
  const std::string named = namedFromAnywhere(path);
  if (r.inPlace && r.error != 0)
    endOfRun_.set(named,
                  {"keystrip: " + named +
                   " is written, but the system could not confirm that it is on the disk: " + reasonOf(r.error)});
  if (!r.stray.path.empty())
    endOfRun_.set(r.stray.path, {"keystrip: the unfinished new file " + namedFromAnywhere(r.stray.path) +
                                 " is left beside " + named + ": " + reasonOf(r.stray.error)});
}

std::unique_ptr<OutputChannel> HostFiles::openDiskOutput(std::string_view fullName) {
  std::string path = posix::findIgnoringCase(hostPath(fullName));
  // A regular file is replaced as a store replaces one (a dangling link creates the file
  // it names); a FIFO or a device is written into as it is, never replaced. A FIFO that no
  // reader opens within the time limit is a drive that is not ready.
  auto file = std::make_unique<NewFileChannel>(std::string(fullName),
                                               [this, path](const posix::Replaced& r) { tellReplaced(path, r); });
  const int e = file->begin(path);
  if (e == 0) return file;
  tellReplaced(path, {e, false, file->stray()});
  if (e != posix::kNotRegularFile) openFailure(e, path, fullName);
  const auto limit = printTimeLimit();
  posix::Opened opened = posix::openForWriting(path, O_CREAT | O_TRUNC, 0644, printPatience(limit));
  if (!opened.fd) {
    if (opened.error == posix::kStopped) endOnSignal();
    if (opened.error == posix::kStalled) throw DeviceError{err::DiskNotReady, std::string(fullName)};
    openFailure(opened.error, path, fullName);
  }
  return std::make_unique<FdChannel>(std::move(opened.fd), std::string(fullName), false, limit);
}

std::unique_ptr<OutputChannel> HostFiles::openPrinterPort(int port) {
  std::string device = portName(port);
  std::string var = "KEYSTRIP_" + device;
  const char* target = env_ ? env_(var.c_str()) : nullptr;
  struct stat st {};
  const bool deviceExists = ::stat(portDevice(port).c_str(), &st) == 0;
  const PortRoute route =
      portRoute(port, target, deviceExists, places_.emulator, [this] { return hasDefaultPrinter(); });
  const auto limit = printTimeLimit();
  switch (route.kind) {
    case PortRoute::Kind::PrintService:
      return std::make_unique<PrintServiceChannel>(
          port, places_.emulator, route.where, limit, endOfRun_,
          [this, device](const std::string& printer, long job) {
            prints_.push_back({device, "", printer, job});
          },
          // The default printer may be gone: the next print asks again.
          [this] { defaultPrinter_.reset(); });
    case PortRoute::Kind::StreamCommand:
    case PortRoute::Kind::TemplateCommand: {
      auto channel =
          std::make_unique<CommandChannel>(device, limit, endOfRun_, route.kind == PortRoute::Kind::TemplateCommand);
      channel->start(route.where);
      return channel;
    }
    case PortRoute::Kind::Emulator:
      return std::make_unique<EmulatorChannel>(
          port, route.where, startDir_, limit, endOfRun_,
          [this, device](const std::string& path) {
            prints_.push_back({device, namedFromAnywhere(path), "", 0});
          },
          [this](const std::string& path) { return namedFromAnywhere(path); });
    case PortRoute::Kind::Device:
    case PortRoute::Kind::File:
      break;
  }
  // A file named in the environment is created as needed; a device is never created. A
  // FIFO without a reader is waited for within the time limit.
  int flags = route.kind == PortRoute::Kind::File ? O_CREAT | O_TRUNC : 0;
  posix::Opened opened = posix::openForWriting(route.where, flags, 0644, printPatience(limit));
  if (!opened.fd) {
    if (opened.error == posix::kStopped) endOnSignal();
    portFailure(opened.error, device);
  }
  return std::make_unique<FdChannel>(std::move(opened.fd), device, true, limit);
}

bool HostFiles::hasDefaultPrinter() {
  if (!places_.askDefaultPrinter || places_.emulator.empty()) return false;
  // Asked once: a command of its own for every print would cost each print as much time
  // again as the print itself.
  if (defaultPrinter_) return *defaultPrinter_;
  posix::SpoolCommand ask;
  if (ask.start(defaultPrinterCommand(places_.emulator)) != 0) return false;
  const int e = ask.finish(printPatience(printTimeLimit()));
  if (e == posix::kStopped) endOnSignal();
  defaultPrinter_ = e == 0;
  return *defaultPrinter_;
}

// ---- Settings ------------------------------------------------------------------------------

std::string HostFiles::readSetting(std::string_view name, std::size_t limit) {
  // The start directory first, exactly as any file is read there; only a file missing
  // there is looked for further on.
  try {
    std::string bytes = read(name, limit);
    std::erase_if(settingSaves_, [&](const auto& s) { return s.first == name; });
    return bytes;
  } catch (const DeviceError& e) {
    if (e.number != err::FileNotFound) {
      const std::string path = posix::findIgnoringCase(hostPath(name));
      std::string ignored;
      tellUnreadSetting(name, path, posix::readFile(path, limit, ignored));
      throw;
    }
    const std::string leaf(name);
    for (const std::string* dir : {&places_.settings.configDir, &places_.settings.dataDir}) {
      if (dir->empty()) continue;
      const std::string path = *dir + "/" + leaf;
      std::string out;
      int r = posix::readFile(path, limit, out);
      if (r == ENOENT || r == ENOTDIR) continue;
      if (r != 0) {
        tellUnreadSetting(name, path, r);
        diskFailure(r, name);
      }
      // A file from the shipped copies is saved into the configuration folder; with none
      // (no home to hold it) into the start directory, as before.
      std::string saveTo = dir == &places_.settings.configDir ? path : "";
      if (saveTo.empty() && !places_.settings.configDir.empty()) saveTo = places_.settings.configDir + "/" + leaf;
      std::erase_if(settingSaves_, [&](const auto& s) { return s.first == name; });
      if (!saveTo.empty()) settingSaves_.emplace_back(leaf, saveTo);
      return out;
    }
    throw;
  }
}

void HostFiles::replaceSetting(std::string_view name, std::string_view bytes) {
  auto at = std::find_if(settingSaves_.begin(), settingSaves_.end(), [&](const auto& s) { return s.first == name; });
  if (at == settingSaves_.end()) {
    replace(name, bytes);
    return;
  }
  const std::string& path = at->second;
  if (int e = makeFolders(posix::parentFolder(path))) diskFailure(e, name);
  const posix::Replaced r = replaceRegularFile(path, bytes);
  tellReplaced(path, r);
  if (r.error != 0 && !r.inPlace) diskFailure(r.error, name);
}

void HostFiles::tellUnreadSetting(std::string_view name, const std::string& path, int e) {
  // The start-up's message says the file is missing; this says what stood in the way.
  if (e == 0 || e == ENOENT) return;
  endOfRun_.set(std::string(name), {"keystrip: " + std::string(name) + ": " + namedFromAnywhere(path) +
                                    " cannot be read: " + reasonOf(e)});
}

std::string HostFiles::namedFromAnywhere(const std::string& path) const {
  if (path.starts_with('/')) return path;
  char buf[PATH_MAX];
  if (!::getcwd(buf, sizeof buf)) return path;
  std::string cwd = buf;
  std::string rest = path;
  while (rest.starts_with("./")) rest.erase(0, 2);
  return (cwd == "/" ? "" : cwd) + "/" + rest;
}

}  // namespace ks
