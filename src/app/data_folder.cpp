/*
 * Locates the shipped settings by reading the link to the running binary and stepping from its
 * folder to the neighbouring share/keystrip, which counts only if it is an existing directory.
 */
#include "app/data_folder.h"

#include <unistd.h>

#include <climits>
#include <filesystem>
#include <system_error>

namespace ks {

std::optional<std::string> dataFolderBeside(const std::string& exe) {
  const std::filesystem::path bin = std::filesystem::path(exe).parent_path();
  if (bin.empty()) return std::nullopt;
  const std::filesystem::path data = bin.parent_path() / "share" / "keystrip";
  std::error_code ec;
  if (!std::filesystem::is_directory(data, ec)) return std::nullopt;
  return data.lexically_normal().string();
}

std::optional<std::string> installedDataFolder() {
  char buf[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return std::nullopt;
  // readlink writes no terminating zero, so the returned length bounds the string.
  return dataFolderBeside(std::string(buf, static_cast<std::size_t>(n)));
}

}  // namespace ks
