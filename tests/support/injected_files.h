#pragma once
// Failures the host cannot be made to give while the tests run as root (a full disk, a
// write refused part way): a Files that passes every call on to the host files, records
// what it was asked, and fails the calls a test arms. A fixture that runs the program's
// session over it, and screen snapshots taken before each key.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/menu.h"
#include "platform/files.h"
#include "platform/flow.h"
#include "platform/screen.h"
#include "support/fixture.h"
#include "ui/kit.h"

namespace ks::test {

class InjectedFiles : public Files {
 public:
  explicit InjectedFiles(Files& real) : real_(real) {}

  // Called before each read or replace with "read" or "replace" and the full file name;
  // it may throw a DeviceError to make the call fail.
  std::function<void(const std::string& op, const std::string& fullName)> before;

  struct Read {
    std::string fullName;
    std::size_t limit;
  };
  std::vector<Read> reads;
  std::vector<std::string> replaced;  // full file names replaced without failure
  std::vector<int> errors;            // numbers of the DeviceErrors that came out

  // The next `times` replaces of `fullName` fail with `number`, touching nothing.
  void failReplace(const std::string& fullName, int number, int times = 1) {
    before = [=, left = times](const std::string& op, const std::string& s) mutable {
      if (op == "replace" && s == fullName && left > 0) {
        --left;
        throw DeviceError{number, s};
      }
    };
  }

  std::string read(std::string_view fullName, std::size_t limit) override {
    reads.push_back({std::string(fullName), limit});
    return recorded([&] { return real_.read(fullName, limit); }, "read", fullName);
  }
  void replace(std::string_view fullName, std::string_view bytes) override {
    recorded(
        [&] {
          real_.replace(fullName, bytes);
          return 0;
        },
        "replace", fullName);
    replaced.emplace_back(fullName);
  }
  std::unique_ptr<OutputChannel> openDiskOutput(std::string_view fullName) override {
    return real_.openDiskOutput(fullName);
  }
  std::unique_ptr<OutputChannel> openPrinterPort(int port) override { return real_.openPrinterPort(port); }

 private:
  // Runs a call of the real files, counting what fails.
  template <class F>
  auto recorded(F&& f, const std::string& op, std::string_view fullName) -> decltype(f()) {
    try {
      if (before) before(op, std::string(fullName));
      return f();
    } catch (const DeviceError& e) {
      errors.push_back(e.number);
      throw;  // on to the error recovery, as from the host
    }
  }
  Files& real_;
};

// ProgramTest with the program's session over InjectedFiles. `st` here hides the base's.
class InjectedProgramTest : public ProgramTest {
 protected:
  void ready(double displayMode = 2) {
    ProgramTest::ready(displayMode);
    Session& base = ProgramTest::st;
    st.codes = base.codes;
    setDisplayMode(st.ui, base.ui.mode());
    st.tpl = base.tpl;
  }
  Outcome run(const Operation& op) { return runOperation(st, op, ended); }
  // The menu loop until the script runs out (it never returns by itself).
  void runMenu() {
    try {
      menuLoop(st);
    } catch (const ScriptEnded&) {
    }
  }
  // Keeps the screen as it is just before each key is handed out.
  void keepScreens() {
    con.beforeKey = [this](const Screen& s) { shots.push_back(s); };
  }
  // The first kept screen, from index `from` on, that shows `text` at (row, col).
  std::optional<std::size_t> firstShowing(int row, int col, const std::string& text, std::size_t from = 0) const {
    for (std::size_t i = from; i < shots.size(); ++i)
      if (shots[i].text(row, col, static_cast<int>(text.size())) == text) return i;
    return std::nullopt;
  }
  static std::vector<std::string> rowsOf(const Screen& s, int first, int last) {
    std::vector<std::string> out;
    for (int r = first; r <= last; ++r) out.push_back(s.rowText(r));
    return out;
  }

  InjectedFiles inj{files};
  Session st{con, inj};
  std::vector<Screen> shots;
};

}  // namespace ks::test
