#pragma once
// Which paper the pages are laid out on and where on it nothing is printed. The paper is
// the one asked for with --paper; else, when printing, the destination's own; else the
// system's as Debian keeps it (PAPERSIZE, then the file PAPERCONF names or /etc/papersize,
// read through libpaper), then the locale's LC_PAPER, then A4. The printable area keeps
// 5 mm clear at every edge, or what --margin asks, and never less than the destination
// says it cannot print on.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/sheet_layout.h"
#include "keystrip_print/paper.h"

namespace ks::tool {

// What the system says, read once: libpaper's paper name (empty when nothing sets one)
// and where it came from, and the locale's paper in millimetres.
struct SystemPaperSetting {
  std::string configured;
  std::string configuredBy;  // "PAPERSIZE" or the file's name
  std::optional<std::pair<int, int>> localeMm;
};
SystemPaperSetting systemPaperSetting();

// A sheet a print destination has, with the edges it cannot print on when it says so.
struct DestinationSheet {
  double widthMm = 0, heightMm = 0;
  std::optional<SheetMargins> unprintableMm;
};
struct Destination {
  DestinationSheet defaultSheet;
  std::vector<DestinationSheet> sheets;  // every sheet it has, the default one among them
};

struct PaperChoice {
  Paper paper;
  SheetMargins printable;  // points clear at each edge of the page as it stands upright
  std::string note;        // a line for standard error, or empty
};

// The paper and the printable area for the pages. `marginMm` is --margin's value when
// given; `destination` the destination's sheets when printing.
PaperChoice choosePaper(const std::optional<Paper>& given, std::optional<double> marginMm,
                        const std::optional<Destination>& destination, const SystemPaperSetting& system);

}  // namespace ks::tool
