#include "ui/data_screen.h"

#include <string>

#include "ui/kit.h"

namespace ks {

int legendRow(int i) { return 5 + (i - 1) % 10 + 1; }
int legendCol(int i) { return 10 + 17 * ((i - 1) / 10); }

void drawDataScreen(Ui& ui, const TemplateData& t) {
  normalColours(ui);

  drawFrame(ui, 1, 1, 16, 80);

  blankAt(ui, 2, 2, 78);
  highlightAt(ui, 2, 3, "PROGRAM NAME: ");
  ui.scr().write(t.programName);
  highlightAt(ui, 2, 42, "PRINT SIZE: ");
  ui.scr().write(printSizeOf(t.printSizeCode).text);

  highlightAt(ui, 4, 10, "FUNCTION");
  highlightAt(ui, 4, 27, "CONTROL");
  highlightAt(ui, 4, 44, "SHIFT");
  highlightAt(ui, 4, 61, "ALT");

  // Blanks after each legend, so a shorter legend covers what was there before. A code
  // from a data file that is none of the three writes none: the 17 columns of blanks
  // below cover the cell all the same.
  const int after = knownPrintSize(t.printSizeCode) ? printSizeOf(t.printSizeCode).screenBlanks : 0;
  for (int n = 1; n <= 10; ++n) {
    const int row = legendRow(n);
    highlightAt(ui, row, 3, "F");
    // Appended, not "+": GCC 12 warns wrongly (-Wrestrict) on a literal plus a temporary.
    std::string number = " ";
    number += std::to_string(n);
    highlightAt(ui, row, 4, number);
    writeAt(ui, row, 7, ":");
    for (int s = 0; s < 4; ++s) {
      const std::string& legend = t.legend[static_cast<std::size_t>(n + 10 * s)];
      std::string cell = legend;
      if (legend.empty()) cell.append(10, ' ');
      cell.append(static_cast<std::size_t>(after), ' ');
      // The rest of the cell's 17 columns is blanked too, so no tail of a longer legend
      // drawn earlier (from a data file, or before clear memory) stays visible.
      if (cell.size() < kLegendCellWidth) cell.resize(kLegendCellWidth, ' ');
      writeAt(ui, row, legendCol(n + 10 * s), cell);
    }
  }
  normalColours(ui);
}

}  // namespace ks
