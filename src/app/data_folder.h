#pragma once
// The installed data folder: the shipped SETUP.PRT and SETUP.MON, in share/keystrip beside
// the bin folder that holds the keystrip binary, so that an install under any prefix
// (/usr from the package, ~/.local from cmake --install) finds its own.
#include <optional>
#include <string>

namespace ks {

// <prefix>/share/keystrip for the binary <prefix>/bin/keystrip, `exe` being the binary's
// full file name; nothing when that folder is not there (a keystrip run from its build
// folder has none).
std::optional<std::string> dataFolderBeside(const std::string& exe);

// The data folder of the running keystrip, found from its own binary.
std::optional<std::string> installedDataFolder();

}  // namespace ks
