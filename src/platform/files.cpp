#include "platform/files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "platform/end_signal.h"
#include "platform/flow.h"
#include "platform/posix_file.h"

namespace ks {

int diskErrorNumber(int e) {
  switch (e) {
    case ENOENT: return err::FileNotFound;
    case ENOTDIR: return err::PathNotFound;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return err::DiskFull;
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ: return err::BadFileName;
    case EMFILE:
    case ENFILE: return err::TooManyFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY: return err::PermissionDenied;
    case ENOMEDIUM:
    case ENXIO:
    case ENODEV: return err::DiskNotReady;
    case EIO: return err::DiskMediaError;
    default: return err::PathFileAccess;
  }
}

namespace {

[[noreturn]] void diskFailure(int e, std::string_view fullName) {
  throw DeviceError{diskErrorNumber(e), std::string(fullName)};
}

// Path not found is told from file not found by whether the directory exists.
[[noreturn]] void openFailure(int e, const std::string& path, std::string_view fullName) {
  if (e == ENOENT) {
    auto slash = path.rfind('/');
    std::string dir = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) throw DeviceError{err::PathNotFound, std::string(fullName)};
  }
  diskFailure(e, fullName);
}

// The bounds of a print's blocking steps: the time limit, and the first end signal.
posix::Patience printPatience(std::chrono::milliseconds limit) {
  return {limit, [] { return pendingEndSignal() != 0; }, {}};
}

// A wait that the end signal cut short ends the program (its terminal is put back by
// main); the signal is the one that came.
[[noreturn]] void endOnSignal() {
  const int sig = pendingEndSignal();
  throw EndProgram{128 + (sig ? sig : SIGTERM), false};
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
    if (port_) throw DeviceError{e == ENOSPC ? err::OutOfPaper : err::DeviceFault, device_};
    // A disk print file that is a FIFO nobody reads is a drive that is not ready.
    if (e == posix::kStalled) throw DeviceError{err::DiskNotReady, device_};
    diskFailure(e, device_);
  }
  posix::UniqueFd fd_;
  std::string device_;
  bool port_;
  std::chrono::milliseconds limit_;
};

// A spool command that receives the bytes on its standard input.
class CommandChannel : public OutputChannel {
 public:
  CommandChannel(std::string device, std::chrono::milliseconds limit) : device_(std::move(device)), limit_(limit) {}
  // Never throws. The command is waited for (within the time limit) unless an end signal
  // is pending: then it is ended at once.
  ~CommandChannel() override {
    if (command_.running() && pendingEndSignal() == 0) (void)command_.finish(printPatience(limit_));
    command_.terminate();
  }
  int start(const std::string& command) { return command_.start(command); }
  void write(std::string_view bytes) override {
    if (!command_.running()) return;
    if (int e = command_.write(bytes, printPatience(limit_))) {
      command_.terminate();
      if (e == posix::kStopped) endOnSignal();
      throw DeviceError{err::DeviceFault, device_};
    }
  }
  void close() override {
    if (!command_.running()) return;
    int e = command_.finish(printPatience(limit_));
    if (e == posix::kStopped) endOnSignal();
    if (e != 0) throw DeviceError{err::DeviceFault, device_};
  }

 private:
  posix::SpoolCommand command_;
  std::string device_;
  std::chrono::milliseconds limit_;
};

}  // namespace

HostFiles::HostFiles(std::string startDir, std::function<const char*(const char*)> env,
                     std::chrono::milliseconds printerTimeLimit)
    : startDir_(std::move(startDir)), env_(std::move(env)), printerTimeLimit_(printerTimeLimit) {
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
  return posix::timeLimitSetting(env_ ? env_("KEYSTRIP_PRINT_TIMEOUT") : nullptr, printerTimeLimit_);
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
  posix::ReplaceOptions options;
  options.nonRegular = posix::NonRegular::Refuse;
  options.newFileMode = 0644;
  options.refuseUnwritable = true;
  int e = posix::replaceFile(path, bytes, options);
  // Creating a file fails for want of a name only when its directory is missing.
  if (e == ENOENT) throw DeviceError{err::PathNotFound, std::string(fullName)};
  if (e != 0) diskFailure(e, fullName);
}

std::unique_ptr<OutputChannel> HostFiles::openDiskOutput(std::string_view fullName) {
  std::string path = posix::findIgnoringCase(hostPath(fullName));
  // A regular file is created or emptied in place (a dangling link creates the file it
  // names); a FIFO or a device is written into as it is, never replaced. A FIFO that no
  // reader opens within the time limit is a drive that is not ready.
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
  std::string device = "LPT" + std::to_string(port);
  std::string var = "KEYSTRIP_" + device;
  const char* target = env_ ? env_(var.c_str()) : nullptr;
  std::string where = target && *target ? target : "/dev/lp" + std::to_string(port - 1);
  const auto limit = printTimeLimit();
  if (where.starts_with('|')) {
    auto channel = std::make_unique<CommandChannel>(device, limit);
    if (channel->start(where.substr(1)) != 0) throw DeviceError{err::DeviceFault, device};
    return channel;
  }
  // A file named in the environment is created as needed; a device is never created. A
  // FIFO without a reader is waited for within the time limit.
  int flags = target && *target ? O_CREAT | O_TRUNC : 0;
  posix::Opened opened = posix::openForWriting(where, flags, 0644, printPatience(limit));
  if (!opened.fd) {
    if (opened.error == posix::kStopped) endOnSignal();
    throw DeviceError{opened.error == ENOSPC ? err::OutOfPaper : err::DeviceFault, device};
  }
  return std::make_unique<FdChannel>(std::move(opened.fd), device, true, limit);
}

}  // namespace ks
