#pragma once
// The rules that combine keystrip-print's options: which options apply to which input,
// format and layout, and how many templates a format takes.
#include <string>

#include "keystrip_print/options.h"

namespace ks::tool {

// What the options as a whole cannot do, worded as a usage error, or "". The format is
// settled and the templates are in o.templateFiles.
std::string combinationProblem(const PrintOptions& o);

}  // namespace ks::tool
