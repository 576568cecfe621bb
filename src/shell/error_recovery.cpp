/*
 * Turns a failed operation into a retry, a return to the menu or the end of the program.
 * runGuarded runs the operation and passes a DeviceError to handleDeviceError, which sorts it by
 * st.errorContext and the error number. The start-up and fatal cases end in EndProgram; the drive
 * and printer cases show a dialogue, where N throws Abandon. On Y, continuePoint uses the same
 * context to pick what runGuarded runs next. An operation must therefore set errorContext, and
 * failingFile for contexts 5 and 6, before it can fail.
 */
#include "shell/error_recovery.h"

#include <new>
#include <string>

#include "files/file_name_prompt.h"
#include "files/printer_codes.h"
#include "files/template_file.h"
#include "printing/output_device.h"
#include "printing/print_command.h"
#include "shell/display_mode.h"
#include "ui/kit.h"

namespace ks {

// The context is tested before the number, so during start-up even a drive error ends the program:
// context 5 with number 53 gives StartUp, while context 1 with 53 gives Drive. A number not
// listed, such as 7, is Fatal.
ErrorCase sortError(int errorContext, int errorNumber) {
  if (errorContext == 5) return ErrorCase::StartUp;
  switch (errorNumber) {
    case 53: case 61: case 64: case 67: case 70: case 71: case 72: case 75: case 76:
      return ErrorCase::Drive;
    case 25: case 27:
      return ErrorCase::Printer;
    default:
      return ErrorCase::Fatal;
  }
}

void startUpFailure(State& st) {
  st.closeFile1();
  Screen& s = st.scr();
  normalColours(st);
  s.clear();
  s.writeLine("The file " + st.failingFile + " cannot be found in the current directory.");
  s.writeLine("Please make sure this file is in the same directory as KEYSTRIP.EXE");
  s.writeLine("(The Default Drive) and run again.");
  throw EndProgram{1, true};
}

void fatalErrorReport(State& st, const DeviceError& e) {
  st.closeFile1();
  Screen& s = st.scr();
  normalColours(st);
  s.clear();
  // A number that is not negative gets a blank where the minus sign would stand.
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
  throw EndProgram{3, true};
}

namespace {

void driveDialogue(State& st) {
  st.closeFile1();
  clearLeftPanel(st);
  static const char* const kLines[] = {
      "A DRIVE ERROR HAS RESULTED,",   "EITHER A BAD NAME (PATH,",     "DRIVE OR FILE NAME), THE",
      "DOOR IS OPEN, OR THE DISK IS",  "WRITE PROTECTED.  CHECK DRIVE", "AND PRESS (Y) TO CONTINUE OR",
      "(N) TO GO TO MAIN MENU...."};
  for (int i = 0; i < 7; ++i) writeAt(st, 18 + i, 4, kLines[i]);
}

void printerDialogue(State& st) {
  st.closeFile1();
  clearCentrePanel(st);
  writeAt(st, 20, 4, "CHECK PRINTER AND PRESS");
  writeAt(st, 21, 4, "(Y) TO CONTINUE OR (N)");
  writeAt(st, 22, 4, "FOR MAIN MENU");
}

// Y continues, N gives the command up.
void continueOrMenu(State& st) {
  keyWaitFor(st, "YyNn");
  if (st.lastKey.isOneOf("Nn")) {
    clearLowerArea(st);
    throw Abandon{};
  }
  // Both halves of rows 18 to 24 are blanked, columns 4 to 39 and 42 to 79, so the dialogue goes
  // whichever panel it used and the frame at columns 1 and 80 stays.
  for (int row = 18; row <= 24; ++row) {
    blankAt(st, row, 4, 36);
    blankAt(st, row, 42, 38);
  }
}

// Contexts 1 and 4 go back to the file name prompt, since the name or drive may be what was wrong.
Operation continuePoint(int errorContext, const std::string& failingFile) {
  switch (errorContext) {
    case 1:
      return [](State& s) {
        fileNamePromptFromDrive(s);
        clearPromptLines(s);
        retrieveFromProgress(s);
      };
    case 4:
      return [](State& s) {
        fileNamePromptFromDrive(s);
        clearPromptLines(s);
        storeFromProgress(s);
      };
    case 2:
      return diskOutputRetry;
    case 3:
      return printRetryPoint;
    case 6:
      // Context 6 covers two files, so the name decides which save is repeated. It is compared
      // now, not when the returned operation runs.
      if (failingFile == "SETUP.MON") {
        return [](State& s) {
          clearLeftPanel(s);
          saveDisplayMode(s);
        };
      }
      return [](State& s) {
        clearLeftPanel(s);
        saveSettings(s);
      };
    default:
      // No file operation has set a context that can be continued: nothing to retry.
      return [](State&) {};
  }
}

}  // namespace

Operation handleDeviceError(State& st, const DeviceError& e) {
  switch (sortError(st.errorContext, e.number)) {
    // This case and the next need no break: the functions they call never return.
    case ErrorCase::StartUp:
      startUpFailure(st);
    case ErrorCase::Fatal:
      fatalErrorReport(st, e);
    case ErrorCase::Drive:
      driveDialogue(st);
      break;
    case ErrorCase::Printer:
      printerDialogue(st);
      break;
  }
  continueOrMenu(st);
  return continuePoint(st.errorContext, st.failingFile);
}

void runGuarded(State& st, Operation op) {
  for (;;) {
    try {
      op(st);
      return;
    } catch (const DeviceError& e) {
      // The continue point is only stored here and runs on the next turn of the loop, back inside
      // the try, so its own errors are handled too. Abandon and EndProgram thrown from this call
      // leave runGuarded.
      op = handleDeviceError(st, e);
    } catch (const std::bad_alloc&) {
      // Out of memory is the system's error 7: the fatal report (or, at start-up, the
      // start-up message) rather than an end without a word.
      op = handleDeviceError(st, DeviceError{err::OutOfMemory, ""});
    }
  }
}

}  // namespace ks
