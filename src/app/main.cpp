#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "app/command_line.h"
#include "app/session.h"
#include "app/start_up.h"
#include "platform/files.h"
#include "platform/flow.h"
#include "platform/terminal_console.h"

namespace {

// What the run has to tell, now that the user can read it: the screen it ends with when
// that is kept, where the emulator's prints went (standard output), and why print
// commands failed (standard error).
void tellEndOfRun(ks::HostFiles& files, const std::string& screen) {
  if (const std::string out = screen + ks::emulatedPrintsText(files.emulatedPrints()); !out.empty())
    ks::writeAll(stdout, out);
  files.endOfRun().writeTo(stderr);
}

}  // namespace

int main(int argc, char** argv) {
  const ks::CommandLine cl =
      ks::checkEnvironment(ks::parseCommandLine({argv + 1, argv + argc}), [](const char* n) { return std::getenv(n); });
  if (cl.action != ks::CommandLine::Action::Run) return ks::answerCommandLine(cl);
  if (!ks::enterStartDirectory(cl.dir)) return ks::kExitCannotStart;
  if (!isatty(STDIN_FILENO)) {
    std::fprintf(stderr,
                 "keystrip: standard input is not a terminal; keystrip is a full-screen program "
                 "and must be started from a terminal\n");
    return ks::kExitCannotStart;
  }
  // A print command that stops reading gives an error on its write, not a silent end.
  std::signal(SIGPIPE, SIG_IGN);
  // A parent that ignores SIGCHLD would have the system reap our print commands and the
  // emulator before we learn how they ended: every print would then read as failed.
  std::signal(SIGCHLD, SIG_DFL);

  std::optional<ks::TerminalConsole> console;
  try {
    console.emplace();
  } catch (const ks::TerminalUnavailable& e) {
    std::fprintf(stderr, "keystrip: %s\n", e.what());
    return ks::kExitCannotStart;
  }
  // The drives stand for the directory the program was started in, named as "." so that a
  // directory deeper than the longest path the system takes, or one that is gone, still
  // works or fails like any missing file, instead of failing to be named at all.
  const auto env = [](const char* n) -> const char* { return std::getenv(n); };
  ks::HostFiles files(".", env, ks::posix::kPrintTimeLimit, ks::placesOfThisProgram(env));
  ks::Session session(*console, files);
  try {
    ks::runProgram(session);
  } catch (const ks::EndProgram& e) {
    console->restore();
    // The start-up message and the fatal report stay readable once the terminal is back.
    tellEndOfRun(files, e.keepScreen ? console->screenText() : std::string());
    return e.status;
  } catch (...) {
    // Whatever else ends the program, the terminal goes back as it was first.
    console->restore();
    tellEndOfRun(files, "");
    throw;
  }
}
