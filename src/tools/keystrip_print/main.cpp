// keystrip-print: a stored template as the printer byte stream, a text preview or a
// true-scale PDF, without the full-screen program.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "keystrip_print/run.h"
#include "keystrip_print/strip_text.h"
#include "keystrip_print/text_fonts.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  // Whatever the parent did with SIGCHLD, a child of ours is ours to wait for.
  std::signal(SIGCHLD, SIG_DFL);
  std::vector<std::string> args(argv + 1, argv + argc);
  int status = 1;
  try {
    status = ks::tool::runPrintTool(args, {std::cout, std::cerr, std::cin, isatty(STDOUT_FILENO) == 1});
  } catch (const std::bad_alloc&) {
    // An input too large for the memory this process may have is a failed run like any
    // other: said in a line, status 1, no output written (outputs are replaced whole).
    std::fputs("keystrip-print: out of memory; nothing written\n", stderr);
    status = 1;
  }
  if (ks::tool::releaseStripText()) ks::tool::releaseFonts();
  return status;
}
