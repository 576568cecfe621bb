#pragma once
// --print: the pages the command would write as a PDF, sent to a printer instead, and
// --default-destination, the system's default printer named.
#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "keystrip_print/paper.h"
#include "keystrip_print/print_pages.h"
#include "keystrip_print/print_service.h"
#include "keystrip_print/result.h"

namespace ks::tool {

// The sheet the pages are laid out on when printing: the paper asked for, or the
// printer's own default, with the edges the printer cannot print on (media's margins).
// The page layout takes its paper and margins from here.
struct PrintSheet {
  Paper paper;
  PrinterMedia media;
  std::vector<PrinterMedia> sheets;  // every sheet the printer has, with its margins
};

// The PWG name of a paper of this program.
const char* pwgNameOf(Paper paper);

// The sheet of `abilities` to lay the pages out on: `asked` when given (the printer's own
// margins for it when it has that sheet), else the printer's default, which must be a
// paper this program lays out on; or why there is none.
PrintOutcome<PrintSheet> printSheetFor(const PrinterAbilities& abilities, std::optional<Paper> asked);

// Draws the pages on `pages` for the sheet, or stops the print before anything is sent.
using DrawPages = std::function<Result<Done>(PrintPages& pages, const PrintSheet& sheet)>;

// Prints on `destination` (empty: the default one) within the print time limit: one line
// on `out` naming the printer and the job; or a stop in the printer's or the service's
// words.
Result<Done> printOnDestination(const std::string& destination, std::optional<Paper> paper, const DrawPages& draw,
                                std::ostream& out);

// The default printer's name on `out`; or a stop saying why there is none.
Result<Done> tellDefaultDestination(std::ostream& out);

}  // namespace ks::tool
