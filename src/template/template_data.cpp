/*
 * Holds the template's defaults and the arithmetic that ties legend numbers and print size codes
 * to screen cells, maxima and pitch entries.
 */
#include "template/template_data.h"

namespace ks {

void templateReset(TemplateData& t) {
  t.programName = std::string(20, ' ');
  t.printSizeText = "17 CHARS./INCH";
  t.printSizeCode = 0;
  t.oddMax = 11;
  t.evenMax = 7;
  for (auto& l : t.legend) l.clear();
}

int legendMax(const TemplateData& t, int i) { return i % 2 == 1 ? t.oddMax : t.evenMax; }

// Ten legends fill a column: number 13 is at row 5 + 2 + 1 = 8 and column 10 + 17 = 27.
int cellRow(int i) { return 5 + (i - 1) % 10 + 1; }
int cellCol(int i) { return 10 + 17 * ((i - 1) / 10); }

// A code outside 0 to 2 counts as 0, so the functions below accept whatever number they get.
int effectivePrintSize(int code) { return code >= 0 && code <= 2 ? code : 0; }

std::string printSizeTextFor(int code) {
  switch (effectivePrintSize(code)) {
    case 1: return "20 CHARS./INCH";
    case 2: return "15 CHARS./INCH";
    default: return "17 CHARS./INCH";
  }
}

int oddMaxFor(int code) {
  switch (effectivePrintSize(code)) {
    case 1: return 13;
    case 2: return 10;
    default: return 11;
  }
}

int evenMaxFor(int code) {
  switch (effectivePrintSize(code)) {
    case 1: return 8;
    case 2: return 6;
    default: return 7;
  }
}

int pitchEntryOf(int code) { return effectivePrintSize(code) + 1; }

}  // namespace ks
