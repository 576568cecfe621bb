/*
 * Works out the shared data folder and the user's settings folder, and makes missing folders from
 * the top down. Without a share/keystrip folder next to the program's own folder, neither place is
 * set.
 */
#include "platform/settings_places.h"

#include <sys/stat.h>

#include <cerrno>

#include "platform/file_descriptor.h"

namespace ks {

namespace {

bool isFolder(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

SettingsPlaces settingsPlaces(const std::string& programDir, const std::function<const char*(const char*)>& env) {
  SettingsPlaces places;
  if (programDir.empty()) return places;
  const std::string data = programDir + "/../share/keystrip";
  if (!isFolder(data)) return places;
  places.dataDir = data;
  const char* xdg = env ? env("XDG_CONFIG_HOME") : nullptr;
  const char* home = env ? env("HOME") : nullptr;
  // Only an absolute path counts, so an empty or relative XDG_CONFIG_HOME falls through to HOME.
  if (xdg && xdg[0] == '/')
    places.configDir = std::string(xdg) + "/keystrip";
  else if (home && home[0] == '/')
    places.configDir = std::string(home) + "/.config/keystrip";
  return places;
}

int makeFolders(const std::string& path) {
  if (path.empty() || isFolder(path)) return 0;
  // Slashes at the end are passed over before the parent is cut off: "/a/b/" gives "/a", where the
  // last slash alone would give "/a/b", the same folder again.
  auto slash = path.find_last_not_of('/');
  slash = slash == std::string::npos ? std::string::npos : path.rfind('/', slash);
  if (slash != std::string::npos && slash > 0) {
    if (int e = makeFolders(path.substr(0, slash))) return e;
  }
  // Asked again when a signal cut it short: a folder it made meanwhile is one that exists.
  for (;;) {
    if (posix::systemCalls().mkdir(path.c_str(), 0700) == 0 || errno == EEXIST) return 0;
    if (errno != EINTR) return errno;
  }
}

}  // namespace ks
