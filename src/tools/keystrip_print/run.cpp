#include "keystrip_print/run.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>

#include "core/cp437.h"
#include "core/printer_codes.h"
#include "core/render.h"
#include "core/shown_name.h"
#include "core/template_file.h"
#include "core/text.h"
#include "keystrip_print/classic_fonts.h"
#include "keystrip_print/document_print.h"
#include "keystrip_print/help_text.h"
#include "keystrip_print/inputs.h"
#include "keystrip_print/layout.h"
#include "keystrip_print/option_rules.h"
#include "keystrip_print/options.h"
#include "keystrip_print/outputs.h"
#include "keystrip_print/pdf.h"
#include "keystrip_print/picture.h"
#include "keystrip_print/print_command.h"
#include "keystrip_print/print_pages.h"
#include "keystrip_print/result.h"
#include "keystrip_print/scale_bar.h"
#include "keystrip_print/starter.h"
#include "keystrip_print/stream.h"
#include "keystrip_print/strip_render.h"
#include "keystrip_print/template_input.h"
#include "keystrip_print/text_form.h"
#include "platform/print_time_limit.h"

namespace ks::tool {

namespace {

// A document's title from the name of its input file: the name as the user's locale
// writes it (UTF-8), without its folders.
std::string titleOfFile(const std::string& path) { return utf8Name(std::filesystem::path(path).filename().string()); }

// --input=stream: the bytes a printer receives, laid out by the printer emulator.
Result<std::string> streamOutput(const PrintOptions& opt, const ToolStreams& io) {
  const Result<InputFile> input = readInput(opt, io.in, kStreamFileLimit);
  if (!input) return input.stop();
  const PrinterSetup setup = printerSetupOf(opt);
  // What the stream makes is known first, from a run of the printer that keeps nothing:
  // nothing is drawn for a stream that is refused.
  const PrintSummary summary = emulatePrinter(input->bytes, setup, {});
  if (summary.truncated)
    return fileStop(input->name, "the stream prints more than " + std::to_string(setup.maxPages) + " pages or " +
                                     std::to_string(setup.maxGlyphs) + " characters; nothing written");
  // A printer that is sent nothing to print (a print declined at the elite question sends
  // no byte) leaves the paper as it was: an output file of an earlier print stays.
  if (summary.pages == 0) return Stop{shownName(input->name) + ": the stream prints nothing; nothing written", kExitOk};
  // Then each sheet is written as the printer lets it go, and let go in turn.
  if (opt.format == Format::Preview) {
    std::string text;
    emulatePrinter(input->bytes, setup, [&](const PrintedSheet& sheet) { text += sheetPreview(sheet); });
    return text;
  }
  const Paper& paper = opt.page.paper;
  const std::string title = input->fromStdin ? "keystrip printer stream" : titleOfFile(input->name);
  const std::optional<ScaleBar> bar = scaleBarOf(opt);
  return drawn([&] {
    const std::unique_ptr<PageSink> pdf = pdfPagesFor(opt, title);
    emulatePrinter(input->bytes, setup, [&](const PrintedSheet& sheet) {
      const PageSize size = pdfPageSizeOf(sheet, paper);
      pdf->addPage(size, [&](cairo_t* cr) {
        for (const PlacedRun& run : placeSheet(sheet)) drawPlacedRun(cr, run);
        if (bar) drawScaleBarOnPage(cr, *bar, size.height);
      });
    });
    return pdf->finish();
  });
}

// Why the output cannot go where it would, or nothing: a PDF, a PNG or a data file is never
// written to a terminal.
std::optional<Stop> outputRefusal(const PrintOptions& opt, const ToolStreams& io) {
  if (!io.outIsTerminal) return std::nullopt;
  if (opt.format == Format::Pdf) return usageStop("will not write a PDF to a terminal; name the file with -o FILE");
  if (opt.format == Format::Png) return usageStop("will not write a PNG to a terminal; name the file with -o FILE");
  if (opt.format == Format::Tpl)
    return usageStop("will not write a data file to a terminal; name the file with -o FILE");
  return std::nullopt;
}

// The classic drawing's lines at true scale: where the printer puts them, or inside the
// printable area where its margins are wider.
std::vector<PlacedLine> placedLinesOf(const std::vector<PrintedLine>& lines, const TemplateData& tpl,
                                      const PrinterCodes& codes, const PaperChoice& paper) {
  std::vector<PlacedLine> placed =
      placeLines(lines, charsPerInchOf(tpl.printSizeCode), linesPerInchOf(codes.lineSpacing));
  // Its characters' ink starts at their cells: no line of it crosses the area's edge.
  const SheetMargins& printable = paper.printable;
  moveInsideMargins(placed, printable.left, printable.top);
  return placed;
}

// The classic drawing's lines placed at true scale, or the stop when they do not fit the
// page.
Result<std::vector<PlacedLine>> placedOnPage(const std::vector<PrintedLine>& lines, const TemplateData& tpl,
                                             const PrinterCodes& codes, const PaperChoice& paper,
                                             const std::string& inputName) {
  std::vector<PlacedLine> placed = placedLinesOf(lines, tpl, codes, paper);
  if (auto problem = fitProblem(placed, pageSizeOf(paper.paper), std::max(0.25 * kPointsPerInch, paper.printable.right),
                                clearBelowDrawings(paper.printable)))
    return fileStop(inputName, *problem);
  return placed;
}

// The classic drawing in the options' format.
Result<std::string> classicOutput(const PrintOptions& opt, const TemplateData& tpl, const PrinterCodes& codes,
                                  const std::string& inputName, const std::string& title) {
  // A stored template is printed as the first print of a run: no reset string before it.
  const std::vector<PrintedLine> lines = renderLines(tpl, codes, /*previousPitchEntry=*/0);
  switch (opt.format) {
    case Format::Stream:
      return streamBytes(lines);
    case Format::Preview:
      return classicPreview(lines);
    case Format::Toml:
    case Format::Tpl:  // made from the template, not from its drawing
    case Format::Pdf:
    case Format::Svg:
    case Format::Png:
      break;
  }
  if (const Result<Done> drawable = classicCharactersDrawn(tpl, inputName); !drawable) return drawable.stop();
  const PageSize page = pageSizeOf(opt.page.paper);
  const Result<std::vector<PlacedLine>> placed = placedOnPage(lines, tpl, codes, opt.page, inputName);
  if (!placed) return placed.stop();
  return drawn([&] {
    return opt.format == Format::Pdf
               ? pdfBytes(*pdfPagesFor(opt, title), *placed, page, scaleBarOf(opt))
               : pagePictureBytes(*placed, page, opt.format, opt.dpi.value_or(kDefaultDpi), scaleBarOf(opt));
  });
}

// --input=template: the stored template in the options' layout and format.
Result<std::string> templateOutput(const PrintOptions& given, const ToolStreams& io) {
  if (given.layout == Layout::TopRow)
    if (auto problem = stripFitProblem(given)) return usageStop(*problem);
  const Result<InputFile> input = readInput(given, io.in, kTemplateFileLimit);
  if (!input) return input.stop();
  const Result<TemplateInput> read = readTemplate(*input, given);
  if (!read) return read.stop();
  const TemplateInput& template_ = *read;
  // A text form whose name did not tell it (standard input) takes its layout now, where
  // the other options allow the strip.
  PrintOptions opt = given;
  if (!template_.data && opt.layout == Layout::Classic) {
    PrintOptions strip = opt;
    strip.layout = layoutFor(opt, true);
    if (strip.layout == Layout::TopRow && combinationProblem(strip).empty() && !stripFitProblem(strip)) opt = strip;
  }
  const std::string fileTitle = input->fromStdin ? "keystrip template" : titleOfFile(opt.templateFile);
  // The text form and the strip take the whole template; the classic drawing and the data
  // file only one that fits them.
  if (opt.format == Format::Toml) return textFormOf(template_.keys);
  if (opt.layout == Layout::TopRow && opt.format != Format::Tpl) {
    // Only a drawing asks the fonts: the terminal's sketch is text.
    if (opt.format != Format::Preview) {
      if (auto problem = stripDrawingProblem(template_.keys)) return fileStop(input->name, *problem);
      if (StripLayoutResult laid = stripLayoutOf(template_, opt); !laid.layout)
        return fileStop(input->name, laid.refusal);
    }
    return drawn([&] { return stripOutput(template_, opt, fileTitle, io.err); });
  }
  const DataTemplateResult fit =
      dataOf(template_, opt.format == Format::Tpl ? DataUse::DataFile : DataUse::ClassicDrawing);
  if (!fit.data) return fileStop(input->name, fit.refusal);
  const TemplateData& t = *fit.data;
  if (opt.format == Format::Tpl) return formatTemplateFile(t);
  const Result<PrinterCodes> codes = readPrinterSettings(opt, t, io.err);
  if (!codes) return codes.stop();

  // The program name is a template text, code page 437; a file name is the user's, UTF-8.
  std::string title = utf8Of(trimmed(t.programName));
  if (title.empty()) title = fileTitle;
  return classicOutput(opt, t, *codes, input->name, title);
}

// One template of a document as its piece: its strip, or its classic drawing's lines. The
// printer settings are read for the first classic drawing and kept in `settings` for the
// others.
Result<DocumentPiece> documentPiece(const PrintOptions& opt, const ToolStreams& io,
                                    std::shared_ptr<const PrinterCodes>& settings) {
  const Result<InputFile> input = readInput(opt, io.in, kTemplateFileLimit);
  if (!input) return input.stop();
  const Result<TemplateInput> read = readTemplate(*input, opt);
  if (!read) return read.stop();
  const TemplateInput& template_ = *read;
  if (opt.layout == Layout::TopRow) {
    if (auto problem = stripDrawingProblem(template_.keys)) return fileStop(input->name, *problem);
    const StripLayoutResult laid = stripLayoutOf(template_, opt);
    if (!laid.layout) return fileStop(input->name, laid.refusal);
    return stripPiece(template_, opt, *laid.layout, shownName(input->name));
  }
  const DataTemplateResult fit = dataOf(template_, DataUse::ClassicDrawing);
  if (!fit.data) return fileStop(input->name, fit.refusal);
  if (const Result<Done> drawable = classicCharactersDrawn(*fit.data, input->name); !drawable) return drawable.stop();
  if (!settings) {
    // A document is never a stream: the settings do not depend on the template read.
    Result<PrinterCodes> codes = readPrinterSettings(opt, *fit.data, io.err);
    if (!codes) return codes.stop();
    settings = std::make_shared<const PrinterCodes>(std::move(*codes));
  }
  const std::vector<PrintedLine> lines = renderLines(*fit.data, *settings, 0);
  Result<std::vector<PlacedLine>> placed = placedOnPage(lines, *fit.data, *settings, opt.page, input->name);
  if (!placed) return placed.stop();
  // Only the template is kept: its lines are made again when its page is drawn.
  return classicPiece(*placed, [data = *fit.data, codes = settings, paper = opt.page] {
    return placedLinesOf(renderLines(data, *codes, 0), data, *codes, paper);
  });
}

// Several templates: the text of each under its name, or one document of them.
Result<std::string> documentOutput(const PrintOptions& opt, const ToolStreams& io) {
  if (opt.format == Format::Preview) {
    std::string text;
    for (const std::string& file : opt.templateFiles) {
      PrintOptions one = opt;
      one.templateFile = file;
      const Result<std::string> made = templateOutput(one, io);
      if (!made) return made.stop();
      // The name as typed, but no control code of it reaches the terminal.
      text += (text.empty() ? "--- " : "\n--- ") + shownName(file) + " ---\n" + *made;
    }
    return text;
  }
  if (opt.layout == Layout::TopRow)
    if (auto problem = stripFitProblem(opt)) return usageStop(*problem);
  std::vector<DocumentPiece> pieces;
  std::shared_ptr<const PrinterCodes> settings;
  pieces.reserve(opt.templateFiles.size());
  for (const std::string& file : opt.templateFiles) {
    PrintOptions one = opt;
    one.templateFile = file;
    Result<DocumentPiece> piece = documentPiece(one, io, settings);
    if (!piece) return piece.stop();
    pieces.push_back(std::move(*piece));
  }
  return drawn([&] { return documentBytes(pieces, opt, "keystrip templates", io.err); });
}

// What the run makes of its input, in the options' format.
Result<std::string> output(const PrintOptions& opt, const ToolStreams& io) {
  if (opt.input == Input::Stream) return streamOutput(opt, io);
  return opt.templateFiles.size() > 1 ? documentOutput(opt, io) : templateOutput(opt, io);
}

// --print: the PDF's pages drawn for the printer's sheet, and sent to it.
Result<Done> printed(const PrintOptions& opt, const ToolStreams& io) {
  return printOnDestination(
      *opt.printTo, opt.paper,
      [&](PrintPages& pages, const PrintSheet& sheet) -> Result<Done> {
        PrintOptions onSheet = opt;
        onSheet.paper = sheet.paper;
        onSheet.printPages = &pages;
        onSheet.printerSheet = sheet.media;
        onSheet.printerSheets = sheet.sheets;
        const PrintOptions settled = withPaperSettled(onSheet, io.err);
        if (std::string problem = pageProblem(settled); !problem.empty()) return usageStop(problem);
        if (const Result<std::string> made = output(settled, io); !made) return made.stop();
        return Done{};
      },
      io.out);
}

// The run after its command line: what it prints, written where the options say.
Result<Done> run(const PrintOptions& opt, const ToolStreams& io) {
  if (opt.help || opt.version) return writeStandardOutput(io.out, opt.help ? helpText() : versionText());
  if (!posix::printTimeLimitOf(std::getenv)) return usageStop(posix::printTimeoutRule());
  if (opt.starter) return writeStarter(io, opt);
  if (opt.defaultDestination) return tellDefaultDestination(io.out);
  if (opt.printTo) return printed(opt, io);
  if (auto refusal = outputRefusal(opt, io)) return *refusal;
  const PrintOptions settled = withPaperSettled(opt, io.err);
  if (std::string problem = pageProblem(settled); !problem.empty()) return usageStop(problem);
  return writeOutput(io, settled, output(settled, io));
}

// A printer's sheet as the paper's choice takes it: its size, and the edges it cannot
// print on when it says.
DestinationSheet sheetOf(const PrinterMedia& m) {
  DestinationSheet d{m.widthMm, m.heightMm, std::nullopt};
  if (m.marginsKnown) d.unprintableMm = SheetMargins{m.leftMm, m.rightMm, m.topMm, m.bottomMm};
  return d;
}

}  // namespace

Destination destinationOf(const PrinterMedia& sheet, const std::vector<PrinterMedia>& sheets) {
  Destination d{sheetOf(sheet), {}};
  for (const PrinterMedia& m : sheets) d.sheets.push_back(sheetOf(m));
  return d;
}

PrintOptions withPaperSettled(const PrintOptions& opt, std::ostream& err) {
  PrintOptions settled = opt;
  std::optional<Destination> destination;
  if (opt.printerSheet) destination = destinationOf(*opt.printerSheet, opt.printerSheets);
  if (!makesPages(opt) && !destination) return settled;
  // The system is asked only when nothing else names the paper.
  const SystemPaperSetting system = opt.paper || destination ? SystemPaperSetting{} : systemPaperSetting();
  settled.page = choosePaper(opt.paper, opt.marginMm, destination, system);
  if (!settled.page.note.empty()) err << "keystrip-print: note: " << settled.page.note << "\n";
  return settled;
}

int runPrintTool(const std::vector<std::string>& args, ToolStreams io) {
  Result<PrintOptions> opt = parseCommandLine(args, io.outIsTerminal);
  if (!opt) return reported(opt.stop(), io.err);
  // An output file that is a terminal, whatever its name, is taken as standard output on a
  // terminal is: the text unless a format is given, and never a PDF, a PNG or a data file.
  if (const bool toStdout = opt->output.empty() || opt->output == "-"; !toStdout) {
    io.outIsTerminal = namesTerminal(opt->output);
    opt = parseCommandLine(args, io.outIsTerminal);
    if (!opt) return reported(opt.stop(), io.err);
  }
  const Result<Done> done = run(*opt, io);
  return done ? kExitOk : reported(done.stop(), io.err);
}

}  // namespace ks::tool
