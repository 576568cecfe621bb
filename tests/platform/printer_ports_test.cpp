/*
 * Checks where the bytes sent to a printer port end up. The first tests call plain functions: the
 * choice of a route from variable, device, default printer and emulator, the shell commands for a
 * printer, the search for keystrip-print and the numbering of new files. The fixtures then join
 * these up: HostFiles opens a port, the test writes and closes it, and a shell script run as
 * keystrip-print logs its arguments and takes the bytes. Marker files in the script's folder steer
 * it, so a test can make a print fail or a default printer vanish halfway through.
 */
#include "platform/printer_ports.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <set>
#include <thread>
#include <vector>

#include "platform/files.h"
#include "platform/flow.h"
#include "support/fixture.h"

namespace ks::test {
namespace {

namespace fs = std::filesystem;
using Kind = PortRoute::Kind;

// One row of the route table. The name becomes part of a test name, so it must be unique and made
// of letters and digits; a null variable is one that is not set, and an empty emulator means none
// was found.
struct RouteCase {
  const char* name;
  int port;
  const char* variable;
  bool deviceExists;
  const char* emulator;
  PortRoute want;
};

// The variable is looked at first, then the device, then the emulator. Device numbers start at 0,
// so port 4 is /dev/lp3, and that route is also the last resort when there is neither a device nor
// an emulator.
const RouteCase kRoutes[] = {
    {"AFileInTheVariable", 1, "/tmp/out.prn", false, "/e/keystrip-print", {Kind::File, "/tmp/out.prn"}},
    {"AStreamCommand", 1, "|lp -o raw", true, "/e/keystrip-print", {Kind::StreamCommand, "lp -o raw"}},
    {"ATemplateCommand",
     2,
     "template|keystrip-print -f pdf -o k.pdf -",
     false,
     "",
     {Kind::TemplateCommand, "keystrip-print -f pdf -o k.pdf -"}},
    {"TheWordTemplateAloneIsAFile", 3, "template", false, "/e/keystrip-print", {Kind::File, "template"}},
    {"TemplateInCapitalsIsAFile", 3, "TEMPLATE|cat", false, "", {Kind::File, "TEMPLATE|cat"}},
    {"NoVariableNoDeviceTheEmulator", 1, nullptr, false, "/e/keystrip-print", {Kind::Emulator, "/e/keystrip-print"}},
    {"AnEmptyVariableIsNotSet", 2, "", false, "/e/keystrip-print", {Kind::Emulator, "/e/keystrip-print"}},
    {"ARealDeviceWins", 1, nullptr, true, "/e/keystrip-print", {Kind::Device, "/dev/lp0"}},
    {"NoEmulatorTheDeviceAllTheSame", 4, nullptr, false, "", {Kind::Device, "/dev/lp3"}},
    {"TheSecondPortsDevice", 2, nullptr, true, "", {Kind::Device, "/dev/lp1"}},
};

// GoogleTest finds this by the namespace of its argument, so it has to stay beside RouteCase;
// without it a failure would show the row as raw bytes.
void PrintTo(const RouteCase& c, std::ostream* os) { *os << c.name; }

// The printers of the print service: named in the variable, or the system's default one
// for a port with neither variable nor device.
struct PrinterRouteCase {
  const char* name;
  int port;
  const char* variable;
  bool deviceExists;
  bool hasDefault;
  PortRoute want;
  bool asked;  // whether the default printer was asked for
};

const PrinterRouteCase kPrinterRoutes[] = {
    {"PrinterColonIsTheDefaultDestination", 2, "printer:", false, false, {Kind::PrintService, ""}, false},
    {"PrinterColonNameIsThatQueue", 1, "printer:Office", true, true, {Kind::PrintService, "Office"}, false},
    {"AnIppAddress",
     3,
     "ipp://192.168.1.20/ipp/print",
     false,
     false,
     {Kind::PrintService, "ipp://192.168.1.20/ipp/print"},
     false},
    {"AnIppsAddress",
     4,
     "ipps://printer.local:631/ipp/print",
     false,
     false,
     {Kind::PrintService, "ipps://printer.local:631/ipp/print"},
     false},
    {"PrinterInCapitalsIsAFile", 1, "PRINTER:Office", false, true, {Kind::File, "PRINTER:Office"}, false},
    {"AnHttpAddressIsAFile", 1, "http://printer/ipp", false, true, {Kind::File, "http://printer/ipp"}, false},
    {"NeitherVariableNorDeviceTheDefaultPrinter", 2, nullptr, false, true, {Kind::PrintService, ""}, true},
    {"NeitherVariableNorDeviceNoDefaultTheEmulator",
     1,
     nullptr,
     false,
     false,
     {Kind::Emulator, "/e/keystrip-print"},
     true},
    {"ADeviceWinsOverTheDefaultPrinter", 1, nullptr, true, true, {Kind::Device, "/dev/lp0"}, false},
};

TEST(PrinterRoutes, AVariableNamesAPrinterElseTheDefaultOneBeforeTheEmulator) {
  for (const PrinterRouteCase& c : kPrinterRoutes) {
    // Set back for each row, so that a question asked in one row cannot pass for one in the next.
    bool asked = false;
    const auto hasDefault = [&] {
      asked = true;
      return c.hasDefault;
    };
    EXPECT_EQ(portRoute(c.port, c.variable, c.deviceExists, "/e/keystrip-print", hasDefault), c.want) << c.name;
    // Asking means running a command, so it has to wait until variable and device have both failed
    // to decide. That is so in just the two rows with a null variable and no device.
    EXPECT_EQ(asked, c.asked) << c.name;
  }
}

TEST(PrinterRoutes, TheCommandsThatPrintAndAskForTheDefaultPrinter) {
  // Port 2 takes the top-row layout and the others shown take a stream. An empty printer name
  // gives a bare --print, and standard output is joined to standard error.
  EXPECT_EQ(printServiceCommand(1, "/usr/bin/keystrip-print", ""),
            "'/usr/bin/keystrip-print' --input=stream --print - 1>&2");
  EXPECT_EQ(printServiceCommand(2, "/opt/k s/keystrip-print", "Office"),
            "'/opt/k s/keystrip-print' --layout=top-row --print='Office' - 1>&2");
  // A quote inside a quoted shell word is written as '\'' (close, escaped quote, open again), so
  // x='1' arrives unchanged instead of ending the word early.
  EXPECT_EQ(printServiceCommand(3, "/b/keystrip-print", "ipp://h/p?x='1'"),
            R"('/b/keystrip-print' --input=stream --print='ipp://h/p?x='\''1'\''' - 1>&2)");
  // Both outputs are thrown away, so the exit status is the whole answer.
  EXPECT_EQ(defaultPrinterCommand("/b/keystrip-print"), "'/b/keystrip-print' --default-destination >/dev/null 2>&1");
}

class PortRoutes : public ::testing::TestWithParam<RouteCase> {};

// Leaves out the question about the default printer, so these rows go straight from the device to
// the emulator.
TEST_P(PortRoutes, VariableThenDeviceThenEmulator) {
  const RouteCase& c = GetParam();
  EXPECT_EQ(portRoute(c.port, c.variable, c.deviceExists, c.emulator), c.want);
}

INSTANTIATE_TEST_SUITE_P(Ports, PortRoutes, ::testing::ValuesIn(kRoutes),
                         [](const ::testing::TestParamInfo<RouteCase>& i) { return std::string(i.param.name); });

// Writes an executable shell script and makes its folder if needed. The ASSERT needs a void
// function and leaves only this one: the calling test goes on after a failure here.
void writeScript(const fs::path& path, const std::string& body) {
  fs::create_directories(path.parent_path());
  FILE* f = std::fopen(path.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fputs(("#!/bin/sh\n" + body).c_str(), f);
  // Closed before anything runs it, because Linux refuses to execute a file that is still open for
  // writing.
  std::fclose(f);
  fs::permissions(path, fs::perms::owner_all);
}

TEST(FindEmulator, BesideTheProgramFirstThenTheAbsoluteFoldersOfPath) {
  TempDir dir;
  const fs::path bin = dir.path() / "bin", one = dir.path() / "one", two = dir.path() / "two";
  writeScript(bin / "keystrip-print", "");
  writeScript(two / "keystrip-print", "");
  fs::create_directories(one);
  // Not executable: passed over.
  writeScript(one / "keystrip-print", "");
  // The permissions are replaced, not added to, so this takes away the execute bit that
  // writeScript gave.
  fs::permissions(one / "keystrip-print", fs::perms::owner_read | fs::perms::owner_write);
  const std::string path = one.string() + ":" + two.string();
  // The copy beside the program wins although PATH also leads to one.
  EXPECT_EQ(findEmulator(bin.string(), path.c_str()), (bin / "keystrip-print").string());
  // Folder one is met twice, as the program's own and as the first of PATH, and is passed over
  // both times because its copy cannot be executed; the search goes on to two.
  EXPECT_EQ(findEmulator(one.string(), path.c_str()), (two / "keystrip-print").string());
  EXPECT_EQ(findEmulator("", path.c_str()), (two / "keystrip-print").string());
  EXPECT_EQ(findEmulator(one.string(), one.c_str()), std::nullopt);
  EXPECT_EQ(findEmulator("", nullptr), std::nullopt);
  // An empty or relative entry of PATH would be the working folder: never taken.
  fs::create_directories(dir.path() / "work");
  writeScript(dir.path() / "work" / "keystrip-print", "");
  // The working folder belongs to the whole process, so it is put back before the scratch folder
  // goes away and before other tests run.
  const auto cwd = fs::current_path();
  fs::current_path(dir.path() / "work");
  // The empty entry and the dot both mean the folder just entered, where an executable
  // keystrip-print lies, so a search that took either would find it.
  EXPECT_EQ(findEmulator("", ":.:work"), std::nullopt);
  fs::current_path(cwd);
}

// A whole new file in the folder, numbered there.
NumberedFile numbered(const TempDir& dir, const std::string& bytes) {
  // The file starts under a name without a number and gets one only after its bytes are written,
  // so a numbered name stands for a whole print. A failure gives an empty name and the error code.
  posix::NewFile file;
  const std::string stem = (dir.path() / "LPT1.PDF").string();
  if (const int e = file.create(stem, 0644)) return {"", e};
  if (::write(file.fd(), bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) return {"", errno};
  NumberedFile got = numberFile(file, dir.path().string(), "LPT1-", ".PDF");
  (void)file.discard();
  return got;
}

TEST(NumberedFile, OneMoreThanTheHighestNumberNeverAnExistingName) {
  struct Case {
    const char* name;
    std::vector<std::string> present;
    const char* want;
  };
  // The highest number counts, not the first free one: 2 and 7 give 8. Numbers are padded to three
  // digits but may grow, so 999 leads to 1000, and 0012 is read as 12 and leads to 013. Prefix and
  // suffix must match exactly, capitals included.
  const Case cases[] = {
      {"first", {}, "LPT1-001.PDF"},
      {"next", {"LPT1-001.PDF", "LPT1-002.PDF"}, "LPT1-003.PDF"},
      {"afterTheHighestNotIntoAGap", {"LPT1-002.PDF", "LPT1-007.PDF"}, "LPT1-008.PDF"},
      {"otherNamesDoNotCount",
       {"LPT2-005.PDF", "LPT1-x.PDF", "LPT1-004.PDF.tmp", "LPT1-.PDF", "lpt1-009.pdf"},
       "LPT1-001.PDF"},
      {"pastNineHundredAndNinetyNine", {"LPT1-999.PDF"}, "LPT1-1000.PDF"},
      {"moreDigitsStillANumber", {"LPT1-0012.PDF"}, "LPT1-013.PDF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    for (const std::string& n : c.present) dir.write(n, "earlier");
    NumberedFile got = numbered(dir, "the whole print");
    EXPECT_EQ(got.error, 0);
    EXPECT_EQ(got.name, c.want);
    EXPECT_TRUE(dir.exists(c.want));
    EXPECT_EQ(dir.read(c.want), "the whole print");
    // The earlier files must keep their bytes, which would show a number that was used twice.
    for (const std::string& n : c.present) EXPECT_EQ(dir.read(n), "earlier") << n;
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path())) ++count;
    // The name the file was created under must be gone too, so the folder holds the earlier files
    // and one more.
    EXPECT_EQ(count, c.present.size() + 1) << "a name besides the numbered one";
  }
  posix::NewFile none;
  // An error at creation comes back as the plain errno value.
  EXPECT_EQ(none.create("/nonexistent/folder/LPT1.PDF", 0644), ENOENT);
}

// Programs printing at once into one folder never share a number.
TEST(NumberedFile, PrintsAtOnceGetDifferentNumbers) {
  TempDir dir;
  constexpr int kThreads = 8, kEach = 25;
  // The outer list has its full size before the threads start and each thread appends to its own
  // inner list, so no lock is needed.
  std::vector<std::vector<std::string>> names(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i) names[static_cast<std::size_t>(t)].push_back(numbered(dir, "print").name);
    });
  for (auto& t : threads) t.join();
  std::set<std::string> all;
  for (const auto& list : names) all.insert(list.begin(), list.end());
  // The set drops duplicates, so 8 threads with 25 prints each leave 200 entries only if no two
  // prints got the same name.
  EXPECT_EQ(all.size(), static_cast<std::size_t>(kThreads * kEach));
  // An empty name would be a print that failed.
  EXPECT_EQ(all.count(""), 0u);
  EXPECT_TRUE(dir.exists("LPT1-200.PDF"));
}

// The host files with a stand-in for keystrip-print that logs its arguments and copies what
// it receives into its -o file, or, as keystrip-print does, fails without touching it.
// The host files of a working folder whose keystrip-print is a script of the test's own
// (in `tools`), on a machine without a printer device.
class StubbedPorts : public ::testing::Test {
 protected:
  // The members are built in the order they are declared: the folders and the variables first,
  // then the emulator's path, then the HostFiles that use them. They go in reverse, so HostFiles
  // ends while its folders still exist.
  explicit StubbedPorts(bool askDefaultPrinter)
      : emulator((tools.path() / "keystrip-print").string()),
        files(dir.path().string(), environmentOf(env), posix::kPrintTimeLimit,
              HostPlaces{emulator, {}, askDefaultPrinter}) {}
  // A real device comes before the emulator and the default printer, so on such a machine the
  // bytes would go to it. Skipping here keeps the test body from running.
  void SetUp() override {
    for (int n = 0; n < 4; ++n)
      if (fs::exists("/dev/lp" + std::to_string(n))) GTEST_SKIP() << "this machine has /dev/lp" << n;
  }
  // One whole print. The outcome is known at close, which throws DeviceError when the command
  // failed, so a test that expects a failure makes these calls itself.
  void print(int port, const std::string& bytes) {
    auto out = files.openPrinterPort(port);
    out->write(bytes);
    out->close();
  }

  TempDir dir, tools;
  // Tests fill this after HostFiles is built and the new values still count, because the map is
  // looked up when a port is used.
  std::map<std::string, std::string> env;
  std::string emulator;
  HostFiles files;
};

class EmulatedPorts : public StubbedPorts {
 protected:
  EmulatedPorts() : StubbedPorts(false) {
    // The loop remembers the argument before the current one, so "-o /dev/stdout" sets out to
    // /dev/stdout. If the marker file fail exists, the script still reads all its input before it
    // exits with 1, so the writer does not meet a closed pipe.
    writeScript(emulator,
                "out=\"\"; prev=\"\"\n"
                "for a in \"$@\"; do [ \"$prev\" = -o ] && out=\"$a\"; prev=\"$a\"; done\n"
                "printf '%s\\n' \"$*\" >>\"" +
                    (tools.path() / "calls").string() +
                    "\"\n"
                    "if [ -e \"" +
                    (tools.path() / "fail").string() +
                    "\" ]; then cat >/dev/null; exit 1; fi\n"
                    "cat >\"$out\"\n");
  }
  std::string calls() const { return tools.read("calls"); }
};

TEST_F(EmulatedPorts, EachPrintANewNumberedPdfLpt2FromTheTemplateNamedAtTheEnd) {
  // Makes LPT1 start at 005, while LPT2 has numbers of its own and starts at 001.
  dir.write("LPT1-004.PDF", "a print of an earlier run");
  // A port opened and dropped without a write uses up no number and runs no command: the first
  // print below still gets 005, and the log holds three calls.
  EXPECT_FALSE(files.openPrinterPort(1)->takesTemplateFile());
  EXPECT_TRUE(files.openPrinterPort(2)->takesTemplateFile());
  print(1, "\x1b@first\r\n");
  print(2, "\"Tabulo\",0,7,11\r\n");
  print(1, "\x1b@second\r\n");
  EXPECT_EQ(dir.read("LPT1-004.PDF"), "a print of an earlier run");
  EXPECT_EQ(dir.read("LPT1-005.PDF"), "\x1b@first\r\n");
  EXPECT_EQ(dir.read("LPT1-006.PDF"), "\x1b@second\r\n");
  EXPECT_EQ(dir.read("LPT2-001.PDF"), "\"Tabulo\",0,7,11\r\n");
  const std::string d = dir.path().string();
  // The emulator writes its standard output, the new file that gets its number at the end.
  EXPECT_EQ(calls(),
            "--input=stream -f pdf -o /dev/stdout -\n"
            "--layout=top-row -f pdf -o /dev/stdout -\n"
            "--input=stream -f pdf -o /dev/stdout -\n");
  // Listed in the order the prints were finished, across ports, which is why the second LPT1 print
  // is at index 2.
  const auto& prints = files.emulatedPrints();
  ASSERT_EQ(prints.size(), 3u);
  EXPECT_EQ(prints[0].port, "LPT1");
  EXPECT_EQ(prints[0].path, d + "/LPT1-005.PDF");
  EXPECT_EQ(prints[1].port, "LPT2");
  EXPECT_EQ(prints[1].path, d + "/LPT2-001.PDF");
  EXPECT_EQ(prints[2].path, d + "/LPT1-006.PDF");
}

TEST_F(EmulatedPorts, APrintThatSendsNothingOrFailsLeavesNoFileAndIsNotNamed) {
  // Opened and closed without a byte (the elite question answered no), and a stream that
  // the emulator finds prints nothing (it writes no PDF then).
  files.openPrinterPort(1)->close();
  print(1, "");
  EXPECT_FALSE(dir.exists("LPT1-001.PDF"));
  // The emulator fails: a device fault, and the number it had is free again.
  tools.write("fail", "");
  auto out = files.openPrinterPort(1);
  out->write("bytes");
  try {
    out->close();
    ADD_FAILURE() << "a failed emulator is no print";
  } catch (const DeviceError& e) {
    EXPECT_EQ(e.number, err::DeviceFault);
    EXPECT_EQ(e.device, "LPT1");
  }
  EXPECT_FALSE(dir.exists("LPT1-001.PDF"));
  EXPECT_TRUE(files.emulatedPrints().empty());
  // The same HostFiles prints again once the cause is gone, and the failed try has not used up
  // number 001.
  fs::remove(tools.path() / "fail");
  print(1, "x");
  EXPECT_EQ(dir.read("LPT1-001.PDF"), "x");
  // A print left without its close is finished on the way out: the emulator has the whole
  // file written before anything looks at it.
  files.openPrinterPort(1)->write("left open");
  EXPECT_EQ(dir.read("LPT1-002.PDF"), "left open");
}

TEST_F(EmulatedPorts, ASetVariableWinsAndAPortSetToAFileIsReplacedAsBefore) {
  env["KEYSTRIP_LPT1"] = (dir.path() / "lpt1.prn").string();
  print(1, "one");
  print(1, "two");
  EXPECT_EQ(dir.read("lpt1.prn"), "two");
  EXPECT_FALSE(dir.exists("LPT1-001.PDF"));
  EXPECT_TRUE(files.emulatedPrints().empty());
  // The log is made by the script's first run, so its absence shows that no command was started.
  EXPECT_FALSE(tools.exists("calls"));
  // A start directory that is gone: the port cannot print.
  HostFiles gone((dir.path() / "gone").string(), nullptr, posix::kPrintTimeLimit, HostPlaces{emulator, {}});
  // Opening succeeds even without the folder; the fault comes with the first write.
  auto lpt1 = gone.openPrinterPort(1);
  try {
    lpt1->write("x");
    ADD_FAILURE() << "no folder to print into";
  } catch (const DeviceError& e) {
    EXPECT_EQ(e.number, err::DeviceFault);
  }
}

// The host files with a stand-in for keystrip-print printing on a printer: it logs its
// arguments, keeps what it receives, and says what keystrip-print says: the job's line, or
// the printer's words and status 1.
class PrinterPorts : public StubbedPorts {
 protected:
  // Asked for the default destination, the script exits with the status of its test for the marker
  // file default: 0 if it exists, otherwise 1. For a print it stores the input first and then
  // looks for stopped, so received is filled even when the print fails.
  PrinterPorts() : StubbedPorts(true) {
    const std::string t = tools.path().string();
    writeScript(emulator, "printf '%s\\n' \"$*\" >>'" + t +
                              "/calls'\n"
                              "case \"$*\" in *--default-destination*) [ -e '" +
                              t +
                              "/default' ]; exit;; esac\n"
                              "cat >'" +
                              t +
                              "/received'\n"
                              "if [ -e '" +
                              t +
                              "/stopped' ]; then\n"
                              "  echo 'keystrip-print: Office: the printer is stopped (Paused)' >&2; exit 1\n"
                              "fi\n"
                              "echo 'printed on Office as job 41'\n");
  }
  // Empty when nothing has run yet, so a test can compare the log without a print before it.
  std::string calls() const { return tools.exists("calls") ? tools.read("calls") : ""; }
};

TEST_F(PrinterPorts, APortSetToAPrinterSendsTheDrawingThereAndTheJobIsNamed) {
  env["KEYSTRIP_LPT2"] = "printer:Office";
  env["KEYSTRIP_LPT1"] = "printer:";
  EXPECT_TRUE(files.openPrinterPort(2)->takesTemplateFile());
  EXPECT_FALSE(files.openPrinterPort(1)->takesTemplateFile());
  print(2, "\"Tabulo\",0,7,11\r\n");
  // Checked before the next print, because the script overwrites received each time.
  EXPECT_EQ(tools.read("received"), "\"Tabulo\",0,7,11\r\n");
  print(1, "\x1b@stream\r\n");
  EXPECT_EQ(tools.read("received"), "\x1b@stream\r\n");
  // A variable decides: the default printer is never asked for.
  EXPECT_EQ(calls(), "--layout=top-row --print=Office -\n--input=stream --print -\n");
  const auto& prints = files.emulatedPrints();
  ASSERT_EQ(prints.size(), 2u);
  EXPECT_EQ(prints[0].port, "LPT2");
  // A print on a printer leaves no file, so the path is empty; the printer and the job number come
  // from the script's line "printed on Office as job 41".
  EXPECT_EQ(prints[0].path, "");
  EXPECT_EQ(prints[0].printer, "Office");
  EXPECT_EQ(prints[0].job, 41);
  EXPECT_EQ(prints[1].port, "LPT1");
  EXPECT_FALSE(dir.exists("LPT1-001.PDF"));
  EXPECT_FALSE(dir.exists("LPT2-001.PDF"));
  // A print that sends nothing starts no print.
  files.openPrinterPort(2)->close();
  EXPECT_EQ(files.emulatedPrints().size(), 2u);
}

TEST_F(PrinterPorts, NeitherVariableNorDevicePrintsOnTheDefaultPrinterWhenThereIsOne) {
  tools.write("default", "");
  print(1, "\x1b@stream\r\n");
  // The default printer is asked for once, not at every print.
  print(2, "\"Tabulo\",0,7,11\r\n");
  // One question and then two prints: the second port uses the answer the first one got.
  EXPECT_EQ(calls(), "--default-destination\n--input=stream --print -\n--layout=top-row --print -\n");
  ASSERT_EQ(files.emulatedPrints().size(), 2u);
  EXPECT_EQ(files.emulatedPrints()[0].printer, "Office");
  EXPECT_FALSE(dir.exists("LPT1-001.PDF"));
  // A print on it that failed: the next one asks again, and finds it gone.
  tools.write("stopped", "");
  auto out = files.openPrinterPort(1);
  out->write("x");
  EXPECT_THROW(out->close(), DeviceError);
  fs::remove(tools.path() / "default");
  // Starts the log afresh, so that the one line expected below can only come from the opening that
  // follows.
  fs::remove(tools.path() / "calls");
  // The question is put at opening, before any byte is written.
  EXPECT_FALSE(files.openPrinterPort(1)->takesTemplateFile());
  EXPECT_EQ(calls(), "--default-destination\n");
}

TEST_F(PrinterPorts, AFailedPrintIsADeviceFaultInThePrintersWordsAndATryAgainPrints) {
  env["KEYSTRIP_LPT1"] = "printer:Office";
  tools.write("stopped", "");
  auto out = files.openPrinterPort(1);
  out->write("bytes");
  try {
    out->close();
    ADD_FAILURE() << "a stopped printer is no print";
  } catch (const DeviceError& e) {
    EXPECT_EQ(e.number, err::DeviceFault);
    EXPECT_EQ(e.device, "LPT1");
  }
  // The program's own prefix "keystrip-print: " is replaced by "keystrip: LPT1: ", and the rest of
  // the printer's words is passed on as it came.
  EXPECT_EQ(files.endOfRun().text(), "keystrip: LPT1: Office: the printer is stopped (Paused)\n");
  EXPECT_TRUE(files.emulatedPrints().empty());
  fs::remove(tools.path() / "stopped");
  print(1, "bytes");
  ASSERT_EQ(files.emulatedPrints().size(), 1u);
  EXPECT_EQ(files.emulatedPrints()[0].job, 41);
}

TEST_F(PrinterPorts, APrinterNamedWithoutKeystripPrintIsADeviceFaultThatSaysSo) {
  env["KEYSTRIP_LPT3"] = "printer:";
  // An empty emulator path means keystrip-print was not found. A port set to a printer then fails
  // at its first write instead of falling back to a device or a file.
  HostFiles alone(dir.path().string(), environmentOf(env), posix::kPrintTimeLimit, HostPlaces{"", {}, true});
  auto out = alone.openPrinterPort(3);
  try {
    out->write("x");
    ADD_FAILURE() << "nothing to print with";
  } catch (const DeviceError& e) {
    EXPECT_EQ(e.number, err::DeviceFault);
  }
  // The exception is checked for its number alone; the reason in words is kept for the end of the
  // run.
  EXPECT_EQ(alone.endOfRun().text(), "keystrip: LPT3: keystrip-print, which prints on the printer, was not found\n");
}

}  // namespace
}  // namespace ks::test
