// keystrip-print's -o under every failing system call of the file layer and a kill at every
// step (see support/call_faults.h): each failure is the tool's message and status 1.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

#include "keystrip_print/run.h"
#include "support/call_faults.h"
#include "support/fixture.h"
#include "tools/tool_support.h"

namespace ks::test {
namespace {

TEST(ToolFaultSweep, WritingTheOutputFile) {
  TempDir dir;
  // The input is read through the same layer, so its open and close are in the sweep too.
  dir.write("KEYS.TPL", templateFileBytes(sampleTemplate(0)));
  const std::string input = (dir.path() / "KEYS.TPL").string();
  const std::string output = (dir.path() / "OUT.TXT").string();
  FaultPath p{"keystrip-print -o",
              dir.path(),
              "OUT.TXT",
              "an earlier preview\n",
              [&] {
                std::ostringstream out, err;
                std::istringstream in;
                const int status = tool::runPrintTool({"-f", "text", "-o", output, input}, {out, err, in, false});
                // A failed run's last line is its failure; what comes before it, and all a run
                // that succeeds says, is told besides.
                std::string said = err.str();
                if (status == 0) return PathOutcome{true, 0, "", said};
                const auto last = said.rfind('\n', said.size() >= 2 ? said.size() - 2 : 0);
                const std::size_t cut = last == std::string::npos ? 0 : last + 1;
                return PathOutcome{false, status, said.substr(cut), said.substr(0, cut)};
              },
              [](const PathOutcome& o, int error) {
                EXPECT_EQ(o.reported, 1);
                EXPECT_NE(o.message.find(std::string(": ") + std::strerror(error) + "\n"), std::string::npos)
                    << o.message;
                EXPECT_TRUE(o.message.starts_with("keystrip-print: ")) << o.message;
              },
              [output](const PathOutcome& o, int error) {
                expectUnconfirmed(o, output, error);
                EXPECT_TRUE(o.warning.starts_with("keystrip-print: ")) << o.warning;
              }};
  std::cout << sweepPath(p) << "\n";
}

}  // namespace
}  // namespace ks::test
