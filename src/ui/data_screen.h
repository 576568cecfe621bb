#pragma once
#include <cstddef>

#include "core/template_data.h"
#include "ui/ui.h"

namespace ks {

// Where legend i (1..40) starts on the data screen: key n's row is 5 + n, and the four
// shift states' cells are 17 columns apart from column 10.
int legendRow(int i);
int legendCol(int i);
// The width of a legend's cell on the data screen.
inline constexpr std::size_t kLegendCellWidth = 17;

// Draws rows 1 to 16 from the template data: frame, program name, print size, the column
// headings, the key labels and all forty legends.
void drawDataScreen(Ui& ui, const TemplateData& t);

}  // namespace ks
