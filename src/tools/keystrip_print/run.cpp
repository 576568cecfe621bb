#include "keystrip_print/run.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <istream>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <sstream>
#include <variant>

#include "core/cp437.h"
#include "core/print_size.h"
#include "core/printer_codes.h"
#include "core/render.h"
#include "core/shown_name.h"
#include "core/template_file.h"
#include "core/text.h"
#include "platform/posix_file.h"
#include "keystrip_print/layout.h"
#include "keystrip_print/options.h"
#include "keystrip_print/pdf.h"
#include "keystrip_print/picture.h"
#include "keystrip_print/sheet_print.h"
#include "keystrip_print/stream.h"
#include "keystrip_print/strip_render.h"
#include "keystrip_print/template_input.h"
#include "keystrip_print/text_form.h"

namespace ks::tool {

namespace {

// How long a FIFO or a device given as the output may take no byte at all.
std::chrono::milliseconds printTimeLimit() {
  // A value that is no setting was refused before any output was made.
  return posix::timeLimitSetting(std::getenv(posix::kPrintTimeoutVariable), posix::kPrintTimeLimit)
      .value_or(posix::kPrintTimeLimit);
}

// A file's bytes, or why they could not be read: the host's error number, or a failure
// of no error number worded here.
struct ReadResult {
  std::string bytes;
  int errorNumber = 0;
  const char* problem = nullptr;

  bool failed() const { return errorNumber != 0 || problem != nullptr; }
  std::string why() const { return errorNumber != 0 ? std::strerror(errorNumber) : problem; }
};

// Template data files and settings files are small; a file larger than `limit` is neither.
ReadResult readWholeFile(const std::string& path, std::size_t limit) {
  // Pipes, FIFOs and /dev/stdin are inputs of a command-line tool too: read to their end.
  // A file longer than the limit is refused by its size before it is read.
  ReadResult r;
  if (int e = posix::readFile(path, limit, r.bytes, posix::ReadNonRegular::ReadIt, posix::Oversize::Refuse); e != 0) {
    r.bytes.clear();
    if (e == EFBIG)
      r.problem = "file too large";
    else
      r.errorNumber = e;
  }
  return r;
}

ReadResult readStream(std::istream& in, std::size_t limit) {
  ReadResult r;
  char buf[65536];
  while (in.read(buf, sizeof buf) || in.gcount() > 0) {
    r.bytes.append(buf, static_cast<std::size_t>(in.gcount()));
    if (r.bytes.size() > limit) {
      r.problem = "file too large";
      return r;
    }
  }
  if (in.bad()) r.problem = "read error";
  return r;
}

int usageError(const ToolStreams& io, const std::string& message) {
  io.err << "keystrip-print: " << message << "\nTry 'keystrip-print --help' for more information.\n";
  return kExitUsage;
}

int fileError(const ToolStreams& io, const std::string& name, const std::string& message) {
  // A message of several lines (every reason a template does not fit) names the file on each.
  std::size_t from = 0;
  for (std::size_t end; (end = message.find('\n', from)) != std::string::npos; from = end + 1)
    io.err << "keystrip-print: " << shownName(name) << ": " << message.substr(from, end - from) << "\n";
  io.err << "keystrip-print: " << shownName(name) << ": " << message.substr(from) << "\n";
  return kExitBadFile;
}

// SETUP.PRT of the current directory, found as the program finds it: a name that differs
// only in letter case will do when the exact one is missing.
std::string settingsFileName() { return posix::findIgnoringCase("SETUP.PRT"); }

// A document's title from the name of its input file: the name as the user's locale
// writes it (UTF-8), without its folders.
std::string titleOfFile(const std::string& path) { return utf8Name(std::filesystem::path(path).filename().string()); }

// The run ends with this status; what went wrong has been written to standard error.
struct Exit {
  int status;
};
template <typename T>
using OrExit = std::variant<T, Exit>;

// The input file by its name for messages, read whole up to `limit`.
struct InputFile {
  bool fromStdin;
  std::string name;  // "standard input" or the file's name
  ReadResult file;
};
InputFile readInput(const PrintOptions& opt, const ToolStreams& io, std::size_t limit) {
  const bool fromStdin = opt.templateFile == "-";
  return {fromStdin, fromStdin ? "standard input" : opt.templateFile,
          fromStdin ? readStream(io.in, limit) : readWholeFile(opt.templateFile, limit)};
}

// The bytes `make` makes; cairo's failure to make them is reported and ends the run.
template <typename Make>
OrExit<std::string> drawn(const ToolStreams& io, Make make) {
  try {
    return make();
  } catch (const std::runtime_error& e) {
    io.err << "keystrip-print: " << e.what() << "\n";
    return Exit{kExitBadFile};
  }
}

// Writes `bytes` to standard output; a failure (a full disk, a closed descriptor) is said
// as keystrip says it, with the reason the system gave.
int writeStandardOutput(const ToolStreams& io, std::string_view bytes) {
  errno = 0;
  io.out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (io.out.flush()) return kExitOk;
  const int e = errno;
  io.err << "keystrip-print: write error" << (e != 0 ? std::string(": ") + std::strerror(e) : std::string()) << "\n";
  return kExitBadFile;
}

// Writes the output bytes where the options say: standard output or a file replaced whole.
int writeOutput(const ToolStreams& io, const PrintOptions& opt, const std::string& bytes) {
  if (opt.output.empty() || opt.output == "-") return writeStandardOutput(io, bytes);
  if (int e = replaceFile(opt.output, bytes)) {
    // A FIFO or a device that took nothing within the time limit: not the host's "timed out".
    if (e == posix::kStalled) {
      const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(printTimeLimit()).count();
      return fileError(io, opt.output,
                       "nothing took the output for " + std::to_string(seconds) + (seconds == 1 ? " second" : " seconds") +
                           " (" + posix::kPrintTimeoutVariable + ")");
    }
    return fileError(io, opt.output, std::strerror(e));
  }
  return kExitOk;
}

// Writes what a step made, or ends with the status it failed with.
int writeOutput(const ToolStreams& io, const PrintOptions& opt, const OrExit<std::string>& made) {
  if (const Exit* e = std::get_if<Exit>(&made)) return e->status;
  return writeOutput(io, opt, std::get<std::string>(made));
}

// --input=stream: the bytes a printer receives, laid out by the printer emulator.
int printStream(const PrintOptions& opt, const ToolStreams& io) {
  const InputFile input = readInput(opt, io, kStreamFileLimit);
  if (input.file.failed()) return fileError(io, input.name, input.file.why());
  const PrinterSetup setup = printerSetupOf(opt);
  // What the stream makes is known first, from a run of the printer that keeps nothing:
  // nothing is drawn for a stream that is refused.
  const PrintSummary summary = emulatePrinter(input.file.bytes, setup, {});
  if (summary.truncated)
    return fileError(io, input.name,
                     "the stream prints more than " + std::to_string(setup.maxPages) + " pages or " +
                         std::to_string(setup.maxGlyphs) + " characters; nothing written");
  // A printer that is sent nothing to print (a print declined at the elite question sends
  // no byte) leaves the paper as it was: an output file of an earlier print stays.
  if (summary.pages == 0) {
    io.err << "keystrip-print: " << shownName(input.name) << ": the stream prints nothing; nothing written\n";
    return kExitOk;
  }
  // Then each sheet is written as the printer lets it go, and let go in turn.
  if (opt.format == Format::Text) {
    std::string text;
    emulatePrinter(input.file.bytes, setup, [&](const PrintedSheet& sheet) { text += sheetText(sheet); });
    return writeOutput(io, opt, text);
  }
  const Paper paper = opt.paper.value_or(Paper::A4);
  const std::string title = input.fromStdin ? "keystrip printer stream" : titleOfFile(input.name);
  const std::optional<ScaleBar> bar = scaleBarOf(opt);
  return writeOutput(io, opt, drawn(io, [&] {
                       PdfDocument pdf(title);
                       emulatePrinter(input.file.bytes, setup, [&](const PrintedSheet& sheet) {
                         const PageSize size = pdfPageSizeOf(sheet, paper);
                         pdf.addPage(size, [&](cairo_t* cr) {
                           for (const PlacedRun& run : placeSheet(sheet)) drawPlacedRun(cr, run);
                           if (bar) drawScaleBarOnPage(cr, *bar, size.height);
                         });
                       });
                       return pdf.finish();
                     }));
}

// --help and --version, or nothing when neither is asked for.
std::optional<int> helpOrVersion(const PrintOptions& opt, const ToolStreams& io) {
  if (!opt.help && !opt.version) return std::nullopt;
  return writeStandardOutput(io, opt.help ? helpText() : versionText());
}

// Why the output cannot go where it would, or nothing: a PDF, a PNG or a data file is never
// written to a terminal.
std::optional<std::string> outputRefusal(const PrintOptions& opt, const ToolStreams& io) {
  const bool toStdout = opt.output.empty() || opt.output == "-";
  if (!toStdout || !io.outIsTerminal) return std::nullopt;
  if (opt.format == Format::Pdf) return "will not write a PDF to a terminal; name the file with -o FILE";
  if (opt.format == Format::Png) return "will not write a PNG to a terminal; name the file with -o FILE";
  if (opt.format == Format::Tpl) return "will not write a data file to a terminal; name the file with -o FILE";
  return std::nullopt;
}

// The template of the input file, a data file or a text form.
OrExit<TemplateInput> readTemplate(const InputFile& input, const PrintOptions& opt, const ToolStreams& io) {
  if (input.file.failed()) return Exit{fileError(io, input.name, input.file.why())};
  TemplateInputResult read = readTemplateInput(input.file.bytes, shownName(input.name), isTextFormName(opt.templateFile));
  if (!read.input) {
    io.err << "keystrip-print: " << read.error << "\n";
    return Exit{kExitBadFile};
  }
  return std::move(*read.input);
}

// The classic drawing as a page: the PDF and its SVG and PNG.
bool classicPage(const PrintOptions& opt) {
  return opt.layout == Layout::Classic &&
         (opt.format == Format::Pdf || opt.format == Format::Svg || opt.format == Format::Png);
}

// The printer settings, where they matter: the stream carries the control strings and the
// line count; the PDF and its SVG and PNG need the line spacing unless it is given. The
// top-row strip has no lines to space. Where they do not matter, the defaults.
OrExit<PrinterCodes> readPrinterSettings(const PrintOptions& opt, const TemplateData& tpl, const ToolStreams& io) {
  PrinterCodes codes;
  const bool needSetup = !opt.setup.empty() || opt.format == Format::Stream || (classicPage(opt) && !opt.spacing);
  if (needSetup) {
    const std::string setupPath = opt.setup.empty() ? settingsFileName() : opt.setup;
    ReadResult setup = readWholeFile(setupPath, kSettingsFileLimit);
    if (setup.failed()) {
      if (opt.setup.empty() && setup.errorNumber == ENOENT) {
        io.err << "keystrip-print: no SETUP.PRT in the current directory (name a settings file with --setup FILE"
               << (classicPage(opt) ? ", or give --spacing 48 or 72" : "") << ")\n";
        return Exit{kExitBadFile};
      }
      return Exit{fileError(io, setupPath, setup.why())};
    }
    std::optional<PrinterCodes> read = parsePrinterCodes(setup.bytes);
    if (!read) return Exit{fileError(io, setupPath, "not a printer settings file")};
    codes = std::move(*read);
    if (opt.format == Format::Stream) {
      int entry = pitchEntryOf(tpl.printSizeCode);
      if (!pitchAvailable(codes, entry))
        return Exit{fileError(io, setupPath,
                              "the printer has no setting for " +
                                  std::to_string(printSizeOf(tpl.printSizeCode).charsPerInch) +
                                  " characters per inch (the PDF prints at any size: --format pdf)")};
      if (eliteAtPanel(codes, tpl.printSizeCode))
        io.err << "keystrip-print: note: set the printer to elite at its control panel before printing this\n";
    }
  }
  if (opt.spacing) codes.lineSpacing = *opt.spacing;
  return codes;
}

// The classic drawing's lines placed at true scale, or the end of the run when they do not
// fit the page.
OrExit<std::vector<PlacedLine>> placedOnPage(const std::vector<PrintedLine>& lines, const TemplateData& tpl,
                                             const PrinterCodes& codes, PageSize page, const std::string& inputName,
                                             const ToolStreams& io) {
  std::vector<PlacedLine> placed =
      placeLines(lines, charsPerInchOf(tpl.printSizeCode), linesPerInchOf(codes.lineSpacing));
  if (auto problem = fitProblem(placed, page)) return Exit{fileError(io, inputName, *problem)};
  return placed;
}

// The classic drawing in the options' format.
OrExit<std::string> classicOutput(const PrintOptions& opt, const TemplateData& tpl, const PrinterCodes& codes,
                                  const std::string& inputName, const std::string& title, const ToolStreams& io) {
  // A stored template is printed as the first print of a run: no reset string before it.
  const std::vector<PrintedLine> lines = renderLines(tpl, codes, /*previousPitchEntry=*/0);
  switch (opt.format) {
    case Format::Stream: return streamBytes(lines);
    case Format::Text: return textPreview(lines);
    case Format::Toml:
    case Format::Tpl:  // made from the template, not from its drawing
    case Format::Pdf:
    case Format::Svg:
    case Format::Png: break;
  }
  const PageSize page = pageSizeOf(opt.paper.value_or(Paper::A4));
  const OrExit<std::vector<PlacedLine>> placed = placedOnPage(lines, tpl, codes, page, inputName, io);
  if (const Exit* e = std::get_if<Exit>(&placed)) return *e;
  const std::vector<PlacedLine>& onPage = std::get<std::vector<PlacedLine>>(placed);
  return drawn(io, [&] {
    return opt.format == Format::Pdf
               ? pdfBytes(onPage, page, title, scaleBarOf(opt))
               : pagePictureBytes(onPage, page, opt.format, opt.dpi.value_or(kDefaultDpi), scaleBarOf(opt));
  });
}

int printTemplate(const PrintOptions& opt, const ToolStreams& io);

// One template of a sheet as its piece: its strip, or its classic drawing's lines. The
// printer settings are read for the first classic drawing and kept in `settings` for the
// others.
OrExit<SheetPiece> sheetPiece(const PrintOptions& opt, const ToolStreams& io, std::optional<PrinterCodes>& settings) {
  const InputFile input = readInput(opt, io, kTemplateFileLimit);
  const OrExit<TemplateInput> read = readTemplate(input, opt, io);
  if (const Exit* e = std::get_if<Exit>(&read)) return *e;
  const TemplateInput& template_ = std::get<TemplateInput>(read);
  if (opt.layout == Layout::TopRow) {
    if (auto problem = stripDrawingProblem(template_.keys)) return Exit{fileError(io, input.name, *problem)};
    StripLayoutResult laid = stripLayoutOf(template_, opt);
    if (!laid.layout) return Exit{fileError(io, input.name, laid.refusal)};
    return stripPiece(std::move(*laid.layout), hasEscCell(template_.keys), opt.colourModifiers);
  }
  const DataTemplateResult fit = dataOf(template_, DataUse::ClassicDrawing);
  if (!fit.data) return Exit{fileError(io, input.name, fit.refusal)};
  if (!settings) {
    // A sheet is never a stream: the settings do not depend on the template read.
    OrExit<PrinterCodes> codes = readPrinterSettings(opt, *fit.data, io);
    if (const Exit* e = std::get_if<Exit>(&codes)) return *e;
    settings = std::move(std::get<PrinterCodes>(codes));
  }
  const std::vector<PrintedLine> lines = renderLines(*fit.data, *settings, 0);
  OrExit<std::vector<PlacedLine>> placed =
      placedOnPage(lines, *fit.data, *settings, pageSizeOf(opt.paper.value_or(Paper::A4)), input.name, io);
  if (const Exit* e = std::get_if<Exit>(&placed)) return *e;
  return classicPiece(std::move(std::get<std::vector<PlacedLine>>(placed)));
}

// Several templates: the text of each under its name, or a sheet of them.
int printSheet(const PrintOptions& opt, const ToolStreams& io) {
  if (opt.format == Format::Text) {
    std::string text;
    for (const std::string& file : opt.templateFiles) {
      PrintOptions one = opt;
      one.templateFile = file;
      std::ostringstream out;
      const int status = printTemplate(one, {out, io.err, io.in, false});
      if (status != kExitOk) return status;
      // The name as typed, but no control code of it reaches the terminal.
      std::string name = file;
      for (char& c : name)
        if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
      text += (text.empty() ? "--- " : "\n--- ") + name + " ---\n" + out.str();
    }
    return writeOutput(io, opt, text);
  }
  if (opt.layout == Layout::TopRow)
    if (auto problem = stripFitProblem(opt)) return usageError(io, *problem);
  std::vector<SheetPiece> pieces;
  std::optional<PrinterCodes> settings;
  for (const std::string& file : opt.templateFiles) {
    PrintOptions one = opt;
    one.templateFile = file;
    OrExit<SheetPiece> piece = sheetPiece(one, io, settings);
    if (const Exit* e = std::get_if<Exit>(&piece)) return e->status;
    pieces.push_back(std::move(std::get<SheetPiece>(piece)));
  }
  SheetResult sheet;
  const OrExit<std::string> made = drawn(io, [&] {
    sheet = sheetOutput(pieces, opt, "keystrip templates");
    return sheet.bytes;
  });
  if (std::get_if<Exit>(&made) == nullptr && !sheet.refusal.empty()) {
    if (sheet.tooManyForOnePage) return usageError(io, sheet.refusal);
    io.err << "keystrip-print: " << sheet.refusal << "\n";
    return kExitBadFile;
  }
  return writeOutput(io, opt, made);
}

// --input=template: the stored template in the options' layout and format.
int printTemplate(const PrintOptions& opt, const ToolStreams& io) {
  if (opt.layout == Layout::TopRow)
    if (auto problem = stripFitProblem(opt)) return usageError(io, *problem);
  const InputFile input = readInput(opt, io, kTemplateFileLimit);
  const OrExit<TemplateInput> read = readTemplate(input, opt, io);
  if (const Exit* e = std::get_if<Exit>(&read)) return e->status;
  const TemplateInput& template_ = std::get<TemplateInput>(read);
  const std::string fileTitle = input.fromStdin ? "keystrip template" : titleOfFile(opt.templateFile);
  // The text form and the strip take the whole template; the classic drawing and the data
  // file only one that fits them.
  if (opt.format == Format::Toml) return writeOutput(io, opt, textFormOf(template_.keys));
  if (opt.layout == Layout::TopRow && opt.format != Format::Tpl) {
    // Only a drawing asks the fonts: the terminal's sketch is text.
    if (opt.format != Format::Text) {
      if (auto problem = stripDrawingProblem(template_.keys)) return fileError(io, input.name, *problem);
      if (StripLayoutResult laid = stripLayoutOf(template_, opt); !laid.layout)
        return fileError(io, input.name, laid.refusal);
    }
    return writeOutput(io, opt, drawn(io, [&] { return stripOutput(template_, opt, fileTitle); }));
  }
  const DataTemplateResult fit =
      dataOf(template_, opt.format == Format::Tpl ? DataUse::DataFile : DataUse::ClassicDrawing);
  if (!fit.data) return fileError(io, input.name, fit.refusal);
  const TemplateData& t = *fit.data;
  if (opt.format == Format::Tpl) return writeOutput(io, opt, formatTemplateFile(t));
  const OrExit<PrinterCodes> codes = readPrinterSettings(opt, t, io);
  if (const Exit* e = std::get_if<Exit>(&codes)) return e->status;

  // The program name is a template text, code page 437; a file name is the user's, UTF-8.
  std::string title = utf8Of(trimmed(t.programName));
  if (title.empty()) title = fileTitle;
  return writeOutput(io, opt, classicOutput(opt, t, std::get<PrinterCodes>(codes), input.name, title, io));
}

}  // namespace

int replaceFile(const std::string& path, std::string_view bytes) {
  // A regular file is replaced whole, and refused as the program's own stores refuse it
  // when it may not be written; a device or a pipe (/dev/stdout, a printer) has nothing to
  // rename over and is written into as it is, within the time limit.
  posix::ReplaceOptions options;
  options.nonRegular = posix::NonRegular::WriteInto;
  options.newFileMode = 0666;
  options.patience.limit = printTimeLimit();
  return posix::replaceFile(path, bytes, options);
}

int runPrintTool(const std::vector<std::string>& args, ToolStreams io) {
  const ParsedCommandLine cl = parseCommandLine(args, io.outIsTerminal);
  if (!cl.error.empty()) return usageError(io, cl.error);
  const PrintOptions& opt = cl.options;
  if (auto status = helpOrVersion(opt, io)) return *status;
  if (!posix::timeLimitSetting(std::getenv(posix::kPrintTimeoutVariable), posix::kPrintTimeLimit))
    return usageError(io, posix::kPrintTimeoutRule);
  if (auto refusal = outputRefusal(opt, io)) return usageError(io, *refusal);
  if (opt.input == Input::Stream) return printStream(opt, io);
  return opt.templateFiles.size() > 1 ? printSheet(opt, io) : printTemplate(opt, io);
}

}  // namespace ks::tool
