/*
 * Refuses to run unless standard input is a terminal, then builds the console, files and state,
 * runs the program and turns EndProgram into the exit status.
 */
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/files.h"
#include "platform/flow.h"
#include "platform/terminal_console.h"
#include "shell/program.h"
#include "shell/state.h"

int main() {
  if (!isatty(STDIN_FILENO)) {
    std::fprintf(stderr, "keystrip: standard input is not a terminal\n");
    return 1;
  }
  ks::TerminalConsole console;
  ks::HostFiles files(std::filesystem::current_path().string(), [](const char* n) { return std::getenv(n); });
  // st keeps references to console and files, so both must outlive it.
  ks::State st(console, files);
  try {
    ks::runProgram(st);
  } catch (const ks::EndProgram& e) {
    console.restore();
    return e.status;
  }
}
