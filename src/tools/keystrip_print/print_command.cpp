#include "keystrip_print/print_command.h"

#include <cstdlib>

#include "core/shown_name.h"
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

const char* pwgNameOf(Paper paper) {
  switch (paper) {
    case Paper::Letter:
      return "na_letter_8.5x11in";
    case Paper::A4:
      break;
  }
  return "iso_a4_210x297mm";
}

PrintOutcome<PrintSheet> printSheetFor(const PrinterAbilities& abilities, std::optional<Paper> asked) {
  if (asked) {
    const char* name = pwgNameOf(*asked);
    if (const PrinterMedia* m = findMedia(abilities, name)) return PrintSheet{*asked, *m, abilities.media};
    // A printer that does not list the sheet is sent it all the same: it says so itself
    // when it has none.
    const PaperInches inches = paperInchesOf(*asked);
    PrinterMedia m;
    m.name = name;
    m.widthMm = inches.width * 25.4;
    m.heightMm = inches.height * 25.4;
    return PrintSheet{*asked, m, abilities.media};
  }
  const PrinterMedia& d = abilities.defaultMedia;
  for (Paper p : {Paper::A4, Paper::Letter})
    if (d.name == pwgNameOf(p)) return PrintSheet{p, d, abilities.media};
  return PrintFailure{"the printer's paper is " + (d.name.empty() ? std::string("not known") : d.name) +
                      "; give --paper=a4 or --paper=letter"};
}

Result<Done> printOnDestination(const std::string& destination, std::optional<Paper> paper, const DrawPages& draw,
                                std::ostream& out) {
  PrintOutcome<PrintDestination> opened = PrintDestination::open(destination, printTimeLimit());
  if (const auto* f = std::get_if<PrintFailure>(&opened)) return failed(f->words);
  PrintDestination& printer = std::get<PrintDestination>(opened);
  const PrintOutcome<DocumentFormat> format = documentFormatFor(printer.abilities());
  if (const auto* f = std::get_if<PrintFailure>(&format)) return failed(printer.shownName() + ": " + f->words);
  const PrintOutcome<PrintSheet> sheet = printSheetFor(printer.abilities(), paper);
  if (const auto* f = std::get_if<PrintFailure>(&sheet)) return failed(printer.shownName() + ": " + f->words);
  const PrintSheet& on = std::get<PrintSheet>(sheet);
  PrintPages pages(printer.abilities(), std::get<DocumentFormat>(format), on.media);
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

Result<Done> tellDefaultDestination(std::ostream& out) {
  PrintOutcome<PrintDestination> opened = PrintDestination::open("", printTimeLimit());
  if (const auto* f = std::get_if<PrintFailure>(&opened)) return failed(f->words);
  return writeStandardOutput(out, shownName(std::get<PrintDestination>(opened).shownName()) + "\n");
}

}  // namespace ks::tool
