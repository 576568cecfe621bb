// keystrip-print loads libcups only for a run that prints or names the default printer: the
// binary needs no libcups to start, a run that makes a file never touches it, and a libcups
// that cannot be loaded stops a print in one line.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/fixture.h"
#include "tools/tool_support.h"

namespace ks::tool {
namespace {

using ks::test::runKeystripPrint;
using ks::test::runProgram;
using ks::test::sampleTemplate;
using ks::test::ScopedEnv;
using ks::test::TempDir;
using ks::test::templateFileBytes;

TEST(LibcupsLoading, TheBinaryNeedsNoLibcupsToStart) {
  if (!ks::test::haveProgram("readelf")) GTEST_SKIP() << "readelf is not installed (binutils)";
  TempDir dir;
  const ks::test::ToolRun dynamic = runProgram("readelf", {"-d", KEYSTRIP_PRINT_BINARY}, dir.path());
  ASSERT_EQ(dynamic.status, 0) << dynamic.err;
  ASSERT_NE(dynamic.out.find("(NEEDED)"), std::string::npos) << dynamic.out;
  EXPECT_EQ(dynamic.out.find("libcups"), std::string::npos) << dynamic.out;
}

// A folder the dynamic linker searches first, holding a libcups.so.2 that is no library.
class BrokenLibcups : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.write("libcups.so.2", "not a library\n");
    dir.write("KEYS.TPL", templateFileBytes(sampleTemplate(2)));
  }
  TempDir dir;
  ScopedEnv path{"LD_LIBRARY_PATH", dir.path().c_str()};
};

TEST_F(BrokenLibcups, ARunThatMakesAFileNeverLoadsIt) {
  const std::vector<std::vector<std::string>> runs = {
      {"--version"},
      {"-o", "KEYS.pdf", "--spacing", "48", "KEYS.TPL"},
      {"-f", "text", "KEYS.TPL"},
      {"-f", "toml", "KEYS.TPL"},
  };
  for (const std::vector<std::string>& args : runs) {
    SCOPED_TRACE(args.front());
    const ks::test::ToolRun r = runKeystripPrint(args, dir.path());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
  }
  EXPECT_TRUE(dir.exists("KEYS.pdf"));
}

TEST_F(BrokenLibcups, APrintStopsInOneLineNamingTheLibrary) {
  const std::string broken = (dir.path() / "libcups.so.2").string();
  const std::vector<std::vector<std::string>> runs = {
      {"--default-destination"},
      {"--print", "KEYS.TPL"},
      {"--print=ipp://127.0.0.1:9/ipp/print", "KEYS.TPL"},
  };
  for (const std::vector<std::string>& args : runs) {
    SCOPED_TRACE(args.front());
    const ks::test::ToolRun r = runKeystripPrint(args, dir.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    // The dynamic linker's own words follow: the file it found and why it is no library.
    const std::string start = "keystrip-print: cannot load libcups.so.2 (" + broken + ": ";
    EXPECT_EQ(r.err.rfind(start, 0), 0u) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_EQ(r.err.substr(r.err.size() - 2), ")\n") << r.err;
  }
}

}  // namespace
}  // namespace ks::tool
