#pragma once
// keystrip's command line: GNU-style options read before the terminal is touched, so that
// --help, --version and a wrong call answer like any other program, with or without a
// terminal.
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/files.h"

#include "platform/flow.h"  // the exit statuses

namespace ks {

struct CommandLine {
  enum class Action { Run, Help, Version, Usage };
  Action action = Action::Run;
  std::optional<std::string> dir;  // Run: the folder to start in; none: the current one
  std::string text;                // Help, Version: for standard output; Usage: for standard error
  int status = kExitQuit;          // the exit status of everything but Run
};

// Reads the arguments after the program name. Options are read left to right: --help and
// --version answer as soon as they are met; long options may be shortened while they stay
// unambiguous; "--" ends the options.
CommandLine parseCommandLine(const std::vector<std::string>& args);

// `cl`, or a usage error when it would run the program while the environment holds a
// value no setting can have (KEYSTRIP_PRINT_TIMEOUT): found before the terminal is touched,
// not met half way through a print. `env` looks up a variable (null: not set).
CommandLine checkEnvironment(CommandLine cl, const std::function<const char*(const char*)>& env);

// The answer to --help; it names `dataFolder`, the installed data folder of the shipped
// settings, or says that this keystrip has none.
std::string helpText(const std::optional<std::string>& dataFolder);
std::string versionText();

// Writes the answer of a Help, Version or Usage command line; returns the exit status
// (1 when the answer cannot be written, so that a failed --help is not a success).
int answerCommandLine(const CommandLine& cl);

// Writes `text` to `to` whole; a failure is said on standard error ("keystrip: write
// error: ...") and returns false.
bool writeAll(std::FILE* to, const std::string& text);

// The lines keystrip writes as it ends, naming where each print through the emulator went:
// "keystrip: LPT1 printed to /home/u/templates/LPT1-001.PDF".
std::string emulatedPrintsText(const std::vector<HostFiles::EmulatedPrint>& prints);

// Makes DIR (when given) the current directory, so that the drives, the settings
// files, the command interpreter and every "current directory" text stand for it. On a
// failure writes the reason to standard error and returns false.
bool enterStartDirectory(const std::optional<std::string>& dir);

}  // namespace ks
