#include "platform/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>

#include "platform/end_signal.h"
#include "platform/flow.h"
#include "support/file_system.h"
#include "support/fixture.h"

namespace ks::test {
namespace {

namespace fs = std::filesystem;

using namespace std::chrono_literals;

class HostFilesTest : public ::testing::Test {
 protected:
  // The printer time limit is short here, so that the cases that run into it end soon.
  HostFilesTest() : files(dir.path().string() + "/", environmentOf(env), 400ms) {}
  std::string root() const { return dir.path().string(); }

  TempDir dir;
  std::map<std::string, std::string> env;
  HostFiles files;
};

TEST_F(HostFilesTest, DriveLettersAndPathsStandForTheStartDirectory) {
  struct Case {
    std::string fullName;
    std::string path;  // below the start directory; empty: bad file name
  } cases[] = {
      {"A:KEYS.TPL", "KEYS.TPL"},
      {"a:KEYS.TPL", "KEYS.TPL"},
      {"Z:\\DATA\\KEYS.TPL", "DATA/KEYS.TPL"},
      {"q:DATA\\SUB\\K.TPL", "DATA/SUB/K.TPL"},
      {"B:/DATA/KEYS.TPL", "DATA/KEYS.TPL"},
      {"B:\\\\DATA\\KEYS.TPL", "DATA/KEYS.TPL"},
      {"KEYS.TPL", "KEYS.TPL"},
      {"SETUP.MON", "SETUP.MON"},
      {"a:b:c", "b:c"},
      {std::string("\0;", 2) + ":KEYS.TPL", ""},  // F1 pressed as the drive letter
      {std::string("\0H", 2) + ":KEYS.TPL", ""},  // Up
      {"1:KEYS.TPL", ""},
      {"AB:KEYS.TPL", ""},
      {":KEYS.TPL", ""},
      {"\r:KEYS.TPL", ""},
      {"A:", ""},
      {"A:\\DATA\\", ""},
      {std::string("A:KE\0YS", 7), ""},
      {"A:\\" + std::string(5000, 'x'), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fullName);
    if (c.path.empty()) {
      EXPECT_EQ(errorOf([&] { files.hostPath(c.fullName); }), err::BadFileName);
    } else {
      EXPECT_EQ(files.hostPath(c.fullName), root() + "/" + c.path);
    }
  }
}

TEST_F(HostFilesTest, HostFailuresGiveTheNumbersThatLetTheUserRetry) {
  struct Case {
    int host;
    int number;
  } cases[] = {
      {ENOENT, 53}, {ENOTDIR, 76}, {ENOSPC, 61},    {EDQUOT, 61}, {EFBIG, 61},  {ENAMETOOLONG, 64},
      {EINVAL, 64}, {EILSEQ, 64},  {EMFILE, 67},    {ENFILE, 67}, {EACCES, 70}, {EPERM, 70},
      {EROFS, 70},  {ETXTBSY, 70}, {ENOMEDIUM, 71}, {ENXIO, 71},  {ENODEV, 71}, {EIO, 72},
      {EISDIR, 75}, {ELOOP, 75},   {EBUSY, 75},     {EEXIST, 75},
  };
  for (const Case& c : cases) EXPECT_EQ(diskErrorNumber(c.host), c.number) << std::strerror(c.host);
}

TEST_F(HostFilesTest, ReadingAndReplacingFailuresOnTheHost) {
  dir.write("KEYS.TPL", "keys");
  fs::create_directory(dir.path() / "ADIR");
  const std::string longName = "A:\\" + std::string(300, 'x');
  struct Case {
    const char* name;
    std::string fullName;
    int onRead, onReplace;
  } cases[] = {
      {"missing file", "A:NOPE.TPL", 53, 0},
      {"missing directory", "A:\\NODIR\\K.TPL", 76, 76},
      {"path through a regular file", "A:\\KEYS.TPL\\K.TPL", 76, 76},
      {"a directory given as a file", "A:ADIR", 75, 75},
      {"a directory given as a file, other case", "a:adir", 75, 75},
      {"a name too long for the host", longName, 64, 64},
      {"a path longer than the host takes", "A:\\" + std::string(5000, 'x'), 64, 64},
      {"F1 as the drive letter", std::string("\0;:KEYS.TPL", 11), 64, 64},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(errorOf([&] { files.read(c.fullName, 100); }), c.onRead);
    EXPECT_EQ(errorOf([&] { files.replace(c.fullName, "new"); }), c.onReplace);
  }
  EXPECT_EQ(dir.read("KEYS.TPL"), "keys");
  EXPECT_EQ(dir.read("NOPE.TPL"), "new");
}

TEST_F(HostFilesTest, ReadingFindsNamesWhateverTheirLetterCase) {
  dir.write("Data/Keys.Tpl", "mixed");
  dir.write("Data/EXACT.TPL", "upper");
  dir.write("Data/exact.tpl", "lower");
  struct Case {
    const char* fullName;
    const char* bytes;  // null: file not found
  } cases[] = {
      {"A:\\DATA\\KEYS.TPL", "mixed"},  {"a:\\data\\keys.tpl", "mixed"},  {"A:Data/Keys.Tpl", "mixed"},
      {"A:\\DATA\\EXACT.TPL", "upper"}, {"A:\\DATA\\exact.tpl", "lower"},  // the exact name comes first
      {"A:\\DATA\\NONE.TPL", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fullName);
    if (c.bytes) {
      EXPECT_EQ(files.read(c.fullName, 100), c.bytes);
    } else {
      // The directory is there in another case: the file is missing, not the path.
      EXPECT_EQ(errorOf([&] { files.read(c.fullName, 100); }), err::FileNotFound);
    }
  }
  // A write goes to the file that a read would find, and new files into the directory
  // that is there.
  files.replace("A:\\DATA\\KEYS.TPL", "replaced");
  files.replace("A:\\DATA\\NEW.TPL", "new");
  EXPECT_EQ(dir.read("Data/Keys.Tpl"), "replaced");
  EXPECT_EQ(dir.read("Data/NEW.TPL"), "new");
  EXPECT_FALSE(dir.exists("DATA"));
}

TEST_F(HostFilesTest, ReadingIsBoundedAndDoesNotWait) {
  dir.write("BIG", std::string(3 << 20, 'b'));
  EXPECT_EQ(files.read("A:BIG", 1 << 20).size(), std::size_t{1} << 20);
  EXPECT_EQ(files.read("A:BIG", 10), "bbbbbbbbbb");
  // A named pipe, a device or a link to one is no file: it is refused at once, as a
  // directory is, also when a writer keeps the pipe open (a read of it would wait for ever).
  ASSERT_EQ(::mkfifo((dir.path() / "PIPE").c_str(), 0644), 0);
  fs::create_symlink("/dev/zero", dir.path() / "ZERO");
  fs::create_symlink("/dev/null", dir.path() / "NULL");
  EXPECT_EQ(errorOf([&] { files.read("A:PIPE", 100); }), err::PathFileAccess);
  int reader = ::open((dir.path() / "PIPE").c_str(), O_RDONLY | O_NONBLOCK);
  int writer = ::open((dir.path() / "PIPE").c_str(), O_WRONLY | O_NONBLOCK);
  ::close(reader);
  for (const char* fullName : {"A:PIPE", "A:ZERO", "A:NULL"}) {
    SCOPED_TRACE(fullName);
    const auto t = Clock::now();
    EXPECT_EQ(errorOf([&] { files.read(fullName, 1 << 20); }), err::PathFileAccess);
    EXPECT_LT(secondsSince(t), kWaitedTooLong);
  }
  ::close(writer);
}

TEST_F(HostFilesTest, ReplaceWritesANewFileAndRenamesItOverTheOld) {
  dir.write("OLD.TPL", "the old file, whole");
  ::chmod((dir.path() / "OLD.TPL").c_str(), 0600);
  files.replace("A:OLD.TPL", "the new one");
  EXPECT_EQ(dir.read("OLD.TPL"), "the new one");
  struct stat sb {};
  ASSERT_EQ(::stat((dir.path() / "OLD.TPL").c_str(), &sb), 0);
  EXPECT_EQ(sb.st_mode & 07777, 0600u);

  // A left-over new file of an earlier run does not get in the way, and is not removed: it
  // is no file this run made.
  dir.write("OLD.TPL.new~", "left over");
  files.replace("A:OLD.TPL", "again");
  EXPECT_EQ(dir.read("OLD.TPL"), "again");
  EXPECT_EQ(dir.read("OLD.TPL.new~"), "left over");

  // A link is followed: the file it points at is replaced and the link stays.
  dir.write("REAL.TPL", "real");
  fs::create_symlink(dir.path() / "REAL.TPL", dir.path() / "LINK.TPL");
  files.replace("A:LINK.TPL", "through the link");
  EXPECT_TRUE(fs::is_symlink(dir.path() / "LINK.TPL"));
  EXPECT_EQ(dir.read("REAL.TPL"), "through the link");
}

TEST_F(HostFilesTest, AWriteThatFailsPartWayLeavesTheOldFileWhole) {
  dir.write("OLD.TPL", "the old file, whole");
  FileSizeLimit limit(1000);
  int number = errorOf([&] { files.replace("A:OLD.TPL", std::string(5000, 'n')); });
  limit.lift();
  EXPECT_EQ(number, err::DiskFull);
  EXPECT_EQ(dir.read("OLD.TPL"), "the old file, whole");
  // Its own temporary file is gone again.
  for (const auto& e : fs::directory_iterator(dir.path())) EXPECT_EQ(e.path().filename(), "OLD.TPL");
}

TEST_F(HostFilesTest, DiskOutputAndPrinterPorts) {
  // A disk that fills up, on the host: /dev/full behind a name in the start directory.
  fs::create_symlink("/dev/full", dir.path() / "FULL");
  auto disk = files.openDiskOutput("A:FULL");
  EXPECT_EQ(errorOf([&] { disk->write("x"); }), err::DiskFull);
  auto out = files.openDiskOutput("a:\\PRINT.TXT");
  out->write("abc\r\n");
  out->close();
  out->close();
  EXPECT_EQ(dir.read("PRINT.TXT"), "abc\r\n");
  EXPECT_EQ(errorOf([&] { files.openDiskOutput("A:\\NODIR\\P.TXT"); }), err::PathNotFound);
  EXPECT_EQ(errorOf([&] { files.openDiskOutput("A:\\KEYS\\"); }), err::BadFileName);

  const std::string printed = (dir.path() / "lpt2.out").string();
  const std::string piped = (dir.path() / "lpt3.out").string();
  env["KEYSTRIP_LPT1"] = "/dev/full";
  env["KEYSTRIP_LPT2"] = printed;
  env["KEYSTRIP_LPT3"] = "|cat > '" + piped + "'";
  env["KEYSTRIP_LPT4"] = (dir.path() / "no" / "such" / "dir").string();
  auto lpt1 = files.openPrinterPort(1);
  EXPECT_EQ(errorOf([&] { lpt1->write("x"); }), err::OutOfPaper);
  auto lpt2 = files.openPrinterPort(2);
  lpt2->write(std::string("\x1B@\r\n", 4));
  lpt2->close();
  EXPECT_EQ(dir.read("lpt2.out"), std::string("\x1B@\r\n", 4));
  auto lpt3 = files.openPrinterPort(3);
  lpt3->write("through the spooler");
  lpt3->close();
  EXPECT_EQ(dir.read("lpt3.out"), "through the spooler");
  EXPECT_EQ(errorOf([&] { files.openPrinterPort(4); }), err::DeviceFault);

  // A spool command that fails, or ends without reading: a device fault, and this
  // program goes on (no broken pipe signal ends it).
  env["KEYSTRIP_LPT3"] = "|exit 3";
  auto failing = files.openPrinterPort(3);
  int number = errorOf([&] {
    for (int i = 0; i < 64; ++i) failing->write(std::string(65536, 'x'));
    failing->close();
  });
  EXPECT_EQ(number, err::DeviceFault);
  env["KEYSTRIP_LPT3"] = "|cat > /dev/null; exit 1";
  auto badEnd = files.openPrinterPort(3);
  badEnd->write("x");
  EXPECT_EQ(errorOf([&] { badEnd->close(); }), err::DeviceFault);
}

// Names that are no regular file, met by a store (a template data file), a settings save
// (SETUP.PRT) and a print to a disk file: the error number, and what is on disk after.
// Nothing is ever renamed over a node that is not a regular file.
TEST_F(HostFilesTest, FileKindsMetByStoreSettingsSaveAndDiskPrint) {
  const fs::path d = dir.path();
  // A device node of our own (the null device) where the system lets us make one; a link
  // to /dev/null stands in for it otherwise.
  const bool ownDevice = ::mknod((d / "PROBE").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
  fs::remove(d / "PROBE");
  enum class Via { Store, SettingsSave, DiskPrint };
  struct Case {
    const char* kind;
    Via via;
    int number;
    const char* kindAfter;  // of the name
    const char* fileAfter;  // the bytes of the file a dangling link named; null: none
  } cases[] = {
      {"fifo", Via::Store, 75, "fifo", nullptr},
      {"device", Via::Store, 75, "device", nullptr},
      {"link to a device", Via::Store, 75, "link", nullptr},
      {"dangling link", Via::Store, 0, "link", "bytes"},
      {"link loop", Via::Store, 75, "link", nullptr},
      {"fifo", Via::SettingsSave, 75, "fifo", nullptr},
      {"device", Via::SettingsSave, 75, "device", nullptr},
      {"link to a device", Via::SettingsSave, 75, "link", nullptr},
      {"dangling link", Via::SettingsSave, 0, "link", "bytes"},
      {"link loop", Via::SettingsSave, 75, "link", nullptr},
      // A print is written into a FIFO or a device as it is; a FIFO that nobody opens to
      // read is a drive that is not ready, after the time limit.
      {"fifo", Via::DiskPrint, 71, "fifo", nullptr},
      {"device", Via::DiskPrint, 0, "device", nullptr},
      {"link to a device", Via::DiskPrint, 0, "link", nullptr},
      {"dangling link", Via::DiskPrint, 0, "link", "bytes"},
      {"link loop", Via::DiskPrint, 75, "link", nullptr},
  };
  const char* vias[] = {"store", "settings save", "disk print"};
  for (const Case& c : cases) {
    const std::string kind = c.kind;
    const std::string name = c.via == Via::SettingsSave ? "SETUP.PRT" : "T.TPL";
    SCOPED_TRACE(kind + ", " + vias[static_cast<int>(c.via)]);
    const fs::path node = d / name;
    fs::remove(node);
    fs::remove(d / "GONE");
    fs::remove(d / "LOOP2");
    if (kind == "fifo") {
      ASSERT_EQ(::mkfifo(node.c_str(), 0644), 0);
    }
    if (kind == "device" && ownDevice) {
      ASSERT_EQ(::mknod(node.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
    }
    if (kind == "device" && !ownDevice) fs::create_symlink("/dev/null", node);
    if (kind == "link to a device") fs::create_symlink("/dev/null", node);
    if (kind == "dangling link") fs::create_symlink("GONE", node);
    if (kind == "link loop") fs::create_symlink("LOOP2", node), fs::create_symlink(name, d / "LOOP2");
    const auto t = Clock::now();
    int number = errorOf([&] {
      if (c.via == Via::DiskPrint) {
        auto out = files.openDiskOutput("A:" + name);
        out->write("bytes");
        out->close();
      } else {
        files.replace(c.via == Via::Store ? "A:" + name : name, "bytes");
      }
    });
    EXPECT_EQ(number, c.number);
    EXPECT_LT(secondsSince(t), kWaitedTooLong);
    EXPECT_EQ(kindOf(node), kind == "device" && !ownDevice ? "link" : c.kindAfter);
    if (c.fileAfter) {
      EXPECT_EQ(dir.read("GONE"), c.fileAfter);
    } else {
      EXPECT_FALSE(dir.exists("GONE"));
    }
    EXPECT_EQ(kindOf("/dev/null"), "device");
    for (const auto& e : fs::directory_iterator(d))
      EXPECT_FALSE(e.path().filename().string().starts_with(".")) << "left behind: " << e.path();
  }
}

// Ports that never take the bytes, or commands that take them badly: each a device fault,
// within the (short) time limit.
TEST_F(HostFilesTest, PortsThatNeverTakeTheBytesAreDeviceFaults) {
  const fs::path d = dir.path();
  const std::string fifo = (d / "FIFO").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  // A terminal whose output is stopped (as by Ctrl-S): the pseudo-terminal's other side
  // is never read either.
  int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(::grantpt(master), 0);
  ASSERT_EQ(::unlockpt(master), 0);
  const std::string pty = ::ptsname(master);
  const std::string out = (d / "out").string();
  const std::string template_(4000, 't');  // about a template's size
  const std::string lots(1 << 20, 'x');    // more than any pipe or terminal holds
  struct Case {
    const char* name;
    std::string port;
    const std::string& bytes;
    bool reader;  // a reader that opens the FIFO and never reads
  } cases[] = {
      {"fifo without a reader", fifo, template_, false},
      {"fifo whose reader never reads", fifo, lots, true},
      {"stopped terminal", pty, lots, false},
      {"|sleep 1000", "|sleep 1000", lots, false},
      {"|sleep 1000, a template that fits the pipe", "|sleep 1000", template_, false},
      {"|true", "|true", template_, false},
      {"|head -c 100 >out", "|head -c 100 > '" + out + "'", template_, false},
      {"|head -c 100 >out, more than a pipe holds", "|head -c 100 > '" + out + "'", lots, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int reader = c.reader ? ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK) : -1;
    int slave = -1;
    if (c.port == pty) {
      slave = ::open(pty.c_str(), O_RDWR | O_NOCTTY);
      ASSERT_GE(slave, 0);
      ASSERT_EQ(::tcflow(slave, TCOOFF), 0);
    }
    env["KEYSTRIP_LPT2"] = c.port;
    const auto t = Clock::now();
    int number = errorOf([&] {
      auto port = files.openPrinterPort(2);
      port->write(c.bytes);
      port->close();
    });
    EXPECT_EQ(number, err::DeviceFault);
    EXPECT_LT(secondsSince(t), kWaitedTooLong);
    if (reader >= 0) ::close(reader);
    if (slave >= 0) ::tcflow(slave, TCOON), ::close(slave);
  }
  ::close(master);
}

TEST_F(HostFilesTest, KeystripPrintTimeoutSetsThePrinterTimeLimit) {
  const std::string fifo = (dir.path() / "FIFO").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  env["KEYSTRIP_LPT1"] = fifo;
  // The open of a FIFO without a reader goes on for the limit: the setting's second, or the
  // 0.4 s given to the constructor for a value that is no setting (which the program has
  // refused at its start; the values themselves are read as the POSIX file layer's table
  // says), never the usual 30 s.
  struct Case {
    const char* value;
    double atLeast;
  } cases[] = {
      {"1", 0.9},
      {"0", 0.3},    // out of range: the limit given to the constructor
      {"1.5", 0.3},  // not a whole number: the same
      {"", 0.3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    env["KEYSTRIP_PRINT_TIMEOUT"] = c.value;
    const auto t = Clock::now();
    EXPECT_EQ(errorOf([&] { files.openPrinterPort(1); }), err::DeviceFault);
    EXPECT_GE(secondsSince(t), c.atLeast);
    EXPECT_LT(secondsSince(t), kWaitedTooLong);
  }
}

// Whether the process is in poll (or ppoll) now, by its system call in /proc.
bool sleepsInPoll(pid_t pid) {
  char path[64];
  std::snprintf(path, sizeof path, "/proc/%d/syscall", static_cast<int>(pid));
  std::FILE* f = std::fopen(path, "r");
  if (!f) return false;
  long call = -1;
  const bool read = std::fscanf(f, "%ld", &call) == 1;
  std::fclose(f);
#ifdef SYS_poll
  if (read && call == SYS_poll) return true;
#endif
  return read && call == SYS_ppoll;
}

// The first end signal ends a print's blocking step at once, whatever the time limit: the
// program ends with the status of the signal.
TEST(HostFilesEndSignal, AnEndSignalEndsABlockedPrint) {
  TempDir dir;
  std::map<std::string, std::string> env;
  HostFiles files(dir.path().string(), environmentOf(env), 60s);
  const std::string fifo = (dir.path() / "FIFO").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  // As the terminal backend does: the handler notes the signal, without SA_RESTART.
  struct sigaction sa {
  }, old{};
  sa.sa_handler = [](int sig) { gEndSignal = sig; };
  sigemptyset(&sa.sa_mask);
  ASSERT_EQ(::sigaction(SIGTERM, &sa, &old), 0);
  struct Case {
    const char* name;
    std::string port;
    bool reader;
    std::size_t bytes;
  } cases[] = {
      {"opening a fifo without a reader", fifo, false, 10},
      {"writing to a fifo nobody reads", fifo, true, 1 << 20},
      {"|sleep 1000 not reading", "|sleep 1000", false, 1 << 20},
      {"|sleep 1000 not ending", "|sleep 1000", false, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gEndSignal = 0;
    env["KEYSTRIP_LPT1"] = c.port;
    int reader = c.reader ? ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK) : -1;
    const pid_t self = ::getpid();
    // The signal comes once the print waits (every blocked step of a print sleeps in
    // poll), or at the bound just before it begins to: either way the first end signal
    // ends it.
    pid_t killer = ::fork();
    ASSERT_GE(killer, 0);
    if (killer == 0) {
      for (int i = 0; i < 2000 && !sleepsInPoll(self); ++i) ::poll(nullptr, 0, 1);
      ::kill(self, SIGTERM);
      ::_exit(0);
    }
    const auto t = Clock::now();
    int status = -1;
    try {
      auto port = files.openPrinterPort(1);
      port->write(std::string(c.bytes, 'x'));
      port->close();
    } catch (const EndProgram& e) {
      status = e.status;
    } catch (const DeviceError& e) {
      status = -e.number;
    }
    // Only the signal can end it so: the time limit would give a device fault. Leaving the
    // print (the channel's destructor too) does not wait for that limit either.
    EXPECT_EQ(status, 143);
    EXPECT_LT(secondsSince(t), kWaitedTooLong) << "the print waited for its time limit of 60 s";
    ::waitpid(killer, nullptr, 0);
    if (reader >= 0) ::close(reader);
  }
  gEndSignal = 0;
  ::sigaction(SIGTERM, &old, nullptr);
}

// The channel a print holds as a local object closes itself when the print is left by an
// exception: a spool command still running is waited for within the time limit, or ended
// at once when an end signal is pending. It never throws.
TEST_F(HostFilesTest, ASpoolCommandLeftByAnExceptionIsEndedWithinTheLimit) {
  const std::string out = (dir.path() / "spooled").string();
  env["KEYSTRIP_LPT3"] = "|cat > '" + out + "'";
  {
    auto port = files.openPrinterPort(3);
    port->write("left without close");
  }
  EXPECT_EQ(dir.read("spooled"), "left without close");
  // A command that never ends: without an end signal it is waited for through the whole
  // limit and then ended; with one it is ended at once, without waiting for a limit long
  // enough to tell. Neither waits for the command itself (1000 s).
  struct Case {
    const char* name;
    int pendingSignal;
    std::chrono::milliseconds limit;
    double atLeast;
  } cases[] = {
      {"no end signal: waited for up to the limit", 0, 400ms, 0.4},
      {"an end signal pending: ended at once", SIGTERM, 60s, 0.0},
  };
  env["KEYSTRIP_LPT3"] = "|sleep 1000";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HostFiles limited(root(), environmentOf(env), c.limit);
    const auto t = Clock::now();
    {
      auto port = limited.openPrinterPort(3);
      port->write("x");
      gEndSignal = c.pendingSignal;
    }
    gEndSignal = 0;
    EXPECT_GE(secondsSince(t), c.atLeast);
    EXPECT_LT(secondsSince(t), kWaitedTooLong) << "waited for the command or for a limit of 60 s";
  }
}

}  // namespace
}  // namespace ks::test
