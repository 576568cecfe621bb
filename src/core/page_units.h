#pragma once
// Lengths on a page are in points, 1/72 inch, as PDF, cairo and the paper sizes count them.
namespace ks {

inline constexpr double kPointsPerInch = 72;
inline constexpr double kMmPerInch = 25.4;
inline constexpr double kPointsPerMm = kPointsPerInch / kMmPerInch;

}  // namespace ks
