/*
 * Sets up a session a screen test can drive and turns what happens in it into values to compare.
 * ready() brings the session to the state a command starts from; run() and runWholeProgram() then
 * report the exception that ended a run as an Outcome. Output channels are wrapped on the way, so
 * a test can count those left open and make writes fail. The functions at the end build expected
 * rows and byte strings to hold against the screen.
 */
#include "support/fixture.h"

#include <fstream>
#include <random>
#include <sstream>

#include "app/menu.h"
#include "app/start_up.h"
#include "core/printer_codes.h"
#include "ui/data_screen.h"
#include "ui/kit.h"

namespace ks::test {

namespace fs = std::filesystem;

TempDir::TempDir() {
  std::random_device rd;
  for (;;) {
    path_ = fs::temp_directory_path() / ("keystrip-test-" + std::to_string(rd()));
    // create_directory returns false when the directory is already there, so a name in use leads
    // to another draw and is never shared; other failures throw.
    if (fs::create_directory(path_)) break;
  }
}

TempDir::~TempDir() {
  std::error_code ec;
  // With an error code, remove_all reports a failure without throwing, which in a destructor would
  // end the test program.
  fs::remove_all(path_, ec);
}

void TempDir::write(const std::string& name, const std::string& bytes) const {
  fs::path p = path_ / name;
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

// A file that cannot be opened reads as an empty string; exists() tells it from an empty file.
std::string TempDir::read(const std::string& name) const {
  std::ifstream in(path_ / name, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

bool TempDir::exists(const std::string& name) const { return fs::exists(path_ / name); }

std::string shippedFile(const std::string& name) {
  std::ifstream in(fs::path(KEYSTRIP_SOURCE_DIR) / "share" / name, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::unique_ptr<OutputChannel> TrackedFiles::tracked(std::unique_ptr<OutputChannel> channel, std::string device) {
  class Channel : public OutputChannel {
   public:
    Channel(std::unique_ptr<OutputChannel> inner, TrackedFiles& owner, std::string device)
        : inner_(std::move(inner)), owner_(owner), device_(std::move(device)) {
      // The inner channel is open by now, so an open that threw was never counted.
      ++owner_.openOutputs;
    }
    void write(std::string_view bytes) override {
      // Looked up at each write, so a test can arm or clear the failure while a channel is open;
      // the inner channel then gets none of the bytes.
      if (owner_.failWritesWith) throw DeviceError{owner_.failWritesWith, device_};
      inner_->write(bytes);
    }
    bool takesTemplateFile() const override { return inner_->takesTemplateFile(); }
    void close() override {
      // Only the first close lowers the count, though each one reaches the inner channel. A
      // channel destroyed without close() stays counted.
      if (open_) --owner_.openOutputs;
      open_ = false;
      inner_->close();
    }

   private:
    std::unique_ptr<OutputChannel> inner_;
    TrackedFiles& owner_;
    std::string device_;
    bool open_ = true;
  };
  return std::make_unique<Channel>(std::move(channel), *this, std::move(device));
}

ProgramTest::ProgramTest() : host(dir.path().string(), environmentOf(env)), st(con, files) {}

void ProgramTest::ready(double displayMode) {
  const std::optional<PrinterCodes> shipped = parsePrinterCodes(shippedFile("SETUP.PRT"));
  EXPECT_TRUE(shipped);
  // EXPECT_TRUE lets the test run on after a failure, so the empty optional must be kept from
  // being dereferenced.
  if (shipped) st.codes = *shipped;
  setDisplayMode(st.ui, displayModeOf(displayMode));
  st.recovery.clear();
  normalColours(st.ui);
  con.screen().clear();
  templateReset(st.tpl);
  drawDataScreen(st.ui, st.tpl);
  writeAt(st.ui, 16, 1, st.ui.frames().bottomLeft);
  writeAt(st.ui, 16, 80, st.ui.frames().bottomRight);
}

Outcome ProgramTest::run(const Operation& op) { return runOperation(st, op, ended); }

Operation command(char letter) { return menuCommand(commandForKey(Key::ch(static_cast<std::uint8_t>(letter)))); }

// `ended` is set for an EndProgram alone and otherwise keeps its earlier value. Exceptions of
// other types pass through to the test.
Outcome runOperation(Session& st, const Operation& op, std::optional<EndProgram>& ended) {
  try {
    runGuarded(st, op);
    return Outcome::Returned;
  } catch (const Abandon&) {
    return Outcome::Abandoned;
  } catch (const ScriptEnded&) {
    return Outcome::ScriptEnded;
  } catch (const EndProgram& e) {
    ended = e;
    return Outcome::Ended;
  }
}

Outcome ProgramTest::runWholeProgram() {
  try {
    runProgram(st);
  } catch (const ScriptEnded&) {
    return Outcome::ScriptEnded;
  } catch (const EndProgram& e) {
    ended = e;
    return Outcome::Ended;
  }
}

std::vector<std::string> ProgramTest::rows(int first, int last) const {
  std::vector<std::string> out;
  for (int r = first; r <= last; ++r) out.push_back(row(r));
  return out;
}

bool ProgramTest::bright(int r, int c) const {
  const Cell& cell = con.screen().at(r, c);
  return cell.fg == colour::BrightWhite && cell.bg == colour::Black;
}
bool ProgramTest::field(int r, int c) const {
  const Cell& cell = con.screen().at(r, c);
  return cell.fg == colour::Black && cell.bg == colour::LightGrey;
}
bool ProgramTest::normal(int r, int c) const {
  const Cell& cell = con.screen().at(r, c);
  return cell.fg == colour::LightGrey && cell.bg == colour::Black;
}

std::vector<std::string> boxRows(int left, const Placed& texts) {
  std::vector<std::string> rows;
  rows.push_back("\xC9" + std::string(38, '\xCD') + "\xBB");
  for (int r = 18; r <= 24; ++r) rows.push_back("\xBA" + std::string(38, ' ') + "\xBA");
  rows.push_back("\xC8" + std::string(38, '\xCD') + "\xBC");
  // Row 17 is index 0, so a text at (18, left + 2) overwrites the second string from offset 2. One
  // running past the 40th column lengthens its row, which then no longer matches panel().
  for (const auto& [r, c, t] : texts)
    rows[static_cast<std::size_t>(r - 17)].replace(static_cast<std::size_t>(c - left), t.size(), t);
  return rows;
}

std::vector<std::string> blankPanel() { return std::vector<std::string>(9, std::string(40, ' ')); }

std::vector<std::string> panel(const Screen& s, int left) {
  std::vector<std::string> rows;
  for (int r = 17; r <= 25; ++r) rows.push_back(s.text(r, left, 40));
  return rows;
}

std::string row80(const std::string& s) {
  std::string out = s.substr(0, 80);
  out.resize(80, ' ');
  return out;
}

// `row` is a copy, so the caller's string stays as it was: place("abcdef", 3, "XY") gives
// "abXYef".
std::string place(std::string row, int col, const std::string& text) {
  row.replace(static_cast<std::size_t>(col - 1), text.size(), text);
  return row;
}

std::string bytes(std::initializer_list<int> codes) {
  std::string s;
  // Appending one char at a time keeps a 0 as a byte of the string instead of ending it.
  for (int c : codes) s += static_cast<char>(c);
  return s;
}

}  // namespace ks::test
