#include "keystrip_print/paper.h"

#include <paper.h>

#include <cmath>

#include "core/page_units.h"

namespace ks::tool {

namespace {

// libpaper's table gives points rounded to a millionth: a size of whole millimetres is
// taken at its exact millimetres, so that A4 is 210 x 297 mm to the last digit.
Paper paperOfPoints(const char* name, double widthPt, double heightPt) {
  const double widthMm = widthPt / kPointsPerInch * kMmPerInch, heightMm = heightPt / kPointsPerInch * kMmPerInch;
  const bool metric = std::abs(widthMm - std::round(widthMm)) < 0.01 &&
                      std::abs(heightMm - std::round(heightMm)) < 0.01;
  if (metric) return {name, std::round(widthMm) / kMmPerInch, std::round(heightMm) / kMmPerInch, true};
  return {name, widthPt / kPointsPerInch, heightPt / kPointsPerInch, false};
}

}  // namespace

PaperTable::PaperTable() { paperinit(); }
PaperTable::~PaperTable() { paperdone(); }

const Paper Paper::A4{"a4", 210 / kMmPerInch, 297 / kMmPerInch, true};
const Paper Paper::Letter{"letter", 8.5, 11, false};

std::string shownPaperName(const Paper& paper) {
  // The ISO papers are written with a capital: A4, B5, C6.
  std::string shown = paper.name;
  if (shown.size() >= 2 && (shown[0] == 'a' || shown[0] == 'b' || shown[0] == 'c') &&
      shown.find_first_not_of("0123456789", 1) == std::string::npos)
    shown[0] = static_cast<char>(shown[0] - 'a' + 'A');
  return shown;
}

std::optional<Paper> paperNamed(std::string_view name) {
  const PaperTable table;
  const std::string wanted(name);
  if (wanted.empty()) return std::nullopt;
  const struct paper* p = paperinfo(wanted.c_str());
  if (p == nullptr) return std::nullopt;
  return paperOfPoints(papername(p), paperpswidth(p), paperpsheight(p));
}

Paper paperOfMillimetres(int widthMm, int heightMm) {
  const PaperTable table;
  for (const struct paper* p = paperfirst(); p != nullptr; p = papernext(p))
    if (std::lround(paperpswidth(p) / kPointsPerInch * kMmPerInch) == widthMm &&
        std::lround(paperpsheight(p) / kPointsPerInch * kMmPerInch) == heightMm)
      return paperOfPoints(papername(p), paperpswidth(p), paperpsheight(p));
  return {std::to_string(widthMm) + "x" + std::to_string(heightMm) + "mm", widthMm / kMmPerInch, heightMm / kMmPerInch,
          true};
}

std::string_view paperName(const Paper& paper) { return paper.name; }

PaperInches paperInchesOf(const Paper& paper) { return {paper.widthInches, paper.heightInches}; }

}  // namespace ks::tool
