/*
 * Keeps a template's print size code and its two legend maxima in step. Changing the size leaves
 * the legends as they are; cutLegendsToMaxima shortens them afterwards, counting bytes.
 */
#include "core/template_data.h"

namespace ks {

void templateReset(TemplateData& t) {
  t.programName = std::string(20, ' ');
  setPrintSize(t, 0);
  for (auto& l : t.legend) l.clear();
}

// Each shift state adds 10, so an index is odd exactly when its key is: 13 is Ctrl-F3.
int legendMax(const TemplateData& t, int i) { return i % 2 == 1 ? t.oddMax : t.evenMax; }

void setPrintSize(TemplateData& t, int code) {
  const PrintSize& size = printSizeOf(code);
  t.printSizeCode = code;
  t.oddMax = size.oddMax;
  t.evenMax = size.evenMax;
}

void cutLegendsToMaxima(TemplateData& t) {
  for (int i = 1; i <= kLegends; ++i) {
    std::string& legend = t.legend[static_cast<std::size_t>(i)];
    const auto max = static_cast<std::size_t>(legendMax(t, i));
    if (legend.size() > max) legend.resize(max);
  }
}

int pitchEntryOf(int code) { return printSizeOf(code).pitchEntry; }

}  // namespace ks
