// The program's own files under every failing system call of the file layer and a kill at
// every step (see support/call_faults.h): a template stored over an existing one, the
// SETUP.PRT and SETUP.MON saves and a print to a disk file, through the host files, each
// failure reported as the drive error dialogue's number.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

#include "commands/print.h"
#include "core/display_setting.h"
#include "core/printer_codes.h"
#include "core/template_file.h"
#include "platform/files.h"
#include "platform/flow.h"
#include "support/call_faults.h"
#include "support/fixture.h"

namespace ks::test {
namespace {

// A run of `f` through `files`: a DeviceError is the failure it reports; what the end of
// the run would tell is its warning.
template <class F>
PathOutcome hostRun(HostFiles& files, F&& f) {
  PathOutcome o{true, 0, "", ""};
  try {
    f();
  } catch (const DeviceError& e) {
    o = {false, e.number, "error " + std::to_string(e.number) + " on " + e.device, ""};
  }
  o.warning = files.endOfRun().text();
  files.endOfRun().clear();
  return o;
}

// The drive error dialogue's number for a call failing with `error`: 72 for an I/O error,
// 61 for a full disk or quota.
void checkDriveError(const PathOutcome& o, int error) { EXPECT_EQ(o.reported, error == EIO ? 72 : 61) << o.message; }

class HostFaultSweep : public ::testing::Test {
 protected:
  HostFaultSweep() : files(dir.path().string(), [](const char*) -> const char* { return nullptr; }) {}

  FaultPath path(std::string name, std::string target, std::string oldBytes, std::function<void()> write,
                 HostFiles* through = nullptr) {
    HostFiles& f = through ? *through : files;
    const std::string file = (dir.path() / target).string();
    return {std::move(name),
            dir.path(),
            std::move(target),
            std::move(oldBytes),
            [write, &f] { return hostRun(f, write); },
            checkDriveError,
            [file](const PathOutcome& o, int error) { expectUnconfirmed(o, file, error); }};
  }
  static TemplateData keysTemplate() {
    TemplateData t;
    t.programName = "Editor";
    t.legend[1] = "Help";
    t.legend[2] = "Undo";
    t.legend[11] = "Save";
    return t;
  }

  TempDir dir;
  HostFiles files;
};

TEST_F(HostFaultSweep, StoringATemplateOverAnExistingOne) {
  const TemplateData tpl = keysTemplate();
  std::cout << sweepPath(path("store over a template", "KEYS.TPL", "\"Old\",0,11,7\r\n\"F1\"\r\n", [&] {
    files.replace("A:KEYS.TPL", formatTemplateFile(tpl));
  })) << "\n";
}

TEST_F(HostFaultSweep, SavingSetupPrt) {
  std::optional<PrinterCodes> codes = parsePrinterCodes(shippedFile("SETUP.PRT"));
  ASSERT_TRUE(codes);
  codes->lineSpacing = 48;
  std::cout << sweepPath(path("SETUP.PRT save", "SETUP.PRT", shippedFile("SETUP.PRT"), [&] {
    files.replaceSetting("SETUP.PRT", formatPrinterCodes(*codes));
  })) << "\n";
}

TEST_F(HostFaultSweep, SavingSetupMon) {
  std::cout << sweepPath(path("SETUP.MON save", "SETUP.MON", "1\r\n", [&] {
    files.replaceSetting("SETUP.MON", formatDisplaySetting(true));
  })) << "\n";
}

// A settings file read from the configuration folder is saved back there.
TEST_F(HostFaultSweep, SavingSetupPrtInTheConfigurationFolder) {
  const std::filesystem::path config = dir.path() / "config";
  const std::filesystem::path work = dir.path() / "work";
  std::filesystem::create_directories(config);
  std::filesystem::create_directories(work);
  std::ofstream(config / "SETUP.PRT", std::ios::binary) << shippedFile("SETUP.PRT");
  HostFiles placed(
      work.string(), [](const char*) -> const char* { return nullptr; }, posix::kPrintTimeLimit,
      HostPlaces{"", {config.string(), ""}});
  ASSERT_EQ(placed.readSetting("SETUP.PRT", kSettingsFileLimit), shippedFile("SETUP.PRT"));
  std::optional<PrinterCodes> codes = parsePrinterCodes(shippedFile("SETUP.PRT"));
  ASSERT_TRUE(codes);
  codes->lineSpacing = 48;
  FaultPath p = path(
      "SETUP.PRT save in the configuration folder", "SETUP.PRT", shippedFile("SETUP.PRT"),
      [&] { placed.replaceSetting("SETUP.PRT", formatPrinterCodes(*codes)); }, &placed);
  p.dir = config;
  const std::string file = (config / "SETUP.PRT").string();
  p.checkUnconfirmed = [file](const PathOutcome& o, int error) { expectUnconfirmed(o, file, error); };
  std::cout << sweepPath(p) << "\n";
}

// The disk print writes each printed line on its own, and closing its output puts the new
// file in place.
TEST_F(HostFaultSweep, PrintingToADiskFile) {
  std::optional<PrinterCodes> codes = parsePrinterCodes(shippedFile("SETUP.PRT"));
  ASSERT_TRUE(codes);
  const TemplateData tpl = keysTemplate();
  std::cout << sweepPath(path("disk print", "PRINT.PRN", "an earlier print\r\n", [&] {
    int lastPitchEntry = 0;
    auto out = files.openDiskOutput("A:PRINT.PRN");
    sendTemplate(*out, tpl, *codes, lastPitchEntry);
  })) << "\n";
}

}  // namespace
}  // namespace ks::test
