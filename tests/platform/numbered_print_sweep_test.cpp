// A print into a numbered PDF (the emulator's port) under every failing system call of the
// file layer and a kill at every step, with unnamed new files and without: the numbered
// file appears only whole and only at the end, a failure before it is the printer dialogue
// with nothing left, one after it is a print done with a warning, and a kill leaves no
// file at all until the print has its number, then the whole one.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "platform/file_descriptor.h"
#include "platform/files.h"
#include "platform/flow.h"
#include "support/call_faults.h"
#include "support/fixture.h"

namespace ks::test {
namespace {

namespace fs = std::filesystem;

struct PrintOutcome {
  int reported = 0;  // 0: printed
  std::string told;  // what the end of the run tells
  std::vector<std::string> listed;
};

class NumberedPrintSweep : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int n = 0; n < 4; ++n)
      if (fs::exists("/dev/lp" + std::to_string(n))) GTEST_SKIP() << "this machine has /dev/lp" << n;
    fs::create_directories(tools.path());
    // The stand-in named by its path: a search of PATH would be an exec that fails at each
    // of its folders, at every print of the sweep.
    std::ofstream(emulator) << "#!/bin/sh\nexec /bin/cat\n";
    fs::permissions(emulator, fs::perms::owner_all);
  }
  // A print of three lines to LPT1 through fresh host files, as one run of the program.
  PrintOutcome print() const {
    HostFiles files(dir.path().string(), nullptr, posix::kPrintTimeLimit, HostPlaces{emulator, {}});
    PrintOutcome o;
    o.reported = errorOf([&] {
      auto out = files.openPrinterPort(1);
      for (const char* line : kLines) out->write(line);
      out->close();
    });
    o.told = files.endOfRun().text();
    for (const auto& p : files.emulatedPrints()) o.listed.push_back(p.path);
    return o;
  }
  // Waits (ten seconds at most) until no process holds the file `p` locked. A lock goes
  // when the last descriptor of its open file is closed, which is when inotify tells of a
  // close: each wait ends at one, not at a look again later.
  static bool waitUntilNobodyHolds(const fs::path& p) {
    const posix::UniqueFd closes(::inotify_init1(IN_CLOEXEC | IN_NONBLOCK));
    if (!closes) return false;
    if (::inotify_add_watch(closes.get(), p.c_str(), IN_CLOSE_WRITE | IN_CLOSE_NOWRITE | IN_DELETE_SELF) < 0)
      return errno == ENOENT;
    const posix::UniqueFd file(::open(p.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file) return true;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (::flock(file.get(), LOCK_EX | LOCK_NB) != 0) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
      if (left <= 0) return false;
      pollfd closed{closes.get(), POLLIN, 0};
      if (::poll(&closed, 1, static_cast<int>(left)) > 0) {
        char events[4096];
        while (::read(closes.get(), events, sizeof events) > 0) {
        }
      }
    }
    return true;
  }
  std::vector<std::string> names() const {
    std::vector<std::string> all;
    for (const auto& e : fs::directory_iterator(dir.path())) all.push_back(e.path().filename().string());
    std::sort(all.begin(), all.end());
    return all;
  }
  void clear() const {
    for (const std::string& n : names()) fs::remove(dir.path() / n);
  }

  static constexpr const char* kLines[] = {"\x1b@first line\r\n", "second line\r\n", "last line\r\n\f"};
  TempDir dir, tools;
  const std::string emulator = (tools.path() / "keystrip-print").string();
};

TEST_F(NumberedPrintSweep, TheNumberedPdfAppearsOnlyWholeAndOnlyAtTheEnd) {
  const std::string whole = std::string(kLines[0]) + kLines[1] + kLines[2];
  const std::string numbered = (dir.path() / "LPT1-001.PDF").string();
  for (const bool unnamed : {true, false}) {
    const std::string mode = unnamed ? "unnamed new files" : "hidden new files";
    clear();
    std::vector<Call> sequence;
    {
      CallFaults faults;
      applyMode(faults, unnamed);
      const PrintOutcome clean = print();
      sequence = faults.calls();
      EXPECT_EQ(clean.reported, 0) << mode << ": " << clean.told;
      EXPECT_EQ(clean.told, "");
      EXPECT_EQ(clean.listed, std::vector<std::string>{numbered});
      EXPECT_EQ(fileBytes(numbered), whole);
    }
    int linkAt = 0;  // the link that gives the number, from 1: the last link of the run
    for (std::size_t i = 0; i < sequence.size(); ++i)
      if (sequence[i] == Call::Link) linkAt = static_cast<int>(i) + 1;
    ASSERT_NE(linkAt, 0) << mode;
    // One line of the table, as the other sweeps print theirs.
    std::cout << "numbered print (" << mode << "):";
    for (Call kind : kCalls) {
      int count = 0;
      for (Call c : sequence) count += c == kind;
      if (count) std::cout << " " << callName(kind) << " x" << count;
    }
    std::cout << "; errors EIO ENOSPC EDQUOT, EINTR but on rename and link; kill -9 at each of " << sequence.size() + 1
              << " steps\n";

    for (Call kind : kCalls) {
      std::vector<int> places;
      for (std::size_t i = 0; i < sequence.size(); ++i)
        if (sequence[i] == kind) places.push_back(static_cast<int>(i) + 1);
      for (int nth = 1; nth <= static_cast<int>(places.size()); ++nth) {
        const int place = places[static_cast<std::size_t>(nth) - 1];
        for (int error : {EIO, ENOSPC, EDQUOT, EINTR}) {
          if (error == EINTR && !askedAgainOnSignal(kind)) continue;
          SCOPED_TRACE(mode + ": " + callName(kind) + " " + std::to_string(nth) + " of " +
                       std::to_string(places.size()) + " (step " + std::to_string(place) + ") fails with " +
                       errorName(error));
          clear();
          PrintOutcome o;
          {
            CallFaults faults;
            applyMode(faults, unnamed);
            faults.failNth(kind, nth, error);
            o = print();
          }
          if (o.reported == 0) {
            EXPECT_EQ(fileBytes(numbered), whole);
            EXPECT_EQ(o.listed, std::vector<std::string>{numbered});
            // Once numbered, a failure leaves the print done, with a word that it is not yet
            // confirmed on the disk (a close of the file itself has nothing to say).
            const std::string unconfirmed =
                "keystrip: LPT1: " + numbered +
                " is written, but the system could not confirm that it is on the disk: " + std::strerror(error) + "\n";
            if (place > linkAt && error != EINTR && kind == Call::Close) {
              EXPECT_TRUE(o.told == unconfirmed || o.told.empty()) << o.told;
            } else if (place > linkAt && error != EINTR && kind == Call::Unlink) {
              // The hidden name that stays once the print has its number is named.
              ASSERT_EQ(names().size(), 2u);
              const std::string hidden = (dir.path() / names()[0]).string();
              EXPECT_EQ(o.told,
                        "keystrip: LPT1: the unfinished file " + hidden + " is left: " + std::strerror(error) + "\n");
            } else if (place > linkAt && error != EINTR) {
              EXPECT_EQ(o.told, unconfirmed);
            } else {
              EXPECT_EQ(o.told, "");
            }
            if (kind != Call::Unlink || error == EINTR) {
              EXPECT_EQ(names(), std::vector<std::string>{"LPT1-001.PDF"});
            }
          } else {
            EXPECT_TRUE(o.reported == err::DeviceFault || o.reported == err::OutOfPaper) << o.reported;
            EXPECT_LT(place, linkAt + 1) << "a failure after the number is no failed print";
            EXPECT_EQ(names(), std::vector<std::string>{}) << "a failed print leaves nothing";
            EXPECT_TRUE(o.listed.empty());
            EXPECT_TRUE(o.told.starts_with("keystrip: LPT1: ")) << o.told;
          }
          // Failures before the number that are no close's are failed prints.
          if (place <= linkAt && error != EINTR && kind != Call::Close) {
            EXPECT_NE(o.reported, 0);
          }
          if (error == EINTR) {
            EXPECT_EQ(o.reported, 0) << o.told;
          }
        }
      }
    }

    // Killed before each step: nothing until the link that gives the number, the whole file
    // after it; never a hidden one but while the new file has its hidden name, and the next
    // print removes that one and takes the next number.
    for (int step = 1; step <= static_cast<int>(sequence.size()) + 1; ++step) {
      SCOPED_TRACE(mode + ": killed before step " + std::to_string(step));
      clear();
      ASSERT_NE(runKilledBefore(step, unnamed, [&] { (void)print(); }), -1);
      std::vector<std::string> visible;
      for (const std::string& n : names())
        if (!n.starts_with(".")) visible.push_back(n);
      if (step <= linkAt) {
        EXPECT_EQ(visible, std::vector<std::string>{});
      } else {
        EXPECT_EQ(visible, std::vector<std::string>{"LPT1-001.PDF"});
        EXPECT_EQ(fileBytes(numbered), whole);
      }
      if (unnamed) {
        EXPECT_EQ(names(), visible) << "a hidden file with unnamed new files";
      }
      // The emulator of the killed run ends with it (it holds the new file until then).
      for (const std::string& n : names()) {
        if (n.starts_with(".")) {
          EXPECT_TRUE(waitUntilNobodyHolds(dir.path() / n)) << n;
        }
      }
      CallFaults faults;
      applyMode(faults, unnamed);
      const PrintOutcome next = print();
      EXPECT_EQ(next.reported, 0) << next.told;
      for (const std::string& n : names()) EXPECT_FALSE(n.starts_with(".")) << "left after the next print: " << n;
    }
  }
}

// A second fault: the print fails and the removal of its hidden new file fails too (only
// without unnamed files has it one). The end of the run names the file left and why.
TEST_F(NumberedPrintSweep, AHiddenFileTheCleanUpCannotRemoveIsNamed) {
  PrintOutcome o;
  {
    CallFaults faults;
    faults.withoutUnnamedFiles();
    faults.failNth(Call::Fsync, 1, EIO);
    faults.failEvery(Call::Unlink, EACCES);
    o = print();
  }
  EXPECT_EQ(o.reported, err::DeviceFault);
  const std::vector<std::string> left = names();
  ASSERT_EQ(left.size(), 1u);
  EXPECT_TRUE(left[0].starts_with(".LPT1.PDF.")) << left[0];
  EXPECT_NE(o.told.find("keystrip: LPT1: the unfinished file " + (dir.path() / left[0]).string() +
                        " is left: " + std::strerror(EACCES) + "\n"),
            std::string::npos)
      << o.told;
  EXPECT_NE(o.told.find(std::string("the new PDF could not be written: ") + std::strerror(EIO)), std::string::npos)
      << o.told;
  // The next print removes it.
  CallFaults faults;
  faults.withoutUnnamedFiles();
  EXPECT_EQ(print().reported, 0);
  EXPECT_EQ(names(), std::vector<std::string>{"LPT1-001.PDF"});
}

}  // namespace
}  // namespace ks::test

namespace ks::test {
namespace {

// The real emulator killed (strace's signal injection) at each step of its reading of the
// stream and at each of its writes: the print is the printer dialogue, and no file is left
// in the working folder; past its last step the same print makes its numbered PDF.
TEST_F(NumberedPrintSweep, TheEmulatorKilledAtEachStepLeavesNoFile) {
  if (std::system("command -v strace >/dev/null 2>&1") != 0) GTEST_SKIP() << "strace is not installed";
  const std::string stream = "\x1b@Help\r\nQuit\r\n\f";
  // The emulator run under strace: `how` is strace's own options. Without address space
  // randomisation (setarch -R), so that the sanitizers' reads of the process's own memory
  // map, and with them the count of its reads, are the same in every run.
  const auto traced = [&](const std::string& how) {
    std::ofstream(emulator) << "#!/bin/sh\nASAN_OPTIONS=detect_leaks=0 exec setarch -R strace -f -qq " << how << " '"
                            << KEYSTRIP_PRINT_BINARY << "' \"$@\"\n";
    fs::permissions(emulator, fs::perms::owner_all);
  };
  const auto printStream = [&] {
    HostFiles files(dir.path().string(), nullptr, posix::kPrintTimeLimit, HostPlaces{emulator, {}});
    PrintOutcome o;
    o.reported = errorOf([&] {
      auto out = files.openPrinterPort(1);
      out->write(stream);
      out->close();
    });
    o.told = files.endOfRun().text();
    return o;
  };
  // Its reads and writes, in order, from a run that is only traced.
  const fs::path log = tools.path() / "trace";
  traced("-e trace=read,write -o '" + log.string() + "'");
  ASSERT_EQ(printStream().reported, 0);
  int reads = 0, writes = 0, firstStreamRead = 0;
  {
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);) {
      if (line.find(" read(") != std::string::npos) {
        ++reads;
        if (firstStreamRead == 0 && line.find(" read(0,") != std::string::npos) firstStreamRead = reads;
      }
      if (line.find(" write(") != std::string::npos) ++writes;
    }
  }
  ASSERT_GT(firstStreamRead, 0) << "the emulator never read its standard input";
  clear();
  struct Step {
    std::string call;
    int nth;
  };
  std::vector<Step> steps;
  for (int n = firstStreamRead; n <= reads; ++n) steps.push_back({"read", n});
  for (int n = 1; n <= writes; ++n) steps.push_back({"write", n});
  for (const Step& s : steps) {
    SCOPED_TRACE("the emulator killed at its " + s.call + " " + std::to_string(s.nth));
    traced("-o /dev/null -e inject=" + s.call + ":signal=KILL:when=" + std::to_string(s.nth));
    const PrintOutcome o = printStream();
    EXPECT_EQ(o.reported, err::DeviceFault);
    EXPECT_TRUE(o.told.starts_with("keystrip: LPT1: the print command ended with an error")) << o.told;
    EXPECT_EQ(names(), std::vector<std::string>{});
  }
  traced("-o /dev/null -e inject=write:signal=KILL:when=" + std::to_string(writes + 1));
  EXPECT_EQ(printStream().reported, 0);
  EXPECT_EQ(names(), std::vector<std::string>{"LPT1-001.PDF"});
  EXPECT_EQ(fileBytes(dir.path() / "LPT1-001.PDF").substr(0, 5), "%PDF-");
  std::cout << "numbered print, the emulator killed: at each of " << reads - firstStreamRead + 1
            << " reads of the stream and " << writes << " writes\n";
}

}  // namespace
}  // namespace ks::test
