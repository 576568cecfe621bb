#include "printing/render.h"

#include "shell/state.h"

namespace ks {

void renderTemplate(State& st) {
  if (!st.file1) return;
  const std::vector<PrintedLine> lines =
      renderLines(st.tpl, st.codes, st.lastPitchEntry);
  for (const PrintedLine& l : lines) {
    // From here on the printer is at this print's pitch, even if the print is cut short,
    // so the next print begins by resetting it.
    if (l.role == LineRole::StartString) st.lastPitchEntry = pitchEntryOf(st.tpl.printSizeCode);
    st.file1->write(l.bytes + "\r\n");
  }
  st.file1->close();
  st.file1.reset();
}

}  // namespace ks
