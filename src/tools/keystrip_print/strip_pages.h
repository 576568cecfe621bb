#pragma once
// The top-row strips on the pages of the paper: which way the pages lie, what they keep
// clear at their edges, and which strips are cut into pieces to stay inside the printable
// area; the words that say so.
#include <optional>
#include <string>
#include <vector>

#include "core/sheet_layout.h"
#include "core/strip_layout.h"
#include "keystrip_print/layout.h"
#include "keystrip_print/options.h"

namespace ks::tool {

struct StripPages {
  PageSize page;                                // as it lies
  SheetMargins margins;                         // what the strips keep clear of its edges
  SheetMargins printable;                       // the printable area's margins on the page as it lies
  std::vector<std::vector<StripPiece>> pieces;  // each strip's
};

// The pages for strips of these measures on the options' paper, or why there are none
// (worded for "keystrip-print: ...").
struct StripPagesResult {
  std::optional<StripPages> pages;
  std::string problem;
};
StripPagesResult stripPages(const std::vector<StripMeasures>& strips, const PrintOptions& o);

// "the strip is printed in two pieces, cut between Esc and F1"; empty for a whole strip.
std::string piecesNote(const std::vector<StripPiece>& pieces);

}  // namespace ks::tool
