#include "core/template_data.h"

namespace ks {

void templateReset(TemplateData& t) {
  t.programName = std::string(20, ' ');
  setPrintSize(t, 0);
  for (auto& l : t.legend) l.clear();
}

int legendMax(const TemplateData& t, int i) { return i % 2 == 1 ? t.oddMax : t.evenMax; }

int cellRow(int i) { return 5 + (i - 1) % 10 + 1; }
int cellCol(int i) { return 10 + 17 * ((i - 1) / 10); }

void setPrintSize(TemplateData& t, int code) {
  const PrintSize& size = printSizeOf(code);
  t.printSizeCode = code;
  t.printSizeText = size.text;
  t.oddMax = size.oddMax;
  t.evenMax = size.evenMax;
}

int pitchEntryOf(int code) { return printSizeOf(code).pitchEntry; }

}  // namespace ks
