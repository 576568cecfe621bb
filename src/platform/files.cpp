#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "platform/flow.h"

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

[[noreturn]] void diskFailure(int e, std::string_view spec) {
  throw DeviceError{diskErrorNumber(e), std::string(spec)};
}

// Path not found is told from file not found by whether the directory exists.
[[noreturn]] void openFailure(int e, const std::string& path, std::string_view spec) {
  if (e == ENOENT) {
    auto slash = path.rfind('/');
    std::string dir = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) throw DeviceError{err::PathNotFound, std::string(spec)};
  }
  diskFailure(e, spec);
}

void writeAll(int fd, std::string_view bytes, const std::function<void(int)>& fail) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      fail(errno);
      return;
    }
    if (n == 0) {
      fail(ENOSPC);
      return;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

class FdChannel : public OutputChannel {
 public:
  FdChannel(int fd, std::string device, bool isPort) : fd_(fd), device_(std::move(device)), port_(isPort) {}
  ~FdChannel() override {
    if (fd_ >= 0) ::close(fd_);
  }
  void write(std::string_view bytes) override {
    writeAll(fd_, bytes, [&](int e) { fail(e); });
  }
  void close() override {
    if (fd_ < 0) return;
    int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && errno != EINTR) fail(errno);
  }

 private:
  [[noreturn]] void fail(int e) {
    if (port_) throw DeviceError{e == ENOSPC ? err::OutOfPaper : err::DeviceFault, device_};
    diskFailure(e, device_);
  }
  int fd_;
  std::string device_;
  bool port_;
};

// A spool command that receives the bytes on its standard input.
class CommandChannel : public OutputChannel {
 public:
  CommandChannel(pid_t pid, int fd, std::string device) : pid_(pid), fd_(fd), device_(std::move(device)) {}
  ~CommandChannel() override { finish(); }
  void write(std::string_view bytes) override {
    writeAll(fd_, bytes, [&](int) {
      finish();
      throw DeviceError{err::DeviceFault, device_};
    });
  }
  void close() override {
    if (!finish()) throw DeviceError{err::DeviceFault, device_};
  }

 private:
  // Closes the pipe and waits for the command; true when it ended well.
  bool finish() {
    if (pid_ < 0) return true;
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  pid_t pid_;
  int fd_;
  std::string device_;
};

}  // namespace

namespace {

// The entry of `dir` whose name equals `name` but for letter case; empty when none does.
std::string entryIgnoringCase(const std::string& dir, const std::string& name) {
  DIR* d = ::opendir(dir.c_str());
  if (!d) return {};
  std::string found;
  while (dirent* e = ::readdir(d)) {
    if (::strcasecmp(e->d_name, name.c_str()) == 0) {
      found = e->d_name;
      break;
    }
  }
  ::closedir(d);
  return found;
}

}  // namespace

std::string findIgnoringCase(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0) return path;
  // Walk the components, matching each missing one without regard to letter case. The
  // first one that matches nothing ends the walk; it and the rest stay as given, so a
  // missing file in an existing directory is still told from a missing directory.
  const bool absolute = path.starts_with('/');
  std::string resolved = absolute ? "" : ".";
  std::size_t i = absolute ? 1 : 0;
  while (i < path.size()) {
    std::size_t j = path.find('/', i);
    if (j == std::string::npos) j = path.size();
    std::string part = path.substr(i, j - i);
    if (!part.empty()) {
      std::string candidate = resolved + "/" + part;
      if (::lstat(candidate.c_str(), &st) != 0) {
        std::string found = entryIgnoringCase(resolved.empty() ? "/" : resolved, part);
        if (found.empty()) {
          resolved += "/" + path.substr(i);
          break;
        }
        candidate = resolved + "/" + found;
      }
      resolved = candidate;
    }
    i = j + 1;
  }
  if (!absolute && resolved.starts_with("./")) resolved.erase(0, 2);
  return resolved;
}

HostFiles::HostFiles(std::string startDir, std::function<const char*(const char*)> env)
    : startDir_(std::move(startDir)), env_(std::move(env)) {
  while (startDir_.size() > 1 && startDir_.ends_with('/')) startDir_.pop_back();
}

std::string HostFiles::hostPath(std::string_view spec) const {
  std::string_view rest = spec;
  auto colon = spec.find(':');
  if (colon != std::string_view::npos) {
    std::string_view drive = spec.substr(0, colon);
    bool letter = drive.size() == 1 && ((drive[0] >= 'A' && drive[0] <= 'Z') || (drive[0] >= 'a' && drive[0] <= 'z'));
    if (!letter) throw DeviceError{err::BadFileName, std::string(spec)};
    rest = spec.substr(colon + 1);
  }
  std::string part;
  for (char c : rest) {
    if (c == '\0') throw DeviceError{err::BadFileName, std::string(spec)};
    part += c == '\\' ? '/' : c;
  }
  while (part.starts_with('/')) part.erase(0, 1);
  if (part.empty() || part.ends_with('/')) throw DeviceError{err::BadFileName, std::string(spec)};
  std::string path = startDir_ + "/" + part;
  // A name the host cannot take at all is a bad file name, whatever else is wrong with it.
  if (path.size() >= PATH_MAX) throw DeviceError{err::BadFileName, std::string(spec)};
  return path;
}

std::string HostFiles::read(std::string_view spec, std::size_t limit) {
  std::string path = findIgnoringCase(hostPath(spec));
  // Opened without waiting, so a named pipe without a writer reads as an empty file
  // instead of holding the program up.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) openFailure(errno, path, spec);
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    throw DeviceError{err::PathFileAccess, std::string(spec)};
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::string out;
  char buf[65536];
  while (out.size() < limit) {
    ssize_t n = ::read(fd, buf, std::min(sizeof buf, limit - out.size()));
    if (n < 0) {
      if (errno == EINTR) continue;
      int e = errno;
      ::close(fd);
      diskFailure(e, spec);
    }
    if (n == 0) break;
    out.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return out;
}

void HostFiles::replace(std::string_view spec, std::string_view bytes) {
  std::string path = findIgnoringCase(hostPath(spec));
  struct stat st {};
  // A name that is a symbolic link to a file: the file it points at is the one replaced,
  // and the link stays.
  if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    if (char* real = ::realpath(path.c_str(), nullptr)) {
      path = real;
      std::free(real);
    }
  }
  mode_t mode = 0644;
  if (::stat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) throw DeviceError{err::PathFileAccess, std::string(spec)};
    // The rename below would replace a file that may not be written; refuse it as a
    // write to it would be refused. The new file keeps the old one's permissions.
    if (::access(path.c_str(), W_OK) != 0) diskFailure(errno, spec);
    mode = st.st_mode & 07777;
  }
  // The new file beside the old one; a left-over one of an earlier failed run goes first.
  std::string temp = path + ".new~";
  ::unlink(temp.c_str());
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) openFailure(errno, temp, spec);
  auto fail = [&](int e) {
    ::close(fd);
    ::unlink(temp.c_str());
    diskFailure(e, spec);
  };
  if (mode != 0644) (void)::fchmod(fd, mode);
  writeAll(fd, bytes, fail);
  if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) fail(errno);
  if (::close(fd) != 0) {
    int e = errno;
    ::unlink(temp.c_str());
    diskFailure(e, spec);
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    int e = errno;
    ::unlink(temp.c_str());
    diskFailure(e, spec);
  }
}

std::unique_ptr<OutputChannel> HostFiles::openDiskOutput(std::string_view spec) {
  std::string path = findIgnoringCase(hostPath(spec));
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0644);
  if (fd < 0) openFailure(errno, path, spec);
  return std::make_unique<FdChannel>(fd, std::string(spec), false);
}

std::unique_ptr<OutputChannel> HostFiles::openPrinterPort(int port) {
  std::string device = "LPT" + std::to_string(port);
  std::string var = "KEYSTRIP_" + device;
  const char* target = env_ ? env_(var.c_str()) : nullptr;
  std::string where = target && *target ? target : "/dev/lp" + std::to_string(port - 1);
  if (where.starts_with('|')) {
    // A command that ends before it has read everything must be a device fault (EPIPE),
    // not a signal that kills the program with the terminal still in full-screen mode.
    ::signal(SIGPIPE, SIG_IGN);
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) throw DeviceError{err::DeviceFault, device};
    pid_t pid = ::fork();
    if (pid < 0) {
      ::close(fds[0]);
      ::close(fds[1]);
      throw DeviceError{err::DeviceFault, device};
    }
    if (pid == 0) {
      ::dup2(fds[0], 0);
      int null = ::open("/dev/null", O_WRONLY);
      if (null >= 0) ::dup2(null, 1), ::dup2(null, 2);
      ::signal(SIGPIPE, SIG_DFL);
      ::execl("/bin/sh", "sh", "-c", where.c_str() + 1, static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(fds[0]);
    return std::make_unique<CommandChannel>(pid, fds[1], device);
  }
  // A file named in the environment is created as needed; a device is never created.
  int flags = O_WRONLY | O_CLOEXEC | O_NOCTTY | (target && *target ? O_CREAT | O_TRUNC : 0);
  int fd = ::open(where.c_str(), flags, 0644);
  if (fd < 0) throw DeviceError{errno == ENOSPC ? err::OutOfPaper : err::DeviceFault, device};
  return std::make_unique<FdChannel>(fd, device, true);
}

}  // namespace ks
