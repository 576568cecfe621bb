#pragma once
// keystrip-print's run inside the test process, for the tests about what it draws or
// writes rather than about its command line: the same code from the arguments on, without
// the start and the end of a process under the sanitizers, which cost more than a small
// drawing. The tests of the command itself (exit statuses, messages, the environment it
// reads) run the built binary.
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "keystrip_print/run.h"
#include "keystrip_print/strip_text.h"
#include "keystrip_print/text_fonts.h"
#include "tools/tool_support.h"

namespace ks::test {

// Runs keystrip-print's code on `args` with `input` as its standard input, and lets go of
// the fonts at the end as the binary does. The output is never a terminal; the file names
// in `args` are taken from the test process's own current directory, so the tests give
// them whole.
inline ToolRun runPrintToolHere(const std::vector<std::string>& args, const std::string& input = "") {
  std::ostringstream out, err;
  std::istringstream in(input);
  ToolRun r;
  r.status = tool::runPrintTool(args, {out, err, in, false});
  r.out = out.str();
  r.err = err.str();
  // What the run's fonts hold goes at its end, as in the binary.
  if (tool::releaseStripText()) tool::releaseFonts();
  return r;
}

// The runs of a table of cases about what is drawn or written: the first by the built
// binary, so that the command itself makes one of them; the others by runPrintToolHere.
class BinaryFirst {
 public:
  ToolRun operator()(const std::vector<std::string>& args, const std::filesystem::path& cwd,
                     const std::string& input = "") {
    if (!first_) return runPrintToolHere(args, input);
    first_ = false;
    return runKeystripPrint(args, cwd, input);
  }

 private:
  bool first_ = true;
};

}  // namespace ks::test
