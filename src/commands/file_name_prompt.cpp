/*
 * Builds a full file name from three answers, appended to one string in the order asked: drive,
 * path, name. The path goes through pathPart first, so the name can follow it directly.
 */
#include "commands/file_name_prompt.h"

#include "ui/kit.h"
#include "ui/line_editor.h"

namespace ks {

std::string pathPart(const std::string& typed) {
  // An empty path stays empty: drive A and name KEYS.TPL give A:KEYS.TPL, with no backslash
  // between.
  if (typed.empty()) return "";
  std::string p = typed;
  if (p.front() != '\\') p.insert(p.begin(), '\\');
  // DATA becomes \DATA\, while a lone backslash already meets both tests and stays single.
  if (p.back() != '\\') p += '\\';
  return p;
}

std::string fileNamePrompt(Ui& ui) {
  clearLeftPanel(ui);
  rightBox(ui);
  return fileNamePromptFromDrive(ui);
}

std::string fileNamePromptFromDrive(Ui& ui) {
  Screen& s = ui.scr();
  highlightAt(ui, 19, 44, "DRIVE LETTER (A TO Z): ");
  s.setColours(colour::Black, colour::LightGrey);
  writeAt(ui, 19, 67, std::string(1, static_cast<char>(kFillerDot)));
  s.newLine();
  normalColours(ui);

  const Key drive = keyWait(ui);
  std::string fullName = drive.text() + ":";
  writeAt(ui, 19, 67, drive.text() + ":");

  highlightAt(ui, 21, 44, "PATH: ");
  std::string path = pathPart(lineEditor(ui, FieldPlace{21, 50, 24, 44, 29}, ""));
  fullName += path;
  normalColours(ui);
  blankAt(ui, 21, 50, 29);
  writeAt(ui, 21, 50, path);

  // An empty name repeats only this question; the drive and path already in fullName are kept.
  std::string name;
  do {
    highlightAt(ui, 23, 44, "FILE NAME: ");
    name = lineEditor(ui, FieldPlace{23, 55, 24, 44, 12}, "");
    normalColours(ui);
  } while (name.empty());
  fullName += name;
  return fullName;
}

void clearPromptLines(Ui& ui) {
  for (int row = 19; row <= 23; ++row) blankAt(ui, row, 42, 38);
  ui.scr().moveTo(21, 44);
}

std::string fileCommandOpening(Ui& ui, std::string_view heading, int col) {
  commandOpening(ui, heading, col);
  std::string fullName = fileNamePrompt(ui);
  clearPromptLines(ui);
  return fullName;
}

}  // namespace ks
