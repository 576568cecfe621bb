#pragma once
// --print: the pages the command would write as a PDF, sent to a printer instead, and
// --default-destination, the system's default printer named.
#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "keystrip_print/options.h"
#include "keystrip_print/page_sink.h"
#include "keystrip_print/print_service.h"

namespace ks::tool {

// The sheet the pages are laid out on when printing: the paper asked for, or the
// printer's own default, with the edges the printer cannot print on. The layout takes its
// paper and margins from here.
struct PrintSheet {
  Paper paper;
  PrinterMedia media;
};

// The PWG name of a paper of this program.
const char* pwgNameOf(Paper paper);

// The sheet of `abilities` to lay the pages out on: `asked` when given (the printer's own
// margins for it when it has that sheet), else the printer's default, which must be a
// paper this program lays out on; or why there is none.
PrintOutcome<PrintSheet> printSheetFor(const PrinterAbilities& abilities, std::optional<Paper> asked);

// Draws the pages on the sink for the sheet; a status other than nothing ends the print
// before anything is sent (its message written already).
using DrawPages = std::function<std::optional<int>(PageSink& pages, const PrintSheet& sheet)>;

// Prints on `destination` (empty: the default one) within the print time limit: one line
// on `out` naming the printer and the job, status 0; or the printer's or the service's
// words on `err` and status 1. A drawing that cairo cannot make is reported as the file
// outputs report it.
int printOnDestination(const std::string& destination, std::optional<Paper> paper, const std::string& title,
                       const DrawPages& draw, std::ostream& out, std::ostream& err);

// The default printer's name on `out`, status 0; or why there is none on `err`, status 1.
int tellDefaultDestination(std::ostream& out, std::ostream& err);

}  // namespace ks::tool
