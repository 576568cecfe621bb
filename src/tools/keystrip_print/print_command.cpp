#include "keystrip_print/print_command.h"

#include <cstdlib>
#include <stdexcept>

#include "core/shown_name.h"
#include "keystrip_print/print_pages.h"
#include "platform/print_time_limit.h"

namespace ks::tool {

namespace {

std::chrono::milliseconds printTimeLimit() {
  // A value that is no setting was refused before anything was printed.
  return posix::timeLimitSetting(std::getenv(posix::kPrintTimeoutVariable), posix::kPrintTimeLimit)
      .value_or(posix::kPrintTimeLimit);
}

int failed(std::ostream& err, const std::string& words) {
  err << "keystrip-print: " << shownName(words) << "\n";
  return 1;
}

}  // namespace

const char* pwgNameOf(Paper paper) {
  switch (paper) {
    case Paper::Letter: return "na_letter_8.5x11in";
    case Paper::A4: break;
  }
  return "iso_a4_210x297mm";
}

PrintOutcome<PrintSheet> printSheetFor(const PrinterAbilities& abilities, std::optional<Paper> asked) {
  if (asked) {
    const char* name = pwgNameOf(*asked);
    if (const PrinterMedia* m = findMedia(abilities, name)) return PrintSheet{*asked, *m};
    // A printer that does not list the sheet is sent it all the same: it says so itself
    // when it has none.
    PrinterMedia m;
    m.name = name;
    m.widthMm = *asked == Paper::A4 ? 210 : 215.9;
    m.heightMm = *asked == Paper::A4 ? 297 : 279.4;
    return PrintSheet{*asked, m};
  }
  const PrinterMedia& d = abilities.defaultMedia;
  for (Paper p : {Paper::A4, Paper::Letter})
    if (d.name == pwgNameOf(p)) return PrintSheet{p, d};
  return PrintFailure{"the printer's paper is " + (d.name.empty() ? std::string("not known") : d.name) +
                      "; give --paper=a4 or --paper=letter"};
}

int printOnDestination(const std::string& destination, std::optional<Paper> paper, const std::string& title,
                       const DrawPages& draw, std::ostream& out, std::ostream& err) {
  PrintOutcome<PrintDestination> opened = PrintDestination::open(destination, printTimeLimit());
  if (const auto* f = std::get_if<PrintFailure>(&opened)) return failed(err, f->words);
  PrintDestination& printer = std::get<PrintDestination>(opened);
  const PrintOutcome<DocumentFormat> format = documentFormatFor(printer.abilities());
  if (const auto* f = std::get_if<PrintFailure>(&format))
    return failed(err, printer.shownName() + ": " + f->words);
  const PrintOutcome<PrintSheet> sheet = printSheetFor(printer.abilities(), paper);
  if (const auto* f = std::get_if<PrintFailure>(&sheet)) return failed(err, printer.shownName() + ": " + f->words);
  const PrintSheet& on = std::get<PrintSheet>(sheet);
  std::string document;
  try {
    PrintPages pages(printer.abilities(), std::get<DocumentFormat>(format), on.media, title);
    if (std::optional<int> status = draw(pages, on)) return *status;
    document = pages.finish();
  } catch (const std::runtime_error& e) {
    err << "keystrip-print: " << e.what() << "\n";
    return 1;
  }
  const PrintOutcome<int> job = printer.submit(title, std::get<DocumentFormat>(format), document, on.media);
  if (const auto* f = std::get_if<PrintFailure>(&job)) return failed(err, f->words);
  out << "printed on " << shownName(printer.shownName()) << " as job " << std::get<int>(job) << "\n";
  out.flush();
  return 0;
}

int tellDefaultDestination(std::ostream& out, std::ostream& err) {
  PrintOutcome<PrintDestination> opened = PrintDestination::open("", printTimeLimit());
  if (const auto* f = std::get_if<PrintFailure>(&opened)) return failed(err, f->words);
  out << shownName(std::get<PrintDestination>(opened).shownName()) << "\n";
  out.flush();
  return 0;
}

}  // namespace ks::tool
