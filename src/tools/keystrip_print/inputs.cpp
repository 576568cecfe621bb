#include "keystrip_print/inputs.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <ostream>

#include "core/print_size.h"
#include "core/render.h"
#include "core/shown_name.h"
#include "keystrip_print/text_form.h"
#include "platform/bounded_io.h"
#include "platform/paths.h"

namespace ks::tool {

namespace {

// A file's bytes, or the host's error number of the failure to read them.
struct ReadBytes {
  std::string bytes;
  int errorNumber = 0;
};

// Why a file could not be read, worded as the file's stop gives it.
std::string readFailure(int errorNumber) {
  return errorNumber == EFBIG ? "file too large" : std::strerror(errorNumber);
}

// Template data files and settings files are small; a file larger than `limit` is neither.
ReadBytes readWholeFile(const std::string& path, std::size_t limit) {
  // Pipes, FIFOs and /dev/stdin are inputs of a command-line tool too: read to their end.
  // A file longer than the limit is refused by its size before it is read.
  ReadBytes r;
  r.errorNumber = posix::readFile(path, limit, r.bytes, posix::ReadNonRegular::ReadIt, posix::Oversize::Refuse);
  if (r.errorNumber != 0) r.bytes.clear();
  return r;
}

Result<std::string> readStream(std::istream& in, const std::string& name, std::size_t limit) {
  std::string bytes;
  char buf[65536];
  while (in.read(buf, sizeof buf) || in.gcount() > 0) {
    bytes.append(buf, static_cast<std::size_t>(in.gcount()));
    if (bytes.size() > limit) return fileStop(name, "file too large");
  }
  if (in.bad()) return fileStop(name, "read error");
  return bytes;
}

// SETUP.PRT of the current directory, found as the program finds it: a name that differs
// only in letter case will do when the exact one is missing.
std::string settingsFileName() { return posix::findIgnoringCase("SETUP.PRT"); }

}  // namespace

Stop fileStop(const std::string& name, const std::string& message) {
  // A message of several lines (every reason a template does not fit) names the file on each.
  const std::string shown = shownName(name);
  std::string said = shown + ": ";
  for (char c : message) said += c == '\n' ? "\nkeystrip-print: " + shown + ": " : std::string(1, c);
  return {said, kExitBadFile};
}

Result<InputFile> readInput(const PrintOptions& opt, std::istream& in, std::size_t limit) {
  if (opt.templateFile == "-") {
    Result<std::string> bytes = readStream(in, "standard input", limit);
    if (!bytes) return bytes.stop();
    return InputFile{true, "standard input", std::move(*bytes)};
  }
  ReadBytes file = readWholeFile(opt.templateFile, limit);
  if (file.errorNumber != 0) return fileStop(opt.templateFile, readFailure(file.errorNumber));
  return InputFile{false, opt.templateFile, std::move(file.bytes)};
}

Result<TemplateInput> readTemplate(const InputFile& input, const PrintOptions& opt) {
  return readTemplateInput(input.bytes, shownName(input.name), isTextFormName(opt.templateFile));
}

bool classicPage(const PrintOptions& opt) {
  return opt.layout == Layout::Classic &&
         (opt.format == Format::Pdf || opt.format == Format::Svg || opt.format == Format::Png);
}

Result<PrinterCodes> readPrinterSettings(const PrintOptions& opt, const TemplateData& tpl, std::ostream& err) {
  PrinterCodes codes;
  const bool needSetup = !opt.setup.empty() || opt.format == Format::Stream || (classicPage(opt) && !opt.spacing);
  if (needSetup) {
    const std::string setupPath = opt.setup.empty() ? settingsFileName() : opt.setup;
    ReadBytes setup = readWholeFile(setupPath, kSettingsFileLimit);
    if (setup.errorNumber != 0) {
      if (opt.setup.empty() && setup.errorNumber == ENOENT)
        return Stop{std::string("no SETUP.PRT in the current directory (name a settings file with --setup FILE") +
                        (classicPage(opt) ? ", or give --spacing 48 or 72" : "") + ")",
                    kExitBadFile};
      return fileStop(setupPath, readFailure(setup.errorNumber));
    }
    std::optional<PrinterCodes> read = parsePrinterCodes(setup.bytes);
    if (!read) return fileStop(setupPath, "not a printer settings file");
    codes = std::move(*read);
    if (opt.format == Format::Stream) {
      int entry = pitchEntryOf(tpl.printSizeCode);
      if (!pitchAvailable(codes, entry))
        return fileStop(setupPath, "the printer has no setting for " +
                                       std::to_string(printSizeOf(tpl.printSizeCode).charsPerInch) +
                                       " characters per inch (the PDF prints at any size: --format pdf)");
      if (eliteAtPanel(codes, tpl.printSizeCode))
        err << "keystrip-print: note: set the printer to elite at its control panel before printing this\n";
    }
  }
  if (opt.spacing) codes.lineSpacing = *opt.spacing;
  return codes;
}

}  // namespace ks::tool
