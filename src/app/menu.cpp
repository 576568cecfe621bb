#include "app/menu.h"

#include <string_view>

#include "commands/clear_memory.h"
#include "commands/display_mode.h"
#include "commands/edit_mode.h"
#include "commands/jump_to_dos.h"
#include "commands/print.h"
#include "commands/print_size_selection.h"
#include "commands/printer_driver_settings.h"
#include "commands/program_name.h"
#include "commands/quit.h"
#include "commands/retrieve.h"
#include "commands/store.h"
#include "core/text.h"
#include "platform/flow.h"
#include "ui/kit.h"

namespace ks {

namespace {

using Command = void (*)(Session&);

// One row per command: where the item stands, its text around the number key and the
// letter key (both highlighted, the letter between brackets in plain mode), and the
// command with the parts of the session it works on.
struct MenuItem {
  int row, col;
  char number;  // '0' to '9', or 'A'
  const char* before;
  char letter;
  const char* after;
  Command run;
};

// Left column top to bottom, then the right column.
constexpr MenuItem kItems[] = {
    {18, 4, '1', ") ", 'P', "rinter driver settings",
     [](Session& s) { printerDriverSettings(s.ui, s.files, s.codes, s.tpl, s.recovery); }},
    {19, 4, '2', ") print ", 'S', "ize", [](Session& s) { printSizeSelection(s.ui, s.tpl, s.codes); }},
    {20, 4, '3', ") ", 'E', "nter/edit data from keyboard", [](Session& s) { editMode(s.ui, s.tpl); }},
    {21, 4, '4', ") ", 'R', "etrieve data from disk file",
     [](Session& s) { retrieveCommand(s.ui, s.files, s.tpl, s.recovery); }},
    {22, 4, '5', ") ", 'C', "hange program name", [](Session& s) { programNameCommand(s.ui, s.tpl); }},
    {23, 4, 'A', ") ", 'A', "nsi graphics", [](Session& s) { displayModeCommand(s.ui, s.files, s.tpl, s.recovery); }},
    {18, 43, '6', ") s", 'T', "ore data on disk", [](Session& s) { storeCommand(s.ui, s.files, s.tpl, s.recovery); }},
    {19, 43, '7', ") pri", 'N', "t template",
     [](Session& s) { printCommand(s.ui, s.files, s.tpl, s.codes, s.lastPitchEntry, s.recovery); }},
    {20, 43, '8', ") c", 'L', "ear memory of current data", [](Session& s) { clearMemoryCommand(s.ui, s.tpl); }},
    {21, 43, '9', ") ", 'J', "ump to dos", [](Session& s) { jumpToDos(s.ui, s.tpl); }},
    {22, 43, '0', ") ", 'Q', "uit program", [](Session& s) { quitCommand(s.ui); }},
};

// The digit keys are the commands 0 to 9; A is 10.
int commandNumber(const MenuItem& item) { return item.number == 'A' ? 10 : item.number - '0'; }

const MenuItem* itemOf(int number) {
  for (const MenuItem& item : kItems) {
    if (commandNumber(item) == number) return &item;
  }
  return nullptr;
}

}  // namespace

void menuRedraw(Ui& ui) {
  const FrameSet& f = ui.frames();
  normalColours(ui);
  writeAt(ui, 16, 1, f.leftJunction);
  writeAt(ui, 16, 80, f.rightJunction);
  for (int row = 17; row <= 24; ++row) {
    writeAt(ui, row, 1, f.side);
    writeAt(ui, row, 80, f.side);
  }
  writeAt(ui, 25, 1, f.bottomLeft);
  ui.scr().write(f.horizontal);
  ui.scr().write(f.bottomRight);

  for (const MenuItem& item : kItems) {
    ui.scr().moveTo(item.row, item.col);
    highlight(ui, std::string_view(&item.number, 1));
    ui.scr().write(item.before);
    highlight(ui, std::string_view(&item.letter, 1), Brackets::Angle);
    ui.scr().write(item.after);
  }
  writeAt(ui, 24, 25, "PICK A ");
  highlight(ui, "NUMBER (0 - 9) ");
  ui.scr().write("OR ");
  highlight(ui, "LETTER (P,S,E,R,C,T,N,L,J,Q,A)");
}

int commandForKey(const Key& k) {
  if (k.extended()) return -1;
  // Letters are tested before digits.
  const char c = static_cast<char>(k.code);
  for (const MenuItem& item : kItems) {
    if (asciiLower(item.letter) == asciiLower(c)) return commandNumber(item);
  }
  for (const MenuItem& item : kItems) {
    if (item.number == c && c >= '0' && c <= '9') return commandNumber(item);
  }
  return -1;
}

Operation menuCommand(int number) { return itemOf(number)->run; }

void menuLoop(Session& s) {
  Ui& ui = s.ui;
  for (;;) {
    menuRedraw(ui);
    int command;
    do command = commandForKey(keyWait(ui));
    while (command < 0);

    clearLowerArea(ui);
    writeAt(ui, 16, 1, ui.frames().bottomLeft);
    writeAt(ui, 16, 80, ui.frames().bottomRight);
    // Whatever the last command armed is over: a failure now belongs to the next one.
    s.recovery.clear();
    try {
      runGuarded(s, itemOf(command)->run);
    } catch (const Abandon&) {
      // The command was given up at a confirmation or an error dialogue.
    }
    normalColours(ui);
  }
}

}  // namespace ks
