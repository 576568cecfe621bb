#pragma once
// The command line read the GNU way: options before or after the operands, "--" ends
// them, long options may be shortened while they stay unambiguous and take their value as
// "--name=VALUE" or "--name VALUE", letters cluster ("-hV", "-ofile", "-o file").
#include <functional>
#include <string>
#include <vector>

#include "keystrip_print/option_words.h"
#include "keystrip_print/result.h"

namespace ks::tool {

// Takes one option with its value ("" for an option that takes none), or stops with a
// usage error.
using TakeOption = std::function<Result<Done>(Opt opt, const std::string& value)>;

// Every option of kOptionNames handed to `take` in order, and the operands; or the first
// usage error.
Result<std::vector<std::string>> readArguments(const std::vector<std::string>& args, const TakeOption& take);

}  // namespace ks::tool
