#include "platform/files.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>

#include "platform/flow.h"
#include "support/fixture.h"

namespace ks::test {
namespace {

namespace fs = std::filesystem;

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

class HostFilesTest : public ::testing::Test {
 protected:
  HostFilesTest()
      : files(dir.path().string() + "/", [this](const char* name) -> const char* {
          auto it = env.find(name);
          return it == env.end() ? nullptr : it->second.c_str();
        }) {}
  std::string root() const { return dir.path().string(); }

  TempDir dir;
  std::map<std::string, std::string> env;
  HostFiles files;
};

TEST_F(HostFilesTest, DriveLettersAndPathsStandForTheStartDirectory) {
  struct Case {
    std::string spec;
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
    SCOPED_TRACE(c.spec);
    if (c.path.empty()) {
      EXPECT_EQ(errorOf([&] { files.hostPath(c.spec); }), err::BadFileName);
    } else {
      EXPECT_EQ(files.hostPath(c.spec), root() + "/" + c.path);
    }
  }
}

TEST_F(HostFilesTest, HostFailuresGiveTheNumbersThatLetTheUserRetry) {
  struct Case {
    int host;
    int number;
  } cases[] = {
      {ENOENT, 53}, {ENOTDIR, 76}, {ENOSPC, 61}, {EDQUOT, 61}, {EFBIG, 61},   {ENAMETOOLONG, 64},
      {EINVAL, 64}, {EILSEQ, 64},  {EMFILE, 67}, {ENFILE, 67}, {EACCES, 70},  {EPERM, 70},
      {EROFS, 70},  {ETXTBSY, 70}, {ENOMEDIUM, 71}, {ENXIO, 71}, {ENODEV, 71}, {EIO, 72},
      {EISDIR, 75}, {ELOOP, 75},   {EBUSY, 75},  {EEXIST, 75},
  };
  for (const Case& c : cases) EXPECT_EQ(diskErrorNumber(c.host), c.number) << std::strerror(c.host);
}

TEST_F(HostFilesTest, ReadingAndReplacingFailuresOnTheHost) {
  dir.write("KEYS.TPL", "keys");
  fs::create_directory(dir.path() / "ADIR");
  const std::string longName = "A:\\" + std::string(300, 'x');
  struct Case {
    const char* name;
    std::string spec;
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
    EXPECT_EQ(errorOf([&] { files.read(c.spec, 100); }), c.onRead);
    EXPECT_EQ(errorOf([&] { files.replace(c.spec, "new"); }), c.onReplace);
  }
  EXPECT_EQ(dir.read("KEYS.TPL"), "keys");
  EXPECT_EQ(dir.read("NOPE.TPL"), "new");
}

TEST_F(HostFilesTest, ReadingFindsNamesWhateverTheirLetterCase) {
  dir.write("Data/Keys.Tpl", "mixed");
  dir.write("Data/EXACT.TPL", "upper");
  dir.write("Data/exact.tpl", "lower");
  struct Case {
    const char* spec;
    const char* bytes;  // null: file not found
  } cases[] = {
      {"A:\\DATA\\KEYS.TPL", "mixed"}, {"a:\\data\\keys.tpl", "mixed"}, {"A:Data/Keys.Tpl", "mixed"},
      {"A:\\DATA\\EXACT.TPL", "upper"}, {"A:\\DATA\\exact.tpl", "lower"},  // the exact name comes first
      {"A:\\DATA\\NONE.TPL", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spec);
    if (c.bytes) {
      EXPECT_EQ(files.read(c.spec, 100), c.bytes);
    } else {
      // The directory is there in another case: the file is missing, not the path.
      EXPECT_EQ(errorOf([&] { files.read(c.spec, 100); }), err::FileNotFound);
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
  // A named pipe is no file: it is refused at once, whether a writer keeps it open or not,
  // as a directory is.
  ASSERT_EQ(::mkfifo((dir.path() / "PIPE").c_str(), 0644), 0);
  EXPECT_EQ(errorOf([&] { files.read("A:PIPE", 100); }), err::PathFileAccess);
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
  rlimit old{};
  ::getrlimit(RLIMIT_FSIZE, &old);
  auto handler = ::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  small.rlim_cur = 1000;
  ::setrlimit(RLIMIT_FSIZE, &small);
  int number = errorOf([&] { files.replace("A:OLD.TPL", std::string(5000, 'n')); });
  ::setrlimit(RLIMIT_FSIZE, &old);
  ::signal(SIGXFSZ, handler);
  EXPECT_EQ(number, err::DiskFull);
  EXPECT_EQ(dir.read("OLD.TPL"), "the old file, whole");
  EXPECT_FALSE(dir.exists("OLD.TPL.new~"));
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

}  // namespace
}  // namespace ks::test
