#pragma once
// The format an output file's name asks for, and what the format is when the command line
// does not say: the name's extension, the text preview for a terminal, else the byte stream.
#include <optional>
#include <string>
#include <string_view>

#include "keystrip_print/options.h"

namespace ks::tool {

// The format an extension stands for (".pdf", ".svg", ".png", ".txt", ".toml",
// ".tpl", in any letter case),
// or nothing: any other name receives the byte stream.
std::optional<Format> formatOfOutputName(std::string_view name);

// Settles o.format once the whole command line is read: a --format that contradicts the
// output name's extension is a usage error (returned, worded for "keystrip-print: ...");
// without --format the extension decides, then an output that is a terminal (standard
// output or -o's, as `outputIsTerminal` says) gets the text preview, so that printer bytes
// never reach a terminal.
std::string settleFormat(PrintOptions& o, bool outputIsTerminal);

}  // namespace ks::tool
