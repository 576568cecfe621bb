#include "keystrip_print/run.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <istream>
#include <optional>
#include <ostream>
#include <stdexcept>

#include "core/print_size.h"
#include "core/printer_codes.h"
#include "core/render.h"
#include "core/template_file.h"
#include "platform/posix_file.h"
#include "keystrip_print/layout.h"
#include "keystrip_print/options.h"
#include "keystrip_print/pdf.h"
#include "keystrip_print/stream.h"
#include "keystrip_print/strip_render.h"
#include "keystrip_print/template_input.h"
#include "keystrip_print/text_form.h"

namespace ks::tool {

namespace {

struct ReadResult {
  std::string bytes;
  std::string error;  // "" when read
};

// Template data files and settings files are small; a file larger than `limit` is neither.
ReadResult readWholeFile(const std::string& path, std::size_t limit) {
  // Pipes, FIFOs and /dev/stdin are inputs of a command-line tool too: read to their end.
  ReadResult r;
  if (int e = posix::readFile(path, limit + 1, r.bytes, posix::ReadNonRegular::ReadIt); e != 0) {
    r.bytes.clear();
    r.error = std::strerror(e);
  } else if (r.bytes.size() > limit) {
    r.error = "file too large";
  }
  return r;
}

ReadResult readStream(std::istream& in, std::size_t limit) {
  ReadResult r;
  char buf[65536];
  while (in.read(buf, sizeof buf) || in.gcount() > 0) {
    r.bytes.append(buf, static_cast<std::size_t>(in.gcount()));
    if (r.bytes.size() > limit) {
      r.error = "file too large";
      return r;
    }
  }
  if (in.bad()) r.error = "read error";
  return r;
}

int usageError(const ToolStreams& io, const std::string& message) {
  io.err << "keystrip-print: " << message << "\nTry 'keystrip-print --help' for more information.\n";
  return kExitUsage;
}

int fileError(const ToolStreams& io, const std::string& name, const std::string& message) {
  io.err << "keystrip-print: " << name << ": " << message << "\n";
  return kExitBadFile;
}

// SETUP.PRT of the current directory, found as the program finds it: a name that differs
// only in letter case will do when the exact one is missing.
std::string settingsFileName() {
  const std::string exact = "SETUP.PRT";
  std::error_code ec;
  if (std::filesystem::exists(exact, ec)) return exact;
  auto upper = [](std::string s) {
    for (char& c : s) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    return s;
  };
  for (std::filesystem::directory_iterator it(".", ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (upper(name) == exact) return name;
  }
  return exact;
}

std::string trimmed(const std::string& s) {
  std::size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// Writes the output bytes where the options say: standard output or a file replaced whole.
int writeOutput(const ToolStreams& io, const PrintOptions& opt, const std::string& bytes);

// --input=stream: the bytes a printer receives, laid out by the printer emulator.
int printStream(const PrintOptions& opt, const ToolStreams& io) {
  const bool fromStdin = opt.templateFile == "-";
  const std::string name = fromStdin ? "standard input" : opt.templateFile;
  ReadResult file = fromStdin ? readStream(io.in, kStreamFileLimit) : readWholeFile(opt.templateFile, kStreamFileLimit);
  if (!file.error.empty()) return fileError(io, name, file.error);
  const PrinterSetup setup = printerSetupOf(opt);
  PrintedPages pages = emulatePrinter(file.bytes, setup);
  if (pages.truncated)
    return fileError(io, name,
                     "the stream prints more than " + std::to_string(setup.maxPages) + " pages or " +
                         std::to_string(setup.maxGlyphs) + " characters; nothing written");
  // A printer that is sent nothing to print (a print declined at the elite question sends
  // no byte) leaves the paper as it was: an output file of an earlier print stays.
  if (pages.pageCount() == 0) {
    io.err << "keystrip-print: " << name << ": the stream prints nothing; nothing written\n";
    return kExitOk;
  }
  std::string bytes;
  if (opt.format == Format::Text) {
    bytes = pagesText(pages);
  } else {
    const Paper paper = opt.paper.value_or(Paper::A4);
    const std::vector<PdfPage> pdfPages = pdfPagesOf(pages, paper);
    const std::string title = fromStdin ? "keystrip printer stream" : std::filesystem::path(name).filename().string();
    try {
      bytes = pdfBytes(pdfPages, title, scaleBarOf(opt));
    } catch (const std::runtime_error& e) {
      io.err << "keystrip-print: " << e.what() << "\n";
      return kExitBadFile;
    }
  }
  return writeOutput(io, opt, bytes);
}

int writeOutput(const ToolStreams& io, const PrintOptions& opt, const std::string& bytes) {
  if (opt.output.empty() || opt.output == "-") {
    io.out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!io.out.flush()) return fileError(io, "standard output", "write error");
    return kExitOk;
  }
  if (std::string e = replaceFile(opt.output, bytes); !e.empty()) return fileError(io, opt.output, e);
  return kExitOk;
}

}  // namespace

std::string replaceFile(const std::string& path, std::string_view bytes) {
  // A regular file is replaced whole; a device or a pipe (/dev/stdout, a printer) has
  // nothing to rename over and is written into as it is, within the layer's time limit.
  posix::ReplaceOptions options;
  options.nonRegular = posix::NonRegular::WriteInto;
  options.newFileMode = 0666;
  options.patience.limit = posix::timeLimitSetting(std::getenv("KEYSTRIP_PRINT_TIMEOUT"), options.patience.limit);
  if (int e = posix::replaceFile(path, bytes, options)) return std::strerror(e);
  return "";
}

int runPrintTool(const std::vector<std::string>& args, ToolStreams io) {
  ParsedCommandLine cl = parseCommandLine(args, io.outIsTerminal);
  if (!cl.error.empty()) return usageError(io, cl.error);
  const PrintOptions& opt = cl.options;
  if (opt.help) {
    io.out << helpText();
    return io.out.flush() ? kExitOk : kExitBadFile;
  }
  if (opt.version) {
    io.out << versionText();
    return io.out.flush() ? kExitOk : kExitBadFile;
  }
  const bool toStdout = opt.output.empty() || opt.output == "-";
  if (opt.format == Format::Pdf && toStdout && io.outIsTerminal)
    return usageError(io, "will not write a PDF to a terminal; name the file with -o FILE");
  if (opt.format == Format::Png && toStdout && io.outIsTerminal)
    return usageError(io, "will not write a PNG to a terminal; name the file with -o FILE");
  if (opt.format == Format::Tpl && toStdout && io.outIsTerminal)
    return usageError(io, "will not write a data file to a terminal; name the file with -o FILE");
  if (opt.input == Input::Stream) return printStream(opt, io);
  if (opt.layout == Layout::TopRow)
    if (auto problem = stripFitProblem(opt)) return usageError(io, *problem);

  // The template.
  const bool fromStdin = opt.templateFile == "-";
  const std::string templateName = fromStdin ? "standard input" : opt.templateFile;
  ReadResult tplFile =
      fromStdin ? readStream(io.in, kTemplateFileLimit) : readWholeFile(opt.templateFile, kTemplateFileLimit);
  if (!tplFile.error.empty()) return fileError(io, templateName, tplFile.error);
  TemplateInputResult read = readTemplateInput(tplFile.bytes, templateName, isTextFormName(opt.templateFile));
  if (!read.input) {
    io.err << "keystrip-print: " << read.error << "\n";
    return kExitBadFile;
  }
  if (opt.format == Format::Toml) return writeOutput(io, opt, textFormOf(read.input->keys));
  const std::string fileTitle = fromStdin ? "keystrip template" : std::filesystem::path(opt.templateFile).filename().string();
  if (opt.layout == Layout::TopRow && opt.format != Format::Tpl) {
    if (auto problem = stripDrawingProblem(read.input->keys)) return fileError(io, templateName, *problem);
    try {
      return writeOutput(io, opt, stripOutput(*read.input, opt, fileTitle));
    } catch (const std::runtime_error& e) {
      io.err << "keystrip-print: " << e.what() << "\n";
      return kExitBadFile;
    }
  }
  DataTemplateResult fit = dataOf(*read.input, opt.format == Format::Tpl ? DataUse::DataFile : DataUse::ClassicDrawing);
  if (!fit.data) return fileError(io, templateName, fit.refusal);
  if (opt.format == Format::Tpl) return writeOutput(io, opt, formatTemplateFile(*fit.data));
  const TemplateData& tpl = *fit.data;
  PrinterCodes codes;

  // The printer settings, where they matter: the stream carries the control strings and
  // the line count; the PDF and its SVG and PNG need the line spacing unless it is given.
  // The top-row strip has no lines to space.
  const bool classicPage = opt.layout == Layout::Classic &&
                           (opt.format == Format::Pdf || opt.format == Format::Svg || opt.format == Format::Png);
  const bool needSetup = !opt.setup.empty() || opt.format == Format::Stream || (classicPage && !opt.spacing);
  if (needSetup) {
    std::string setupPath = opt.setup.empty() ? settingsFileName() : opt.setup;
    ReadResult setup = readWholeFile(setupPath, kSettingsFileLimit);
    if (!setup.error.empty()) {
      if (opt.setup.empty() && setup.error == std::strerror(ENOENT)) {
        io.err << "keystrip-print: no SETUP.PRT in the current directory (name a settings file with --setup FILE"
               << (classicPage ? ", or give --spacing 48 or 72" : "") << ")\n";
        return kExitBadFile;
      }
      return fileError(io, setupPath, setup.error);
    }
    if (!parsePrinterCodes(setup.bytes, codes)) return fileError(io, setupPath, "not a printer settings file");
    if (opt.format == Format::Stream) {
      int entry = pitchEntryOf(tpl.printSizeCode);
      if (!pitchAvailable(codes, entry))
        return fileError(io, setupPath,
                         "the printer has no setting for " + std::to_string(printSizeOf(tpl.printSizeCode).charsPerInch) +
                             " characters per inch (the PDF prints at any size: --format pdf)");
      if (entry == 2 && codes.entry[2].mode == 2)
        io.err << "keystrip-print: note: set the printer to elite at its control panel before printing this\n";
    }
  }
  if (opt.spacing) codes.lineSpacing = *opt.spacing;

  // A stored template is printed as the first print of a run: no reset string before it.
  std::vector<PrintedLine> lines = renderLines(tpl, codes, /*previousPitchEntry=*/0);

  std::string title = trimmed(tpl.programName);
  if (title.empty()) title = fileTitle;
  std::string bytes;
  switch (opt.format) {
    case Format::Stream:
      bytes = streamBytes(lines);
      break;
    case Format::Text:
      bytes = textPreview(lines);
      break;
    case Format::Toml:
    case Format::Tpl:
      break;  // written above, before the drawing
    case Format::Pdf:
    case Format::Svg:
    case Format::Png: {
      PageSize page = pageSizeOf(opt.paper.value_or(Paper::A4));
      std::vector<PlacedLine> placed =
          placeLines(lines, charsPerInchOf(tpl.printSizeCode), linesPerInchOf(codes.lineSpacing));
      if (auto problem = fitProblem(placed, page)) return fileError(io, templateName, *problem);
      try {
        bytes = opt.format == Format::Pdf
                    ? pdfBytes(placed, page, title, scaleBarOf(opt))
                    : pagePictureBytes(placed, page, opt.format, opt.dpi.value_or(kDefaultDpi), scaleBarOf(opt));
      } catch (const std::runtime_error& e) {
        io.err << "keystrip-print: " << e.what() << "\n";
        return kExitBadFile;
      }
      break;
    }
  }

  return writeOutput(io, opt, bytes);
}

}  // namespace ks::tool
