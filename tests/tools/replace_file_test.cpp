// The tool's output file: replaced whole through the file layer, a device or a FIFO written
// into as it is and never waited on for ever.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>

#include "keystrip_print/outputs.h"
#include "support/fixture.h"

namespace ks::test {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

TEST(ToolReplaceFile, OutputsOfEveryKind) {
  TempDir dir;
  const fs::path d = dir.path();
  dir.write("OLD.PDF", "old");
  dir.write("REAL.PDF", "real");
  fs::create_symlink("REAL.PDF", d / "LINK.PDF");
  fs::create_symlink("NOWHERE.PDF", d / "DANGLING.PDF");
  fs::create_symlink("LOOP.PDF", d / "LOOP.PDF");
  fs::create_directory(d / "ADIR");
  ASSERT_EQ(::mkfifo((d / "FIFO").c_str(), 0644), 0);
  ::setenv("KEYSTRIP_PRINT_TIMEOUT", "1", 1);
  struct Case {
    const char* name;
    fs::path path;
    int error;              // the host's error number, 0 when written
    const char* fileAfter;  // the file holding the bytes afterwards, below the directory
  } cases[] = {
      {"regular file", d / "OLD.PDF", 0, "OLD.PDF"},
      {"new file", d / "NEW.PDF", 0, "NEW.PDF"},
      {"link: the file it names", d / "LINK.PDF", 0, "REAL.PDF"},
      {"dangling link: created through it", d / "DANGLING.PDF", 0, "NOWHERE.PDF"},
      {"link loop", d / "LOOP.PDF", ELOOP, nullptr},
      {"directory", d / "ADIR", EISDIR, nullptr},
      {"missing directory", d / "NODIR" / "X.PDF", ENOENT, nullptr},
      {"device, written into", "/dev/null", 0, nullptr},
      {"fifo without a reader", d / "FIFO", ETIMEDOUT, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto t = Clock::now();
    EXPECT_EQ(tool::writeOutputFile(c.path.string(), "%PDF-bytes"), c.error);
    EXPECT_LT(std::chrono::duration<double>(Clock::now() - t).count(), 3.0);
    if (c.fileAfter) {
      EXPECT_EQ(dir.read(c.fileAfter), "%PDF-bytes");
    }
  }
  ::unsetenv("KEYSTRIP_PRINT_TIMEOUT");
  EXPECT_TRUE(fs::is_symlink(d / "LINK.PDF"));
  EXPECT_TRUE(fs::is_symlink(d / "DANGLING.PDF"));
  EXPECT_EQ(fs::status(d / "FIFO").type(), fs::file_type::fifo);
  EXPECT_EQ(dir.read("REAL.PDF"), "%PDF-bytes");
  for (const auto& e : fs::directory_iterator(d))
    EXPECT_FALSE(e.path().filename().string().starts_with(".")) << "left behind: " << e.path();
}

}  // namespace
}  // namespace ks::test
