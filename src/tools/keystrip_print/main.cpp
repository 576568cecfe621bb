// keystrip-print: a stored template as the printer byte stream, a text preview or a
// true-scale PDF, without the full-screen program.
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "keystrip_print/run.h"
#include "keystrip_print/text_fonts.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  std::vector<std::string> args(argv + 1, argv + argc);
  const int status = ks::tool::runPrintTool(args, {std::cout, std::cerr, std::cin, isatty(STDOUT_FILENO) == 1});
  ks::tool::releaseFonts();
  return status;
}
