#pragma once
// A scripted console that also keeps a copy of the screen at every pause, so a test can
// see a notice that is shown for a pause and erased again before the next key is read.
#include <vector>

#include "app/start_up.h"
#include "support/fixture.h"
#include "support/scripted_console.h"
#include "ui/data_screen.h"
#include "ui/kit.h"

namespace ks::test {

class PeekConsole : public ScriptedConsole {
 public:
  void pause(std::chrono::milliseconds length) override {
    ScriptedConsole::pause(length);
    atPause.push_back(screen());
  }
  std::vector<Screen> atPause;
};

// The program's session on a PeekConsole.
class PeekTest : public ::testing::Test {
 protected:
  PeekTest() : files(dir.path().string(), [](const char*) -> const char* { return nullptr; }), st(con, files) {}

  // An empty template on the data screen and a blank lower area, as a command finds it.
  void ready(double displayMode = 2) {
    setDisplayMode(st.ui, displayModeOf(displayMode));
    normalColours(st.ui);
    con.screen().clear();
    templateReset(st.tpl);
    drawDataScreen(st.ui, st.tpl);
  }

  std::string text(int row, int col, int len) const { return con.screen().text(row, col, len); }
  std::string row(int r) const { return con.screen().rowText(r); }

  TempDir dir;
  PeekConsole con;
  HostFiles files;
  Session st;
};

}  // namespace ks::test
