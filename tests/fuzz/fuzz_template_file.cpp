// A template data file as retrieve reads it: any bytes either are refused, leaving the
// template untouched, or give a template that stores to a file which retrieves to the
// same template, and whose values every user of the template can take.
#include <cstdint>
#include <string>
#include <string_view>

#include "check.h"
#include "core/key_template.h"
#include "core/render.h"
#include "core/template_data.h"
#include "core/template_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::optional<ks::TemplateData> read = ks::parseTemplateFile(bytes);
  if (!read) return 0;
  const ks::TemplateData& t = *read;
  FUZZ_CHECK(t.oddMax >= 1 && t.evenMax >= 1);
  for (int i = 1; i <= ks::kLegends; ++i)
    FUZZ_CHECK(t.legend[static_cast<std::size_t>(i)].find('"') == std::string::npos);

  const std::string stored = ks::formatTemplateFile(t);
  const std::optional<ks::TemplateData> back = ks::parseTemplateFile(stored);
  FUZZ_CHECK(back);
  FUZZ_CHECK(*back == t);
  FUZZ_CHECK(ks::formatTemplateFile(*back) == stored);

  // Through keystrip-print's model of a template (the text form's) and back, byte for
  // byte, whatever the print size code and the maxima, wherever every legend is within
  // the file's own maxima.
  bool fits = true;
  for (int i = 1; i <= ks::kLegends; ++i)
    fits = fits && static_cast<int>(t.legend[static_cast<std::size_t>(i)].size()) <= ks::legendMax(t, i);
  if (fits) {
    const ks::DataTemplateResult again = ks::dataTemplateOf(ks::keyTemplateOf(t), ks::DataUse::DataFile);
    FUZZ_CHECK(again.data);
    FUZZ_CHECK(ks::formatTemplateFile(*again.data) == stored);
  }

  // The printed stream of whatever was read: the entry stays inside the table.
  const int entry = ks::pitchEntryOf(t.printSizeCode);
  FUZZ_CHECK(entry >= 1 && entry <= 3);
  if (size < 4096) {
    ks::PrinterCodes codes;
    codes.lineSpacing = 72;
    const auto lines = ks::renderLines(t, codes, 0);
    FUZZ_CHECK(lines.size() == 349);
  }
  return 0;
}
