#pragma once
// What keystrip-print reads: the input file (a template or a printer stream, from a file or
// standard input) and the printer settings, each bounded in size; every failure is the
// run's stop, worded with the file's shown name.
#include <cstddef>
#include <istream>
#include <string>

#include "core/printer_codes.h"
#include "core/template_data.h"
#include "keystrip_print/options.h"
#include "keystrip_print/result.h"
#include "keystrip_print/template_input.h"

namespace ks::tool {

// The input file by its name for messages, read whole.
struct InputFile {
  bool fromStdin;
  std::string name;  // "standard input" or the file's name
  std::string bytes;
};

// The options' input file ("-": `in`), read whole up to `limit`.
Result<InputFile> readInput(const PrintOptions& opt, std::istream& in, std::size_t limit);

// The template of the input file, a data file or a text form.
Result<TemplateInput> readTemplate(const InputFile& input, const PrintOptions& opt);

// "<name>: <message>", the stop for a file that cannot be used.
Stop fileStop(const std::string& name, const std::string& message);

// The classic drawing as a page: the PDF and its SVG and PNG.
bool classicPage(const PrintOptions& opt);

// The printer settings, where they matter: the stream carries the control strings and the
// line count; the PDF and its SVG and PNG need the line spacing unless it is given. The
// top-row strip has no lines to space. Where they do not matter, the defaults. A note for
// the user (the printer to be set to elite) goes to `err`.
Result<PrinterCodes> readPrinterSettings(const PrintOptions& opt, const TemplateData& tpl, std::ostream& err);

}  // namespace ks::tool
