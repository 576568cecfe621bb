/*
 * Draws the main menu, turns a key into a command number and runs that command, over and over. The
 * number from commandForKey is the index into kCommands, so its letter string and that table must
 * keep the same order. menuLoop runs each command through runGuarded; a command that returns or
 * throws Abandon leads back to a redrawn menu, while EndProgram passes through and ends the loop.
 */
#include "shell/main_menu.h"

#include <array>

#include "files/driver_settings.h"
#include "files/template_file.h"
#include "platform/flow.h"
#include "printing/print_command.h"
#include "shell/display_mode.h"
#include "shell/error_recovery.h"
#include "template/data_screen.h"
#include "template/edit_mode.h"
#include "template/name_clear.h"
#include "template/print_size.h"
#include "ui/kit.h"

namespace ks {

namespace {

// The four texts are written one after another: "7", ") pri", "N", "t template" shows as "7) priNt
// template", with the number and the letter highlighted.
struct MenuItem {
  int row, col;
  const char* number;  // highlighted
  const char* before;
  const char* letter;  // highlighted with brackets in plain mode
  const char* after;
};

// Left column top to bottom, then the right column.
constexpr std::array<MenuItem, 11> kItems = {{
    {18, 4, "1", ") ", "P", "rinter driver settings"},
    {19, 4, "2", ") print ", "S", "ize"},
    {20, 4, "3", ") ", "E", "nter/edit data from keyboard"},
    {21, 4, "4", ") ", "R", "etrieve data from disk file"},
    {22, 4, "5", ") ", "C", "hange program name"},
    {23, 4, "A", ") ", "A", "nsi graphics"},
    {18, 43, "6", ") s", "T", "ore data on disk"},
    {19, 43, "7", ") pri", "N", "t template"},
    {20, 43, "8", ") c", "L", "ear memory of current data"},
    {21, 43, "9", ") ", "J", "ump to dos"},
    {22, 43, "0", ") ", "Q", "uit program"},
}};

using Command = void (*)(State&);
// Indexed by command number, not in the order of kItems: 0 is quit, and 10, the display mode, has
// no digit and is reached by its letter only.
constexpr std::array<Command, 11> kCommands = {
    quitCommand,     printerDriverSettings, printSizeSelection, editMode,  retrieveCommand,
    programNameCommand, storeCommand,       printCommand,       clearMemoryCommand, jumpToDos,
    displayModeCommand};

}  // namespace

void menuRedraw(State& st) {
  const FrameSet& f = st.frames;
  normalColours(st);
  writeAt(st, 16, 1, f.leftJunction);
  writeAt(st, 16, 80, f.rightJunction);
  for (int row = 17; row <= 24; ++row) {
    writeAt(st, row, 1, f.side);
    writeAt(st, row, 80, f.side);
  }
  writeAt(st, 25, 1, f.bottomLeft);
  st.scr().write(f.horizontal);
  st.scr().write(f.bottomRight);

  for (const MenuItem& item : kItems) {
    st.scr().moveTo(item.row, item.col);
    highlight(st, item.number);
    st.scr().write(item.before);
    // The flag is 2 for the letter alone and goes back to 1 at once, so later highlights are not
    // affected.
    st.bracketFlag = 2;
    highlight(st, item.letter);
    st.bracketFlag = 1;
    st.scr().write(item.after);
  }
  writeAt(st, 24, 25, "PICK A ");
  highlight(st, "NUMBER (0 - 9) ");
  st.scr().write("OR ");
  highlight(st, "LETTER (P,S,E,R,C,T,N,L,J,Q,A)");
}

// The position of a letter in kLetters is its command number: 'n' becomes 'N', found at 7, the
// same command as the key '7'.
int commandForKey(const Key& k) {
  if (k.extended()) return -1;
  // Letters are tested before digits.
  static constexpr std::string_view kLetters = "QPSERCTNLJA";
  char c = static_cast<char>(k.code);
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (auto pos = kLetters.find(c); pos != std::string_view::npos) return static_cast<int>(pos);
  if (k.code >= '0' && k.code <= '9') return k.code - '0';
  return -1;
}

void menuLoop(State& st) {
  for (;;) {
    menuRedraw(st);
    int command;
    do {
      keyWait(st);
      command = commandForKey(st.lastKey);
    } while (command < 0);

    // With the menu gone, the junctions on row 16 become bottom corners, which closes the frame of
    // the data screen while the command runs.
    clearLowerArea(st);
    writeAt(st, 16, 1, st.frames.bottomLeft);
    writeAt(st, 16, 80, st.frames.bottomRight);
    try {
      // The try is inside the loop, so a command given up costs only that command.
      runGuarded(st, kCommands[static_cast<std::size_t>(command)]);
    } catch (const Abandon&) {
      // The command was given up at a confirmation or an error dialogue.
    }
    normalColours(st);
  }
}

void quitCommand(State& st) {
  commandOpening(st, "*** QUIT PROGRAM ***", 11);
  normalColours(st);
  st.scr().clear();
  throw EndProgram{0, false};
}

void jumpToDos(State& st) {
  normalColours(st);
  st.scr().clear();
  std::string why;
  bool ran = st.con.runShell(why);
  st.scr().clear();
  // The screen was cleared, so the data screen is drawn again here; menuLoop redraws the rows
  // below it.
  drawDataScreen(st);
  if (!ran) {
    // The template is still here; say what happened and go back to the menu.
    leftBox(st);
    writeAt(st, 19, 4, "THE COMMAND INTERPRETER COULD NOT");
    writeAt(st, 20, 4, "BE STARTED:");
    // Cut to 36 characters, columns 4 to 39, to stay in the left half.
    writeAt(st, 21, 4, why.substr(0, 36));
    writeAt(st, 23, 4, "PRESS ANY KEY TO GO ON");
    keyWait(st);
    clearLowerArea(st);
  }
}

}  // namespace ks
