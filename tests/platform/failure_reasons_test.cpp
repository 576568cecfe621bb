// What the end of the run tells of a failure the screen only names: the file or folder and
// the system's reason, for a write into a print command's pipe that fails, a numbered PDF
// that cannot be made in the working folder, and a settings file that is there but cannot
// be read. And the calls that a signal may cut short, asked again.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include "core/printer_codes.h"
#include "platform/files.h"
#include "platform/flow.h"
#include "support/call_faults.h"
#include "support/fixture.h"

namespace ks::test {
namespace {

namespace fs = std::filesystem;

// A stand-in for a command: a shell script.
void writeScript(const fs::path& path, const std::string& body) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << "#!/bin/sh\n" << body;
  fs::permissions(path, fs::perms::owner_all);
}

TEST(FailureReasons, AWriteIntoAPrintCommandsPipeThatFailsSaysWhy) {
  TempDir dir;
  std::map<std::string, std::string> env{{"KEYSTRIP_LPT1", "|cat >/dev/null"}};
  HostFiles files(dir.path().string(), environmentOf(env));
  struct Case {
    int error;
    int number;
  } cases[] = {{EIO, err::DeviceFault}, {ENOSPC, err::DeviceFault}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::strerror(c.error));
    auto out = files.openPrinterPort(1);
    CallFaults faults;
    faults.failNth(Call::Write, 1, c.error);
    EXPECT_EQ(errorOf([&] { out->write("the printed lines"); }), c.number);
    EXPECT_EQ(files.endOfRun().text(), std::string("keystrip: LPT1: the print command could not be given the bytes: ") +
                                           std::strerror(c.error) + "\n");
  }
}

// The emulator's numbered PDF where no new file can be made: the printer dialogue as
// before, and the end of the run names the folder and why.
TEST(FailureReasons, ANumberedPdfThatCannotBeMadeNamesTheFolderAndWhy) {
  for (int n = 0; n < 4; ++n)
    if (fs::exists("/dev/lp" + std::to_string(n))) GTEST_SKIP() << "this machine has /dev/lp" << n;
  TempDir dir, tools;
  const std::string emulator = (tools.path() / "keystrip-print").string();
  writeScript(emulator, "cat\n");
  struct Case {
    const char* name;
    fs::path folder;
    int error;  // made to fail the new file's open; 0: the folder's own failure
    std::string reason;
  } cases[] = {
      {"a folder that is gone", dir.path() / "gone", 0, std::strerror(ENOENT)},
      {"a read-only file system", dir.path(), EROFS, std::strerror(EROFS)},
      {"a folder that may not be written", dir.path(), EACCES, std::strerror(EACCES)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HostFiles files(c.folder.string(), nullptr, posix::kPrintTimeLimit, HostPlaces{emulator, {}});
    auto out = files.openPrinterPort(1);
    CallFaults faults;
    if (c.error) faults.failNth(Call::Open, 1, c.error);
    EXPECT_EQ(errorOf([&] { out->write("\x1b@a line\r\n"); }), err::DeviceFault);
    EXPECT_EQ(files.endOfRun().text(),
              "keystrip: LPT1: no new PDF can be made in " + c.folder.string() + ": " + c.reason + "\n");
    EXPECT_TRUE(files.emulatedPrints().empty());
  }
  EXPECT_TRUE(fs::is_empty(dir.path()));
  // The working folder itself removed while the program runs in it, as the program's own
  // drives name it (".").
  const fs::path before = fs::current_path();
  fs::create_directory(dir.path() / "removed");
  fs::current_path(dir.path() / "removed");
  fs::remove(dir.path() / "removed");
  {
    HostFiles files(".", nullptr, posix::kPrintTimeLimit, HostPlaces{emulator, {}});
    auto out = files.openPrinterPort(1);
    EXPECT_EQ(errorOf([&] { out->write("\x1b@a line\r\n"); }), err::DeviceFault);
    EXPECT_EQ(files.endOfRun().text(), std::string("keystrip: LPT1: no new PDF can be made in the working folder: ") +
                                           std::strerror(ENOENT) + "\n");
  }
  fs::current_path(before);
}

// SETUP.PRT in the configuration folder, there but not readable: the start-up stops as
// before (the shipped copy is not taken in its place), and the end of the run names the
// file and why.
TEST(FailureReasons, ASettingsFileThatCannotBeReadNamesTheFileAndWhy) {
  TempDir dir;
  const fs::path work = dir.path() / "work", config = dir.path() / "config", data = dir.path() / "data";
  for (const fs::path& f : {work, config, data}) fs::create_directories(f);
  std::ofstream(data / "SETUP.PRT") << shippedFile("SETUP.PRT");
  const fs::path setup = config / "SETUP.PRT";
  struct Case {
    const char* name;
    std::function<void()> make;
    int openFails;  // made to fail the file's open; 0: none
    int number;
    std::string reason;
  } cases[] = {
      {"a directory", [&] { fs::create_directory(setup); }, 0, err::PathFileAccess, std::strerror(EISDIR)},
      {"a FIFO", [&] { ::mkfifo(setup.c_str(), 0600); }, 0, err::PathFileAccess,
       "not a regular file (a FIFO, a socket or a device)"},
      {"a link loop", [&] { fs::create_symlink("SETUP.PRT", setup); }, 0, err::PathFileAccess, std::strerror(ELOOP)},
      {"unreadable", [&] { std::ofstream(setup) << shippedFile("SETUP.PRT"); }, EACCES, err::PermissionDenied,
       std::strerror(EACCES)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(setup);
    c.make();
    HostFiles files(work.string(), nullptr, posix::kPrintTimeLimit, HostPlaces{"", {config.string(), data.string()}});
    {
      CallFaults faults;
      if (c.openFails) faults.failNth(Call::Open, 1, c.openFails);
      EXPECT_EQ(errorOf([&] { (void)files.readSetting("SETUP.PRT", kSettingsFileLimit); }), c.number);
    }
    EXPECT_EQ(files.endOfRun().text(),
              "keystrip: SETUP.PRT: " + setup.string() + " cannot be read: " + c.reason + "\n");
  }
  // Only missing, it is looked for further on and nothing is told.
  fs::remove_all(setup);
  HostFiles files(work.string(), nullptr, posix::kPrintTimeLimit, HostPlaces{"", {config.string(), data.string()}});
  EXPECT_EQ(files.readSetting("SETUP.PRT", kSettingsFileLimit), shippedFile("SETUP.PRT"));
  EXPECT_TRUE(files.endOfRun().empty());
}

// Calls that a signal cut short are asked again, and the step succeeds: the numbered PDF's
// new file, the configuration folder made for a save, the old file's permissions on the new
// one, and the pipes of a print command.
TEST(FailureReasons, CallsCutShortByASignalAreAskedAgain) {
  for (int n = 0; n < 4; ++n)
    if (fs::exists("/dev/lp" + std::to_string(n))) GTEST_SKIP() << "this machine has /dev/lp" << n;
  TempDir dir, tools;
  const std::string emulator = (tools.path() / "keystrip-print").string();
  writeScript(emulator, "cat\n");
  const fs::path config = dir.path() / "config" / "keystrip";
  std::ofstream(dir.path() / "KEYS.TPL") << "old";
  ::chmod((dir.path() / "KEYS.TPL").c_str(), 0600);
  HostFiles files(dir.path().string(), nullptr, posix::kPrintTimeLimit, HostPlaces{emulator, {config.string(), ""}});
  std::map<std::string, std::string> env{{"KEYSTRIP_LPT2", "|cat >/dev/null"}};
  HostFiles piped(dir.path().string(), environmentOf(env));
  fs::create_directories(dir.path() / "data");
  struct Case {
    const char* name;
    Call kind;
    std::function<void()> step;
    std::function<void()> check;
  } cases[] = {
      {"the numbered PDF's new file", Call::Open,
       [&] {
         auto out = files.openPrinterPort(1);
         out->write("a print");
         out->close();
       },
       [&] { EXPECT_EQ(fileBytes(dir.path() / "LPT1-001.PDF"), "a print"); }},
      {"the configuration folder", Call::Mkdir, [&] { files.replaceSetting("SETUP.MON", "2\r\n"); },
       [&] { EXPECT_EQ(fileBytes(config / "SETUP.MON"), "2\r\n"); }},
      {"the old file's permissions", Call::Fchmod, [&] { files.replace("A:KEYS.TPL", "new"); },
       [&] {
         EXPECT_EQ(fileBytes(dir.path() / "KEYS.TPL"), "new");
         EXPECT_EQ(fs::status(dir.path() / "KEYS.TPL").permissions(), fs::perms(0600));
       }},
      {"a print command's pipe", Call::Pipe,
       [&] {
         auto out = piped.openPrinterPort(2);
         out->write("bytes");
         out->close();
       },
       [] {}},
  };
  // SETUP.MON is saved into the configuration folder only once it was read from elsewhere.
  std::ofstream(dir.path() / "data" / "SETUP.MON") << "1\r\n";
  HostFiles fromData(dir.path().string(), nullptr, posix::kPrintTimeLimit,
                     HostPlaces{emulator, {config.string(), (dir.path() / "data").string()}});
  ASSERT_EQ(fromData.readSetting("SETUP.MON", kSettingsFileLimit), "1\r\n");
  cases[1].step = [&] { fromData.replaceSetting("SETUP.MON", "2\r\n"); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CallFaults faults;
    faults.failNth(c.kind, 1, EINTR);
    EXPECT_EQ(errorOf(c.step), 0);
    int made = 0;
    for (Call k : faults.calls()) made += k == c.kind;
    EXPECT_GE(made, 2) << "not asked again";
    c.check();
  }
  EXPECT_TRUE(files.endOfRun().empty() && piped.endOfRun().empty() && fromData.endOfRun().empty());
}

}  // namespace
}  // namespace ks::test
