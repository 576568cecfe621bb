/*
 * Asks for drive, path and name in that order and appends each answer to st.fileSpec, which is
 * complete only when fileNamePromptFromDrive returns.
 */
#include "files/file_name_prompt.h"

#include "ui/kit.h"
#include "ui/line_editor.h"

namespace ks {

std::string pathPart(const std::string& typed) {
  // No path adds no backslash, so the name follows the drive's colon directly.
  if (typed.empty()) return "";
  std::string p = typed;
  if (p.front() != '\\') p.insert(p.begin(), '\\');
  // A lone backslash passes both tests and stays single.
  if (p.back() != '\\') p += '\\';
  return p;
}

void fileNamePrompt(State& st) {
  clearLeftPanel(st);
  rightBox(st);
  fileNamePromptFromDrive(st);
}

void fileNamePromptFromDrive(State& st) {
  Screen& s = st.scr();
  highlightAt(st, 19, 44, "DRIVE LETTER (A TO Z): ");
  s.setColours(colour::Black, colour::LightGrey);
  writeAt(st, 19, 67, std::string(1, static_cast<char>(kFillerDot)));
  s.newLine();
  normalColours(st);

  keyWait(st);
  st.fileSpec = st.lastKey.text() + ":";
  writeAt(st, 19, 67, st.lastKey.text() + ":");

  highlightAt(st, 21, 44, "PATH: ");
  std::string path = pathPart(lineEditor(st, FieldSpec{21, 50, 24, 44, 29}, ""));
  st.fileSpec += path;
  normalColours(st);
  // The typed text is blanked first, then the path is shown as completed: DATA becomes \DATA\.
  blankAt(st, 21, 50, 29);
  writeAt(st, 21, 50, path);

  std::string name;
  // An empty name is asked for again.
  do {
    highlightAt(st, 23, 44, "FILE NAME: ");
    name = lineEditor(st, FieldSpec{23, 55, 24, 44, 12}, "");
    normalColours(st);
  } while (name.empty());
  st.fileSpec += name;
}

void clearPromptLines(State& st) {
  for (int row = 19; row <= 23; ++row) blankAt(st, row, 42, 38);
  st.scr().moveTo(21, 44);
}

}  // namespace ks
