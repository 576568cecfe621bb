/*
 * Checks the template data file form in both directions: formatTemplateFile against exact bytes,
 * and parseTemplateFile against a table of accepted and refused inputs. A file is 44 items in a
 * row: a name, the print size code, the maximum for even keys, the maximum for odd keys, then 40
 * legends. The last test carries parsed codes on into the print size and pitch lookups, then back
 * through the formatter to the same bytes.
 */
#include "core/template_file.h"

#include <gtest/gtest.h>

#include "core/printer_codes.h"
#include "core/record.h"
#include "support/fixture.h"
#include "support/template_files.h"

namespace ks::test {
namespace {

TEST(TemplateFileForm, ExampleIsByteExact) {
  EXPECT_EQ(formatTemplateFile(tabulo()), tabuloBytes());
  TemplateData empty;
  templateReset(empty);
  // After a reset the name is 20 blanks, and it is stored at that full width inside its quotes,
  // not trimmed.
  EXPECT_EQ(formatTemplateFile(empty), fileOf("\"" + std::string(20, ' ') + "\",0,7,11", emptyLegendLines()));
}

// Only acceptance is checked here, through has_value; the values read are left to the next test.
TEST(TemplateFileForm, WhatMakesATemplateDataFile) {
  const auto legends = emptyLegendLines();
  auto with = [&](const std::string& line1) { return fileOf(line1, legends); };
  // The last legend holds text so that the cut-off cases below can end inside it. The file ends in
  // "Last", its closing quote, CR and LF: dropping 4 bytes also loses the t, 3 only the closing
  // quote, 2 just the line end.
  const std::string good = [] {
    auto l = emptyLegendLines();
    l[39] = "\"Last\"";
    return fileOf("\"Tabulo\",0,7,11", l);
  }();
  struct Case {
    const char* name;
    std::string bytes;
    bool ok;
  } cases[] = {
      {"the example", good, true},
      {"items split over lines", fileOf("\"Tabulo\"\r\n0\r\n7\r\n11", legends), true},
      {"unquoted texts, all items present", "Tabulo,0,7,11\r\n" + fileOf("Help", emptyLegendLines(39)), true},
      {"numbers quoted, blanks around them", with("\"T\", 1 ,\"8\",  13"), true},
      {"numbers in other written forms", with("\"T\",+1,8.0,1.3E1"), true},
      {"whatever follows the 44th item", good + "\"anything\",1,2\r\n\x01\x02", true},
      {"a byte 26 after the 44th item", good + "\x1A" + "junk", true},
      {"maxima at the ends of their range", with("\"T\",0,1,13"), true},
      {"code outside 0 to 2", with("\"T\",7,7,11"), true},
      {"code at the ends of its range", with("\"T\",-32768,7,11"), true},
      {"code at the top of its range", with("\"T\",32767,7,11"), true},
      {"code beyond its range", with("\"T\",32768,7,11"), false},
      {"code not whole", with("\"T\",1.5,7,11"), false},
      {"junk after the code", with("\"T\",0x,7,11"), false},
      {"two numbers in one item", with("\"T\",0 1,7,11"), false},
      {"empty number item", with("\"T\",,7,11"), false},
      {"a text where a number must be", with("\"T\",\"zero\",7,11"), false},
      {"maximum 0", with("\"T\",0,0,11"), false},
      {"maximum 14", with("\"T\",0,7,14"), false},
      {"maximum negative", with("\"T\",0,-7,11"), false},
      {"maximum not whole", with("\"T\",0,7.5,11"), false},
      {"maximum huge", with("\"T\",0,7,1E300"), false},
      {"ends after 43 items", fileOf("\"Tabulo\",0,7,11", emptyLegendLines(39)), false},
      {"ends inside its last legend", good.substr(0, good.size() - 4), false},
      {"cut off just before its last closing quote", good.substr(0, good.size() - 3), false},
      {"last line without its line end", good.substr(0, good.size() - 2), true},
      {"a byte 26 before the 44th item", good.substr(0, 40) + "\x1A" + good.substr(40), false},
      {"an unquoted text holding a double quote",
       fileOf("\"T\",0,7,11",
              [] {
                auto l = emptyLegendLines();
                // Index 3 is the fourth legend, so the eighth item of the file.
                l[3] = "ab\"cd";
                return l;
              }()),
       false},
      {"empty", "", false},
      {"only line ends", "\r\n\r\n\r\n", false},
      {"the printer settings file", shippedFile("SETUP.PRT"), false},
      {"the display mode file", shippedFile("SETUP.MON"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(parseTemplateFile(c.bytes).has_value(), c.ok);
  }
}

TEST(TemplateFileForm, PrintSizeCodeStaysAsReadAndNothingIndexesOutsideTheTable) {
  struct Case {
    int code;
    const char* text;
    // Codes 0 to 2 stand for themselves and every other listed code falls back to 0, so the pitch
    // entry, one more than this, stays within 1 to 3. Code 255, for example, gives size 0 and
    // entry 1.
    int effective;
  } cases[] = {
      {0, "17 CHARS./INCH", 0},     {1, "20 CHARS./INCH", 1},      {2, "15 CHARS./INCH", 2},
      {3, "17 CHARS./INCH", 0},     {-1, "17 CHARS./INCH", 0},     {255, "17 CHARS./INCH", 0},
      {32767, "17 CHARS./INCH", 0}, {-32768, "17 CHARS./INCH", 0},
  };
  PrinterCodes codes;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // Maxima that do not belong to the code load as they stand.
    const std::string bytes = fileOf("\"P\"," + std::to_string(c.code) + ",13,1", emptyLegendLines());
    const std::optional<TemplateData> read = parseTemplateFile(bytes);
    // ASSERT, not EXPECT: the optional is dereferenced next, so a refused file has to end the test
    // here.
    ASSERT_TRUE(read);
    const TemplateData& t = *read;
    EXPECT_EQ(t.printSizeCode, c.code);
    EXPECT_EQ(printSizeOf(t.printSizeCode).text, c.text);
    // The even maximum comes first in the file: 13,1 reads as even 13, odd 1.
    EXPECT_EQ(t.evenMax, 13);
    EXPECT_EQ(t.oddMax, 1);
    EXPECT_EQ(effectivePrintSize(t.printSizeCode), c.effective);
    EXPECT_EQ(pitchEntryOf(t.printSizeCode), c.effective + 1);
    EXPECT_EQ(pitchAvailable(codes, pitchEntryOf(t.printSizeCode)), true);
    // Stored again, the file is the same.
    EXPECT_EQ(formatTemplateFile(t), bytes);
  }
}

}  // namespace
}  // namespace ks::test
