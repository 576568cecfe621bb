#pragma once
// The program's one error recovery. Every file operation arms the recovery before it
// touches a file; a DeviceError raised while it runs is sorted here by error context and
// number: the start-up case and the fatal report end the program, the drive and printer
// dialogues let the user go on at the operation's continuation or back to the main menu.
#include <functional>

#include "app/session.h"
#include "commands/recovery.h"
#include "platform/flow.h"

namespace ks {

using Operation = std::function<void(Session&)>;

// Runs op; when it fails with a DeviceError, handles the error, and on a continue runs the
// continuation armed for it the same way, as often as the user retries.
void runGuarded(Session& s, const Operation& op);

// What the recovery does with one error: returns the continuation to run, or throws
// Abandon (main menu chosen) or EndProgram.
Continuation handleDeviceError(Session& s, const DeviceError& e);

enum class ErrorCase { StartUp, Drive, Printer, Fatal };
ErrorCase sortError(ErrorContext context, int errorNumber);

// The start-up message naming the failing file, then the end of the program.
[[noreturn]] void startUpFailure(Ui& ui, const std::string& failingFile);
// The fatal error report, then the end of the program.
[[noreturn]] void fatalErrorReport(Ui& ui, const DeviceError& e);

}  // namespace ks
