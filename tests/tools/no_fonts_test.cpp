// A system with no fonts at all: the drawing's font file cannot be opened and fontconfig
// knows no font. cairo then draws in its own stroke font, which has ASCII only; a drawing
// with a character it lacks is refused, naming the place, the classic drawing as the strip.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/template_data.h"
#include "support/fixture.h"
#include "tools/tool_support.h"

namespace ks::test {
namespace {

// The face the drawing is set in, as fonts-dejavu-core installs it.
constexpr const char* kDrawingFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

class NoFonts : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!haveProgram("strace")) GTEST_SKIP() << "strace is not installed (./test installs it)";
    // A container may forbid tracing.
    if (ToolRun probe = runProgram("strace", {"-o", "/dev/null", "true"}, dir.path()); probe.status != 0)
      GTEST_SKIP() << "strace cannot trace here: " << probe.err;
    // With a seccomp filter only the opens stop the program for strace, not each of the
    // many calls the sanitizers make as it starts; where the kernel has none, strace says
    // so, and every call stops it.
    ToolRun filtered =
        runProgram("strace", {"--seccomp-bpf", "-f", "-o", "/dev/null", "-e", "trace=open,openat", "true"}, dir.path());
    seccomp = filtered.status == 0 && filtered.err.empty();
    dir.write("fonts.conf",
              "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig><cachedir>" +
                  (dir.path() / "font-cache").string() + "</cachedir></fontconfig>\n");
  }

  // keystrip-print with the font file failing to open as a missing one, and a fontconfig
  // of no fonts.
  ToolRun withoutFonts(const std::vector<std::string>& args) {
    ScopedEnv fontconfig("FONTCONFIG_FILE", (dir.path() / "fonts.conf").c_str());
    ScopedEnv leaks("ASAN_OPTIONS", "detect_leaks=0");  // LeakSanitizer cannot work under ptrace
    std::vector<std::string> all = {"-f",
                                    "-o",
                                    "/dev/null",
                                    "-e",
                                    "trace=open,openat",
                                    "-P",
                                    kDrawingFontFile,
                                    "-e",
                                    "inject=open,openat:error=ENOENT",
                                    KEYSTRIP_PRINT_BINARY};
    if (seccomp) all.insert(all.begin(), "--seccomp-bpf");
    all.insert(all.end(), args.begin(), args.end());
    return runProgram("strace", all, dir.path());
  }

  TempDir dir;
  bool seccomp = false;
};

TemplateData withText(const std::string& programName, int legend, const std::string& text) {
  TemplateData t;
  templateReset(t);
  t.programName = programName;
  t.legend[static_cast<std::size_t>(legend)] = text;
  return t;
}

TEST_F(NoFonts, ADrawingWithACharacterTheStrokeFontLacksIsRefusedWithItsPlace) {
  dir.write("MENU.TPL", templateFileBytes(withText("Men\x81", 1, "Help")));  // code page 437 u-umlaut
  dir.write("SHIFT.TPL", templateFileBytes(withText("Files", 23,
                                                    "\x81"
                                                    "ber")));  // F3 shift
  dir.write("PLAIN.TPL", templateFileBytes(withText("Files", 1, "Help")));
  const std::string menu =
      "keystrip-print: MENU.TPL: program: no installed font has the character '\xc3\xbc' (U+00FC)\n";
  const std::string shift =
      "keystrip-print: SHIFT.TPL: F3 shift: no installed font has the character '\xc3\xbc' (U+00FC)\n";
  dir.write("STRIP.TPL", templateFileBytes(withText("", 23,
                                                    "\x81"
                                                    "ber")));
  const std::string strip =
      "keystrip-print: STRIP.TPL: F3 shift: no installed font has the character '\xc3\xbc' (U+00FC)\n";
  struct Case {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"--spacing=48", "-o", "out.pdf", "MENU.TPL"}, menu},
      {{"--spacing=48", "-o", "out.svg", "MENU.TPL"}, menu},
      {{"--spacing=48", "-o", "out.png", "MENU.TPL"}, menu},
      {{"--spacing=72", "-o", "out.pdf", "SHIFT.TPL"}, shift},
      {{"--spacing=48", "-o", "out.pdf", "PLAIN.TPL", "MENU.TPL"}, menu},  // a sheet
      // The strip's text has no font at all, not even for ASCII: a template without a
      // program name, so that its first character is the u-umlaut.
      {{"--layout=top-row", "-o", "out.pdf", "STRIP.TPL"}, strip},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.err + c.args.back());
    ToolRun r = withoutFonts(c.args);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, c.err);
    EXPECT_FALSE(dir.exists("out.pdf") || dir.exists("out.svg") || dir.exists("out.png"));
  }
}

TEST_F(NoFonts, WhatTheStrokeFontHasAndWhatNeedsNoFontIsMade) {
  dir.write("PLAIN.TPL", templateFileBytes(withText("Files", 1, "Help")));
  dir.write("MENU.TPL", templateFileBytes(withText("Men\x81", 1, "Help")));
  ToolRun r = withoutFonts({"--spacing=48", "-o", "out.pdf", "PLAIN.TPL"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(dir.exists("out.pdf"));
  r = withoutFonts({"-f", "text", "MENU.TPL"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("Men\xc3\xbc"), std::string::npos) << r.out;
  r = withoutFonts({"-f", "tpl", "MENU.TPL"});
  EXPECT_EQ(r.status, 0) << r.err;
}

}  // namespace
}  // namespace ks::test
