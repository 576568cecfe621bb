#pragma once
// What keystrip-print says for --help and --version.
#include <string>

namespace ks::tool {

// The option's ranges, defaults and words in it are the ones the option reader checks.
std::string helpText();
std::string versionText();

}  // namespace ks::tool
