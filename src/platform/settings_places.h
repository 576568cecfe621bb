#pragma once
// Where SETUP.PRT and SETUP.MON are looked for, in order:
//  1. the working folder;
//  2. the configuration folder, $XDG_CONFIG_HOME/keystrip/ (~/.config/keystrip/ when that
//     is not set or not an absolute path);
//  3. the shipped copies in the installed data folder, <bin>/../share/keystrip/, found from
//     the program's own binary (so an install under any prefix finds its own).
// A save goes back where the file was read from, except that a file read from the shipped
// copies is saved into the configuration folder (made when missing): the data folder is
// the package's, never written. Without an installed data folder beside the binary (a
// program run from its build folder) only the working folder counts.
#include <functional>
#include <string>

namespace ks {

struct SettingsPlaces {
  std::string configDir;  // empty: not looked in
  std::string dataDir;    // empty: not looked in
};

// The places for a program whose binary is in `programDir`; `env` looks up the environment
// (XDG_CONFIG_HOME, HOME).
SettingsPlaces settingsPlaces(const std::string& programDir, const std::function<const char*(const char*)>& env);

// Makes the folder and those above it that are missing, each readable by its owner only
// (as a configuration folder should be). 0 or an errno value.
int makeFolders(const std::string& path);

}  // namespace ks
