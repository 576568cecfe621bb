#pragma once
// Shared pieces for the screen tests: a scratch directory standing in for the start-up
// directory, the scripted console, the program's session, and helpers to read the screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "app/error_recovery.h"
#include "app/session.h"
#include "platform/files.h"
#include "platform/flow.h"
#include "support/scripted_console.h"

namespace ks::test {

// A fresh directory that is removed again at the end of the test.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  void write(const std::string& name, const std::string& bytes) const;
  std::string read(const std::string& name) const;
  bool exists(const std::string& name) const;

 private:
  std::filesystem::path path_;
};

// An environment read from `env`, as the host files take one: a name not in the map is
// unset. The map is read at each look-up and must outlive what is given it.
inline std::function<const char*(const char*)> environmentOf(const std::map<std::string, std::string>& env) {
  return [&env](const char* name) -> const char* {
    auto it = env.find(name);
    return it == env.end() ? nullptr : it->second.c_str();
  };
}

// The error number a call raises, or 0 when it raises none.
template <class F>
int errorOf(F&& f) {
  try {
    f();
  } catch (const DeviceError& e) {
    return e.number;
  }
  return 0;
}

// The host files, counting the outputs opened for a print that are not closed yet; a
// write can be made to fail with a given number, as a printer that reports a fault.
class TrackedFiles : public Files {
 public:
  explicit TrackedFiles(Files& real) : real_(real) {}
  std::string read(std::string_view fullName, std::size_t limit) override { return real_.read(fullName, limit); }
  void replace(std::string_view fullName, std::string_view bytes) override { real_.replace(fullName, bytes); }
  std::unique_ptr<OutputChannel> openDiskOutput(std::string_view fullName) override {
    return tracked(real_.openDiskOutput(fullName), std::string(fullName));
  }
  std::unique_ptr<OutputChannel> openPrinterPort(int port) override {
    return tracked(real_.openPrinterPort(port), "LPT" + std::to_string(port));
  }

  int openOutputs = 0;
  int failWritesWith = 0;  // 0: writes go through

 private:
  std::unique_ptr<OutputChannel> tracked(std::unique_ptr<OutputChannel> channel, std::string device);
  Files& real_;
};

// The bytes of a file shipped in share/.
std::string shippedFile(const std::string& name);

// How a scripted run ended.
enum class Outcome { Returned, Abandoned, ScriptEnded, Ended };

// Runs an operation on a session under the error recovery, as the menu does, and says how
// it ended; an EndProgram is kept in `ended`.
Outcome runOperation(Session& st, const Operation& op, std::optional<EndProgram>& ended);

// The command the main menu starts for a letter key, with the parts of the session it
// gets there ('N' the print, 'T' the store and so on).
Operation command(char letter);

// A box of the lower area in ANSI frames, 40 columns from `left`, with texts placed at
// (row, column) of the screen.
using Placed = std::vector<std::tuple<int, int, std::string>>;
std::vector<std::string> boxRows(int left, const Placed& texts);
// Rows 17 to 25 of 40 columns from `left`, and the same all blank.
std::vector<std::string> panel(const Screen& s, int left);
std::vector<std::string> blankPanel();

class ProgramTest : public ::testing::Test {
 protected:
  ProgramTest();

  // The session a command finds when the menu starts it: settings loaded (the shipped
  // SETUP.PRT), frames for the display mode (a SETUP.MON number: 2 ANSI graphics, 1
  // plain), nothing armed for the error recovery, an empty template on the data screen,
  // the lower area blank and row 16 closed by its corners.
  void ready(double displayMode = 2);
  // Runs an operation under the error recovery, as the menu does.
  Outcome run(const Operation& op);
  // Runs the whole program from launch until the script runs out or it ends.
  Outcome runWholeProgram();

  // Screen reading.
  std::string text(int row, int col, int len) const { return con.screen().text(row, col, len); }
  std::string row(int r) const { return con.screen().rowText(r); }
  // Rows first..last, each as 80 characters.
  std::vector<std::string> rows(int first, int last) const;
  bool bright(int r, int c) const;  // bright white on black
  bool field(int r, int c) const;   // black on light grey
  bool normal(int r, int c) const;  // light grey on black

  TempDir dir;
  std::map<std::string, std::string> env;
  ScriptedConsole con;
  HostFiles host;
  TrackedFiles files{host};
  Session st;
  std::optional<EndProgram> ended;
};

// Pads or cuts a text to 80 columns (for comparing whole rows).
std::string row80(const std::string& s);
// The row with `text` written over it from column `col` (1-based).
std::string place(std::string row, int col, const std::string& text);
// The bytes of the given values.
std::string bytes(std::initializer_list<int> codes);

}  // namespace ks::test
