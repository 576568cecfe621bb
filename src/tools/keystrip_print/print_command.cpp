/*
 * Carries a print from the user's choice of printer to the line that names the job. The library is
 * loaded first, then the destination is opened and its abilities settle the document format and
 * the sheet. The caller's callback draws for that sheet, and the finished bytes are submitted
 * last. A failure at one step ends the command, so a drawing that stops sends no job.
 */
#include "keystrip_print/print_command.h"

#include <cmath>
#include <cstdlib>

#include "core/page_units.h"
#include "core/shown_name.h"
#include "keystrip_print/libcups.h"
#include "keystrip_print/outputs.h"
#include "platform/print_time_limit.h"

namespace ks::tool {

namespace {

std::chrono::milliseconds printTimeLimit() {
  // A value that is no setting was refused before anything was printed.
  return posix::printTimeLimitOf(std::getenv).value_or(posix::kPrintTimeLimit);
}

Stop failed(const std::string& words) { return Stop{shownName(words), kExitBadFile}; }

}  // namespace

std::string pwgNameOf(const Paper& paper) {
  // libcups knows the PWG names of the sizes, in hundredths of a millimetre.
  const int width = static_cast<int>(std::lround(paper.widthInches * 2540));
  // In these units a letter sheet of 8.5 x 11 inches is 21590 x 27940.
  const int height = static_cast<int>(std::lround(paper.heightInches * 2540));
  if (const pwg_media_t* media = libcups().pwgMediaForSize(width, height); media != nullptr && media->pwg != nullptr)
    return media->pwg;
  // Reached when the size has no name in the table: libcups is asked to compose a custom one, and
  // a plain name made of the two numbers is the last resort.
  char name[128];
  if (libcups().pwgFormatSizeName(name, sizeof name, "custom", nullptr, width, height, nullptr)) return name;
  return "custom_" + std::to_string(width) + "x" + std::to_string(height);
}

PrintOutcome<PrintSheet> printSheetFor(const PrinterAbilities& abilities, std::optional<Paper> asked) {
  if (asked) {
    const std::string name = pwgNameOf(*asked);
    if (const PrinterMedia* m = findMedia(abilities, name)) return PrintSheet{*asked, *m, abilities.media};
    // A printer that does not list the sheet is sent it all the same: it says so itself
    // when it has none.
    const PaperInches inches = paperInchesOf(*asked);
    // The margins are left as PrinterMedia starts them, since the printer told nothing about this
    // sheet.
    PrinterMedia m;
    m.name = name;
    m.widthMm = inches.width * kMmPerInch;
    m.heightMm = inches.height * kMmPerInch;
    return PrintSheet{*asked, m, abilities.media};
  }
  // The printer's own paper, whatever its size.
  const PrinterMedia& d = abilities.defaultMedia;
  // The paper is made from whole millimetres, but the media keeps the printer's exact size: 215.9
  // x 279.4 is passed on as 216 x 279.
  if (d.widthMm > 0 && d.heightMm > 0)
    return PrintSheet{
        paperOfMillimetres(static_cast<int>(std::lround(d.widthMm)), static_cast<int>(std::lround(d.heightMm))), d,
        abilities.media};
  return PrintFailure{"the printer's paper is " + (d.name.empty() ? std::string("not known") : d.name) +
                      "; give --paper=a4 or --paper=letter"};
}

Result<Done> printOnDestination(const std::string& destination, std::optional<Paper> paper, const DrawPages& draw,
                                std::ostream& out) {
  if (const Result<const Libcups*> loaded = loadLibcups(); !loaded) return loaded.stop();
  // The time limit starts to run here, so the time spent drawing counts against it too.
  PrintOutcome<PrintDestination> opened = PrintDestination::open(destination, printTimeLimit());
  if (const auto* f = std::get_if<PrintFailure>(&opened)) return failed(f->words);
  PrintDestination& printer = std::get<PrintDestination>(opened);
  const PrintOutcome<DocumentFormat> format = documentFormatFor(printer.abilities());
  if (const auto* f = std::get_if<PrintFailure>(&format)) return failed(printer.shownName() + ": " + f->words);
  const PrintOutcome<PrintSheet> sheet = printSheetFor(printer.abilities(), paper);
  if (const auto* f = std::get_if<PrintFailure>(&sheet)) return failed(printer.shownName() + ": " + f->words);
  const PrintSheet& on = std::get<PrintSheet>(sheet);
  PrintPages pages(printer.abilities(), std::get<DocumentFormat>(format), on.media);
  // A title for drawings that set none. It has to come before the callback, which may replace it,
  // and the job takes whatever title stands afterwards.
  pages.titled("keystrip");
  Result<std::string> document = drawn([&]() -> Result<std::string> {
    if (Result<Done> drew = draw(pages, on); !drew) return drew.stop();
    return pages.finish();
  });
  if (!document) return document.stop();
  const PrintOutcome<int> job = printer.submit(pages.title(), std::get<DocumentFormat>(format), *document, on.media);
  if (const auto* f = std::get_if<PrintFailure>(&job)) return failed(f->words);
  return writeStandardOutput(
      out, "printed on " + shownName(printer.shownName()) + " as job " + std::to_string(std::get<int>(job)) + "\n");
}

// Opening also asks the printer for its abilities, so a default printer that does not answer gives
// a stop instead of its name.
Result<Done> tellDefaultDestination(std::ostream& out) {
  if (const Result<const Libcups*> loaded = loadLibcups(); !loaded) return loaded.stop();
  PrintOutcome<PrintDestination> opened = PrintDestination::open("", printTimeLimit());
  if (const auto* f = std::get_if<PrintFailure>(&opened)) return failed(f->words);
  return writeStandardOutput(out, shownName(std::get<PrintDestination>(opened).shownName()) + "\n");
}

}  // namespace ks::tool
