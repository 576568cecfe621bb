/*
 * Lets the user pick a print size and fits the template to it. The key goes through kCodeOfChoice
 * to an entry of kPrintSizes; an unavailable pitch is refused before the template is touched.
 * Picking the current size only resets the maxima, while another size needs a Y, since it can
 * shorten legends for good.
 */
#include "template/print_size.h"

#include "files/printer_codes.h"
#include "template/data_screen.h"
#include "ui/kit.h"

namespace ks {

namespace {

// The choices run by size, keys 1 to 3; the codes run 17, 20, 15.
constexpr int kCodeOfChoice[] = {2, 0, 1};

void showPrintSize(State& st, const std::string& text) {
  highlightAt(st, 2, 42, "PRINT SIZE: ");
  st.scr().write(text);
}

}  // namespace

void printSizeSelection(State& st) {
  commandOpening(st, "*** CHOOSE PRINT SIZE ***", 7);

  clearLeftPanel(st);
  rightBox(st);
  for (int i = 0; i < 3; ++i) {
    // Listed by key: 1) 15, 2) 17, 3) 20.
    highlightAt(st, 19 + i, 44, std::string(1, static_cast<char>('1' + i)));
    st.scr().write(") ");
    st.scr().write(kPrintSizes[static_cast<std::size_t>(kCodeOfChoice[i])].text);
  }
  writeAt(st, 23, 52, "CHOOSE A ");
  highlight(st, "NUMBER (1 - 3)");
  keyWaitFor(st, "123");
  // Key '1' gives index 0, which holds 2, so the entry used is kPrintSizes[2].
  const PrintSize& c = kPrintSizes[static_cast<std::size_t>(kCodeOfChoice[st.lastKey.code - '1'])];

  if (!pitchAvailable(st.codes, c.pitchEntry)) {
    clearRightPanel(st);
    rightBox(st);
    pitchUnavailableNotice(st);
    return;
  }
  highlightAt(st, 19, 4, "SELECTED: ");
  st.scr().write(c.text);
  st.con.pause(1000);

  TemplateData& t = st.tpl;
  if (c.code == t.printSizeCode) {
    // The maxima go back to the standard ones of the pitch (a data file may hold others).
    t.oddMax = c.oddMax;
    t.evenMax = c.evenMax;
    clearLowerArea(st);
    return;
  }

  clearRightPanel(st);
  leftBox(st);
  writeAt(st, 21, 4, "CURRENT DATA ABOVE WILL BE CHANGED");
  writeAt(st, 22, 4, "DO YOU WANT SELECTED PRINT SIZE?");
  yesNoChoice(st, 23, 4);
  keyWaitFor(st, "YyNn");
  if (st.lastKey.isOneOf("Nn")) {
    showPrintSize(st, t.printSizeText);
    clearLowerArea(st);
    return;
  }

  t.printSizeText = std::string(c.text);
  showPrintSize(st, t.printSizeText);
  t.oddMax = c.oddMax;
  t.evenMax = c.evenMax;
  // The new maxima must already be set, since legendMax reads them. Legends count from 1; with an
  // odd maximum of 10, an odd legend of 11 characters loses its last one.
  for (int i = 1; i <= kLegends; ++i) {
    std::string& legend = t.legend[static_cast<std::size_t>(i)];
    const auto max = static_cast<std::size_t>(legendMax(t, i));
    if (legend.size() > max) legend.resize(max);
  }
  clearLowerArea(st);
  t.printSizeCode = c.code;
  drawDataScreen(st);
}

}  // namespace ks
