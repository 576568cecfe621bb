#include "template/name_clear.h"

#include "template/data_screen.h"
#include "ui/kit.h"
#include "ui/line_editor.h"

namespace ks {

void programNameCommand(State& st) {
  commandOpening(st, "*** NEW PROGRAM NAME ***", 8);
  clearLeftPanel(st);
  rightBox(st);
  highlightAt(st, 19, 44, "OLD NAME: ");
  st.scr().write(st.tpl.programName);
  highlightAt(st, 21, 44, "NEW NAME:");
  writeAt(st, 23, 44, "PRESS ");
  highlight(st, "ESC ");
  st.scr().write("TO KEEP OLD ENTRY");
  writeAt(st, 24, 44, "OR ");
  highlight(st, "RETURN ");
  st.scr().write("TO ENTER NEW ENTRY");

  // The template data file ends a text at its next double quote, so a name holding one
  // would not come back from disk: the field refuses it.
  std::string name = lineEditor(st, FieldSpec{21, 54, 22, 44, 24}, st.tpl.programName, "\"");
  normalColours(st);
  st.tpl.programName = name;

  // Row 2 of the data screen, right after "PROGRAM NAME: ".
  blankAt(st, 2, 16, 25);
  writeAt(st, 2, 17, st.tpl.programName);
  clearRightPanel(st);
}

void clearMemoryCommand(State& st) {
  commandOpening(st, "*** CLEAR MEMORY ***", 10);
  clearingStep(st);
}

void clearingStep(State& st) {
  clearLeftPanel(st);
  rightBox(st);
  highlightAt(st, 21, 44, "CLEARING...");
  templateReset(st.tpl);
  drawDataScreen(st);
  clearRightPanel(st);
}

}  // namespace ks
