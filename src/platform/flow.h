#pragma once
// The three ways control leaves a command. Each is caught in exactly one place:
//  - Abandon: by the main menu loop, which then redraws its menu;
//  - DeviceError: by the error recovery, which shows its dialogue or ends the program;
//  - EndProgram: by main, which restores the terminal and exits.
// None of them derives from std::exception, so no general handler can swallow them.
#include <string>

namespace ks {

struct Abandon {};

struct DeviceError {
  int number = 0;      // in the PC numbering: 53 file not found, 61 disk full, 25 device fault, ...
  std::string device;  // the device the failure happened on, as shown in the fatal report
};

// The exit statuses a script can rely on: 0 after quit, 1 when the program cannot start,
// 2 when it is called wrongly, 3 after the fatal error report (a fault, not a wrong call,
// which is why it has a status of its own), 128+N after signal N.
inline constexpr int kExitQuit = 0;
inline constexpr int kExitCannotStart = 1;  // start-up message, no usable terminal, unusable DIR
inline constexpr int kExitUsage = 2;
inline constexpr int kExitFatal = 3;
// The shell's convention for a program ended by a signal.
constexpr int exitStatusAfterSignal(int sig) { return 128 + sig; }

struct EndProgram {
  int status = kExitQuit;
  // When set, the rows of the screen stay readable on the terminal after the program ends
  // (the start-up message and the fatal error report).
  bool keepScreen = false;
};

// Error numbers of the PC numbering that the program raises itself.
namespace err {
inline constexpr int OutOfMemory = 7;
inline constexpr int DeviceFault = 25;
inline constexpr int OutOfPaper = 27;
inline constexpr int FileNotFound = 53;
inline constexpr int InputPastEnd = 62;
inline constexpr int DiskFull = 61;
inline constexpr int BadFileName = 64;
inline constexpr int TooManyFiles = 67;
inline constexpr int PermissionDenied = 70;
inline constexpr int DiskNotReady = 71;
inline constexpr int DiskMediaError = 72;
inline constexpr int PathFileAccess = 75;
inline constexpr int PathNotFound = 76;
}  // namespace err

}  // namespace ks
