#pragma once
// The starter: a text form with every key from Esc to F12 and every legend empty, with
// comments that say what each field takes, for a new template to be filled in by hand.
#include <string>

#include "keystrip_print/options.h"
#include "keystrip_print/result.h"
#include "keystrip_print/run.h"

namespace ks::tool {

// The starter's text; its comment's command names `fileName` when it is a plain name
// (letters, digits, "._-+/"), else keys.toml.
std::string starterText(const std::string& fileName);

// Writes the starter where --new says: its file, which must not be there yet unless
// --force is given, or standard output (it is text, so a terminal may have it).
Result<Done> writeStarter(const ToolStreams& io, const PrintOptions& opt);

}  // namespace ks::tool
