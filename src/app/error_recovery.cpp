/*
 * Decides what happens after an operation fails: a retry, the main menu or the end of the program.
 * runGuarded runs the operation and passes each DeviceError to handleDeviceError, which sorts it
 * and shows the matching screen. Y returns the continuation armed in the session's recovery, which
 * runs under the same guard. N throws Abandon for the menu loop to catch, and the start-up and
 * fatal screens throw EndProgram, which main turns into the exit status.
 */
#include "app/error_recovery.h"

#include <new>
#include <string>

#include "ui/kit.h"

namespace ks {

ErrorCase sortError(ErrorContext context, int errorNumber) {
  // The context outranks the number: before the first menu even a drive error ends the program, as
  // there is no menu to return to.
  if (context == ErrorContext::StartUp) return ErrorCase::StartUp;
  switch (errorNumber) {
    case err::FileNotFound:
    case err::DiskFull:
    case err::BadFileName:
    case err::TooManyFiles:
    case err::PermissionDenied:
    case err::DiskNotReady:
    case err::DiskMediaError:
    case err::PathFileAccess:
    case err::PathNotFound:
      return ErrorCase::Drive;
    case err::DeviceFault:
    case err::OutOfPaper:
      return ErrorCase::Printer;
    // An error number not listed above ends the program, so a new one that the user can put right
    // needs its own case.
    default:
      return ErrorCase::Fatal;
  }
}

void startUpFailure(Ui& ui, const std::string& failingFile) {
  Screen& s = ui.scr();
  normalColours(ui);
  s.clear();
  s.writeLine("The file " + failingFile + " cannot be found in the current directory.");
  s.writeLine("Please make sure this file is in the same directory as KEYSTRIP.EXE");
  s.writeLine("(The Default Drive) and run again.");
  throw EndProgram{kExitCannotStart, true};
}

void fatalErrorReport(Ui& ui, const DeviceError& e) {
  Screen& s = ui.scr();
  normalColours(ui);
  s.clear();
  // A number that is not negative gets a space where the minus sign would stand.
  s.writeLine("ERROR CODE:  " + std::string(e.number < 0 ? "" : " ") + std::to_string(e.number));
  s.writeLine("DEVICE NAME:  " + e.device);
  s.newLine();
  s.writeLine("CONTACT ME WITH:  1) ABOVE INFORMATION");
  s.writeLine("                  2) WHEN IN THE PROGRAM IT HAPPENED");
  s.newLine();
  s.writeLine("AT THE ADDRESS BELOW:");
  s.newLine();
  s.writeLine("     THE KEYSTRIP DEVELOPERS");
  s.writeLine("     BY AN ISSUE IN THE PROJECT'S TRACKER");
  s.writeLine("     SAY WHICH COMMAND WAS RUNNING AND WHAT WAS TYPED");
  s.writeLine("     INCLUDE THE SETTINGS FILES SETUP.PRT AND SETUP.MON");
  s.writeLine("     THERE IS NO TELEPHONE LINE");
  // A status of its own, so that a script tells a fault from its own wrong call (2).
  throw EndProgram{kExitFatal, true};
}

namespace {

void driveDialogue(Ui& ui) {
  clearLeftPanel(ui);
  static const char* const kLines[] = {"A DRIVE ERROR HAS RESULTED,",   "EITHER A BAD NAME (PATH,",
                                       "DRIVE OR FILE NAME), THE",      "DOOR IS OPEN, OR THE DISK IS",
                                       "WRITE PROTECTED.  CHECK DRIVE", "AND PRESS (Y) TO CONTINUE OR",
                                       "(N) TO GO TO MAIN MENU...."};
  for (int i = 0; i < 7; ++i) writeAt(ui, 18 + i, 4, kLines[i]);
}

void printerDialogue(Ui& ui) {
  clearCentrePanel(ui);
  writeAt(ui, 20, 4, "CHECK PRINTER AND PRESS");
  writeAt(ui, 21, 4, "(Y) TO CONTINUE OR (N)");
  writeAt(ui, 22, 4, "FOR MAIN MENU");
}

// Y continues, N gives the command up.
void continueOrMenu(Ui& ui) {
  if (!yesNo(ui)) {
    clearLowerArea(ui);
    throw Abandon{};
  }
  // Wipes the dialogue in two spans per row, columns 4 to 39 and 42 to 79, leaving the columns
  // between and the edges alone.
  for (int row = 18; row <= 24; ++row) {
    blankAt(ui, row, 4, 36);
    blankAt(ui, row, 42, 38);
  }
}

}  // namespace

Continuation handleDeviceError(Session& s, const DeviceError& e) {
  switch (sortError(s.recovery.context(), e.number)) {
    case ErrorCase::StartUp:
      // No break is needed here or in the fatal case: both functions are declared noreturn and
      // leave by throwing.
      startUpFailure(s.ui, s.recovery.failingFile());
    case ErrorCase::Fatal:
      fatalErrorReport(s.ui, e);
    case ErrorCase::Drive:
      driveDialogue(s.ui);
      break;
    case ErrorCase::Printer:
      printerDialogue(s.ui);
      break;
  }
  continueOrMenu(s.ui);
  return s.recovery.continuation();
}

void runGuarded(Session& s, const Operation& op) {
  // Captures op and s by reference, which holds because next does not outlive this call.
  Continuation next = [&] { op(s); };
  for (;;) {
    try {
      next();
      return;
    } catch (const DeviceError& e) {
      // Only stores the continuation; it runs on the next turn, inside the try, so its own errors
      // are handled too. Abandon or EndProgram thrown here leaves the loop.
      next = handleDeviceError(s, e);
    } catch (const std::bad_alloc&) {
      // Out of memory is the system's error 7: the fatal report (or, at start-up, the
      // start-up message) rather than an end without a word.
      next = handleDeviceError(s, DeviceError{err::OutOfMemory, ""});
    }
  }
}

}  // namespace ks
