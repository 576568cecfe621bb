// Messages that point the way out of a mistake, from both commands as a user meets them:
// the second spelling of --colour, the nearest option to a mistyped one, a number written
// with a decimal comma, an output name without an extension the output can take.
#include <gtest/gtest.h>

#include "support/fixture.h"
#include "tools/tool_support.h"

namespace ks::test {
namespace {

struct MessageCase {
  std::string program;  // KEYSTRIP_PROGRAM or KEYSTRIP_PRINT_BINARY
  std::vector<std::string> args;
  int status;
  std::string err;  // all of standard error
};

const std::string kTryPrint = "Try 'keystrip-print --help' for more information.\n";
const std::string kTryKeystrip = "Try 'keystrip --help' for more information.\n";

TEST(PointingMessages, EachMistakeIsToldWithItsWayOut) {
  TempDir dir;
  dir.write("KEYS.TPL", templateFileBytes(sampleTemplate(0)));
  dir.write("SETUP.PRT", shippedFile("SETUP.PRT"));
  dir.write("PRINT.PRN", "Printed\r\n\f");
  dir.write("keys.toml", "program = \"Keys\"\n[F11]\nalone = \"Más\"\n");
  const std::string print = KEYSTRIP_PRINT_BINARY;
  const std::string keystrip = KEYSTRIP_PROGRAM;
  const MessageCase cases[] = {
      // --color is --colour, shortened as either.
      {print, {"--layout=top-row", "--color=modifiers", "-o", "strip.pdf", "keys.toml"}, 0, ""},
      {print, {"--layout=top-row", "--colo=modifiers", "-o", "strip.pdf", "keys.toml"}, 0, ""},
      {print,
       {"--color=red", "keys.toml"},
       2,
       "keystrip-print: invalid colour 'red' (choose none or modifiers)\n" + kTryPrint},
      // A mistyped option names the nearest one, by its first spelling; a far one nothing.
      {print,
       {"--colr=modifiers", "keys.toml"},
       2,
       "keystrip-print: unrecognized option '--colr'; did you mean '--colour'?\n" + kTryPrint},
      {print,
       {"--colours=modifiers", "keys.toml"},
       2,
       "keystrip-print: unrecognized option '--colours'; did you mean '--colour'?\n" + kTryPrint},
      {print,
       {"--lyaout=top-row", "keys.toml"},
       2,
       "keystrip-print: unrecognized option '--lyaout'; did you mean '--layout'?\n" + kTryPrint},
      {print,
       {"--keypitch=18", "keys.toml"},
       2,
       "keystrip-print: unrecognized option '--keypitch'; did you mean '--key-pitch'?\n" + kTryPrint},
      {print,
       {"--outptu=x.pdf", "keys.toml"},
       2,
       "keystrip-print: unrecognized option '--outptu'; did you mean '--output'?\n" + kTryPrint},
      {print, {"--bogus", "keys.toml"}, 2, "keystrip-print: unrecognized option '--bogus'\n" + kTryPrint},
      {print, {"--x", "keys.toml"}, 2, "keystrip-print: unrecognized option '--x'\n" + kTryPrint},
      {keystrip, {"--hepl"}, 2, "keystrip: unrecognized option '--hepl'; did you mean '--help'?\n" + kTryKeystrip},
      {keystrip,
       {"--verison"},
       2,
       "keystrip: unrecognized option '--verison'; did you mean '--version'?\n" + kTryKeystrip},
      {keystrip, {"--colour"}, 2, "keystrip: unrecognized option '--colour'\n" + kTryKeystrip},
      // A decimal comma is told how the number is written; a number out of range its range.
      {print,
       {"--layout=top-row", "--key-pitch=19,05", "-o", "s.pdf", "keys.toml"},
       2,
       "keystrip-print: invalid key pitch '19,05' (write 19.05)\n" + kTryPrint},
      {print,
       {"--layout=top-row", "--group-gap=4,5", "-o", "s.pdf", "keys.toml"},
       2,
       "keystrip-print: invalid group gap '4,5' (write 4.5)\n" + kTryPrint},
      {print,
       {"--input=stream", "--page-length=11,5", "-o", "p.pdf", "PRINT.PRN"},
       2,
       "keystrip-print: invalid page length '11,5' (write 11.5)\n" + kTryPrint},
      {print,
       {"--layout=top-row", "--key-pitch=40,5", "-o", "s.pdf", "keys.toml"},
       2,
       "keystrip-print: invalid key pitch '40,5' (write 40.5)\n" + kTryPrint},
      {print,
       {"--layout=top-row", "--key-pitch=40", "-o", "s.pdf", "keys.toml"},
       2,
       "keystrip-print: invalid key pitch '40' (choose 10 to 30 mm)\n" + kTryPrint},
      {print,
       {"--layout=top-row", "--key-pitch=1,9,05", "-o", "s.pdf", "keys.toml"},
       2,
       "keystrip-print: invalid key pitch '1,9,05' (choose 10 to 30 mm)\n" + kTryPrint},
      // An output name that the chosen output cannot take says so, with the extensions.
      {print,
       {"--layout=top-row", "-o", "strip", "keys.toml"},
       2,
       "keystrip-print: the output name 'strip' has no extension for the top-row strip: .pdf, .svg, .png or .txt "
       "(or choose --format)\n" +
           kTryPrint},
      {print,
       {"--layout=top-row", "-o", "strip.jpg", "keys.toml"},
       2,
       "keystrip-print: the output name 'strip.jpg' has no extension for the top-row strip: .pdf, .svg, .png or "
       ".txt (or choose --format)\n" +
           kTryPrint},
      {print,
       {"--input=stream", "-o", "print", "PRINT.PRN"},
       2,
       "keystrip-print: the output name 'print' has no extension for a printer stream's pages: .pdf or .txt (or "
       "choose --format)\n" +
           kTryPrint},
      {print, {"--layout=top-row", "-f", "pdf", "-o", "strip", "keys.toml"}, 0, ""},
      // The classic drawing's printer bytes still go to any other name, as scripts use it.
      {print, {"-o", "mcedit", "KEYS.TPL"}, 0, ""},
  };
  for (const MessageCase& c : cases) {
    std::string shown = c.program == print ? "keystrip-print" : "keystrip";
    for (const std::string& a : c.args) shown += " " + a;
    SCOPED_TRACE(shown);
    const ToolRun r = runProgram(c.program, c.args, dir.path(), "");
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, c.err);
  }
  // What was written: the strip named without an extension but with -f, and the bytes.
  EXPECT_EQ(dir.read("strip").substr(0, 5), "%PDF-");
  EXPECT_EQ(dir.read("mcedit").substr(0, 2), "\r\n");
  EXPECT_FALSE(dir.exists("s.pdf"));
}

}  // namespace
}  // namespace ks::test
