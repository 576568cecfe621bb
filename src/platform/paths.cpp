#include "platform/paths.h"

#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <strings.h>

#include <cerrno>
#include <climits>

#include "platform/file_descriptor.h"

namespace ks::posix {

namespace {

// The entry of `dir` whose name equals `name` but for letter case; empty when none does.
std::string entryIgnoringCase(const std::string& dir, const std::string& name) {
  UniqueDir d = openDirectory(dir);
  if (!d) return {};
  while (dirent* e = ::readdir(d.get())) {
    if (::strcasecmp(e->d_name, name.c_str()) == 0) return e->d_name;
  }
  return {};
}

}  // namespace

std::string parentFolder(const std::string& path) {
  auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool onProc(const std::string& link) {
  constexpr long kProcMagic = 0x9fa0;
  struct statfs fs {};
  return ::statfs(parentFolder(link).c_str(), &fs) == 0 && fs.f_type == kProcMagic;
}

int followLinks(const std::string& path, std::string& target) {
  target = path;
  // As many links as the system itself follows in one path before it says ELOOP.
  for (int links = 0;; ++links) {
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0) return errno == ENOENT ? 0 : errno;
    if (!S_ISLNK(st.st_mode) || onProc(target)) return 0;
    if (links == 40) return ELOOP;
    std::string buf(PATH_MAX, '\0');
    ssize_t n = ::readlink(target.c_str(), buf.data(), buf.size());
    if (n < 0) return errno;
    if (static_cast<std::size_t>(n) >= buf.size()) return ENAMETOOLONG;
    buf.resize(static_cast<std::size_t>(n));
    if (buf.empty()) return ENOENT;
    target = buf.starts_with('/') ? buf : parentFolder(target) + "/" + buf;
  }
}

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
          resolved.append(1, '/').append(path, i, std::string::npos);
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

}  // namespace ks::posix
