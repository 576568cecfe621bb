// The end-of-run report: what the program tells once the terminal is back.
#include "platform/end_of_run.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/shown_name.h"
#include "platform/files.h"
#include "platform/flow.h"
#include "support/fixture.h"

namespace ks::test {
namespace {

TEST(ShownName, ACommandsOutputHasItsControlCharactersAndBrokenBytesShownEscaped) {
  struct Case {
    std::string text;
    std::string shown;
  } cases[] = {
      {"lp: no such queue", "lp: no such queue"},
      {"\x1b[31mred\x1b[0m", "\\x1b[31mred\\x1b[0m"},
      {"a\tb\rc\nd", "a\\tb\\rc\\nd"},
      {std::string("nul\0bel\a del\x7f", 13), "nul\\x00bel\\x07 del\\x7f"},
      {"T\xc3\xa4sten \xe2\x82\xac", "T\xc3\xa4sten \xe2\x82\xac"},  // UTF-8 stays
      {"csi \xc2\x9b"
       "31m",
       "csi \\xc2\\x9b31m"},  // U+009B, a C1 control
      {"bare \x9b byte", "bare \\x9b byte"},
      {"cut \xe2\x82", "cut \\xe2\\x82"},
      {"overlong \xc0\xaf", "overlong \\xc0\\xaf"},
      {"surrogate \xed\xa0\x80", "surrogate \\xed\\xa0\\x80"},
      {"back\\slash", "back\\slash"},
  };
  for (const Case& c : cases) EXPECT_EQ(shownName(c.text), c.shown) << c.text;
}

TEST(EndOfRunReport, ASubjectsNewerLinesTakeThePlaceOfItsOlderOnes) {
  EndOfRunReport report;
  EXPECT_TRUE(report.empty());
  report.set("LPT1", {"first failure"});
  report.set("LPT2", {"other port", "\x1b]0;title\x07"});
  report.set("LPT1", {"last failure"});
  EXPECT_EQ(report.text(), "other port\n\\x1b]0;title\\x07\nlast failure\n");
}

// A print to a port whose spool command fails: the printer dialogue, and the report keeps
// the port's name, why, and the last lines the command wrote to its standard error.
TEST(EndOfRunReport, AFailedSpoolCommandLeavesWhatItSaid) {
  TempDir dir;
  std::map<std::string, std::string> env;
  HostFiles files(dir.path().string(), environmentOf(env));
  struct Case {
    const char* name;
    std::string command;
    std::string report;
  } cases[] = {
      {"ends with an error", "|cat >/dev/null; echo 'lp: The printer or class does not exist.' >&2; exit 1",
       "keystrip: LPT1: the print command ended with an error or before it had read everything; the last of "
       "what it wrote:\nkeystrip: LPT1:   lp: The printer or class does not exist.\n"},
      {"says nothing", "|cat >/dev/null; exit 2",
       "keystrip: LPT1: the print command ended with an error or before it had read everything\n"},
      {"stops reading", "|echo 'gone' >&2",
       "keystrip: LPT1: the print command stopped reading; the last of what it wrote:\nkeystrip: LPT1:   gone\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    env["KEYSTRIP_LPT1"] = c.command;
    EXPECT_EQ(errorOf([&] {
                auto out = files.openPrinterPort(1);
                for (int i = 0; i < 100; ++i) out->write(std::string(10000, 'x'));
                out->close();
              }),
              err::DeviceFault);
    EXPECT_EQ(files.endOfRun().text(), c.report);
  }
  // A print that goes well adds nothing.
  env["KEYSTRIP_LPT2"] = "|cat >/dev/null";
  auto out = files.openPrinterPort(2);
  out->write("x");
  out->close();
  EXPECT_EQ(files.endOfRun().text(), cases[2].report);
}

}  // namespace
}  // namespace ks::test
