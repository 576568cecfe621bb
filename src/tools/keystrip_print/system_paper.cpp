/*
 * Chooses the page's paper and the clear edges around it. systemPaperSetting gathers what libpaper
 * and the locale say, and choosePaper ranks that behind the caller's paper and the destination's
 * sheet without asking the system anything itself. Sheet sizes are compared in millimetres, while
 * margins leave here in points.
 */
#include "keystrip_print/system_paper.h"

#include <langinfo.h>
#include <locale.h>
#include <paper.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "core/page_units.h"
#include "core/strip_layout.h"

namespace ks::tool {

namespace {

// Millimetres to points.
double points(double mm) { return mm * kPointsPerMm; }

}  // namespace

SystemPaperSetting systemPaperSetting() {
  SystemPaperSetting s;
  {
    const PaperTable table;
    const std::unique_ptr<char, decltype(&std::free)> name(systempapername(), &std::free);
    if (name && *name) {
      s.configured = name.get();
      const char* fromEnvironment = std::getenv("PAPERSIZE");
      const char* file = std::getenv("PAPERCONF");
      // Names the source for choosePaper's note; a variable set to an empty text counts as unset.
      s.configuredBy = fromEnvironment && *fromEnvironment ? "PAPERSIZE" : file && *file ? file : systempapersizefile();
    }
  }
  // The locale's paper, without leaving the locale changed for the rest of the program.
  const char* before = setlocale(LC_PAPER, nullptr);
  // Copied, because a later setlocale call may overwrite the text it returned.
  const std::string old = before ? before : "C";
  if (setlocale(LC_PAPER, "") != nullptr) {
    // glibc hands back the number itself in place of a pointer, so it is cast and not read
    // through.
    const auto width = static_cast<int>(reinterpret_cast<std::intptr_t>(nl_langinfo(_NL_PAPER_WIDTH)));
    const auto height = static_cast<int>(reinterpret_cast<std::intptr_t>(nl_langinfo(_NL_PAPER_HEIGHT)));
    if (width > 0 && height > 0) s.localeMm = std::pair{width, height};
    setlocale(LC_PAPER, old.c_str());
  }
  return s;
}

PaperChoice choosePaper(const std::optional<Paper>& given, std::optional<double> marginMm,
                        const std::optional<Destination>& destination, const SystemPaperSetting& system) {
  PaperChoice c{Paper::A4, marginsAllRound(points(marginMm.value_or(kDefaultUnprintableMm))), ""};
  if (given) {
    c.paper = *given;
  } else if (destination) {
    const DestinationSheet& d = destination->defaultSheet;
    c.paper = paperOfMillimetres(static_cast<int>(std::lround(d.widthMm)), static_cast<int>(std::lround(d.heightMm)));
  } else if (!system.configured.empty()) {
    if (std::optional<Paper> named = paperNamed(system.configured)) {
      c.paper = *named;
    } else {
      // A configured name that is unknown ends in A4 with a note; the locale's paper is not tried
      // after it.
      c.note = "the system's paper size '" + system.configured + "' (" + system.configuredBy +
               ") is not one libpaper knows; the pages are A4";
    }
  } else if (system.localeMm) {
    c.paper = paperOfMillimetres(system.localeMm->first, system.localeMm->second);
  }
  if (destination) {
    // The destination's sheet of this size, else its default one, says what it cannot print.
    const double widthMm = c.paper.widthInches * kMmPerInch, heightMm = c.paper.heightInches * kMmPerInch;
    // Inches and whole millimetres do not agree exactly, hence the tolerance: 215.9 mm against 216
    // mm differs by 0.1 and matches.
    const DestinationSheet* sheet = &destination->defaultSheet;
    for (const DestinationSheet& s : destination->sheets)
      if (std::abs(s.widthMm - widthMm) < 1 && std::abs(s.heightMm - heightMm) < 1) sheet = &s;
    if (sheet->unprintableMm) {
      const SheetMargins& mm = *sheet->unprintableMm;
      const SheetMargins own{points(mm.left), points(mm.right), points(mm.top), points(mm.bottom)};
      // Without --margin the destination's own edges replace the default ones, even where they are
      // narrower.
      c.printable = marginMm ? widerOf(c.printable, own) : own;
    }
  }
  return c;
}

}  // namespace ks::tool
