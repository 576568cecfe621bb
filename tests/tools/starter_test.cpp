// The starter, keystrip-print --new: a text form with every key and no legend, that reads
// back and renders, never put over a file that is there unless asked.
#include <gtest/gtest.h>

#include <filesystem>

#include "keystrip_print/text_form.h"
#include "support/fixture.h"
#include "tools/tool_support.h"

namespace ks::test {
namespace {

const char* const kKeyTables[] = {"[Esc]", "[F1]", "[F2]", "[F3]",  "[F4]",  "[F5]", "[F6]",
                                  "[F7]",  "[F8]", "[F9]", "[F10]", "[F11]", "[F12]"};

// The lines of `text` that are not comments.
std::vector<std::string> settingLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] != '#') lines.push_back(line);
  return lines;
}

TEST(Starter, EveryKeyWithNoLegendReadsBackAndRenders) {
  TempDir dir;
  ToolRun r = runKeystripPrint({"--new", "my-keys.toml"}, dir.path());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
  const std::string text = dir.read("my-keys.toml");
  // Every key from Esc to F12, once each and in order, each with its four legends empty.
  std::vector<std::string> expected = {"program = \"\"", "print-size = 17"};
  for (const char* table : kKeyTables)
    for (const char* line : {table, "alone = \"\"", "ctrl = \"\"", "shift = \"\"", "alt = \"\""})
      expected.push_back(line);
  EXPECT_EQ(settingLines(text), expected);
  // Its comments say what each field takes, and name this file in the command they give.
  for (const char* words :
       {"# program ", "# print-size ", "15, 17 or 20", "#   alone ", "#   ctrl ", "#   shift ", "#   alt ",
        "background", "#rrggbb", "#   keystrip-print -o my-keys.pdf my-keys.toml\n", "100 %", "50 mm"})
    EXPECT_NE(text.find(words), std::string::npos) << words;
  // Read back, it is the empty template.
  const tool::Result<KeyTemplate> read = tool::readTextForm(text, "my-keys.toml");
  ASSERT_TRUE(read) << read.stop().message;
  EXPECT_EQ(*read, KeyTemplate{});
  // It renders: the strip, its sketch, the classic drawing and the data file.
  dir.write("SETUP.PRT", shippedFile("SETUP.PRT"));
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"--layout=top-row", "-o", "strip.pdf", "my-keys.toml"},
                                             {"--layout=top-row", "-f", "text", "my-keys.toml"},
                                             {"-o", "classic.pdf", "my-keys.toml"},
                                             {"-o", "KEYS.TPL", "my-keys.toml"}}) {
    SCOPED_TRACE(args[args.size() - 2]);
    r = runKeystripPrint(args, dir.path());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
  }
  EXPECT_EQ(dir.read("strip.pdf").substr(0, 5), "%PDF-");
  EXPECT_EQ(dir.read("classic.pdf").substr(0, 5), "%PDF-");
  std::string empty = "\"\",0,7,11\r\n";
  for (int i = 0; i < 40; ++i) empty += "\"\"\r\n";
  EXPECT_EQ(dir.read("KEYS.TPL"), empty);
}

TEST(Starter, StandardOutputGetsTheTextEvenOnATerminal) {
  TempDir dir;
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"--new"}, {"--new", "-"}, {"--new", "-o", "-"}}) {
    SCOPED_TRACE(args.size());
    const ToolRun r = runKeystripPrint(args, dir.path());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.substr(0, 2), "# ");
    EXPECT_NE(r.out.find("\n[F12]\nalone = \"\"\n"), std::string::npos);
    // The command in its comment names a file, as none was given.
    EXPECT_NE(r.out.find("-o keys.pdf keys.toml\n"), std::string::npos);
  }
  // A name that a shell or a comment could misread is not put into the comment.
  const ToolRun odd = runKeystripPrint({"--new", "my keys\n.toml"}, dir.path());
  EXPECT_EQ(odd.status, 0) << odd.err;
  EXPECT_NE(dir.read("my keys\n.toml").find("-o keys.pdf keys.toml\n"), std::string::npos);
}

TEST(Starter, AFileThatIsThereIsLeftAloneUnlessForced) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    int status;
    std::string err;
    bool replaced;
  } cases[] = {
      {"a file",
       {"--new", "keys.toml"},
       1,
       "keystrip-print: keys.toml: the file is there already; nothing written (--force replaces it)\n",
       false},
      {"a file, through -o",
       {"--new", "-o", "keys.toml"},
       1,
       "keystrip-print: keys.toml: the file is there already; nothing written (--force replaces it)\n",
       false},
      {"a link to nothing yet",
       {"--new", "dangling.toml"},
       1,
       "keystrip-print: dangling.toml: the file is there already; nothing written (--force replaces it)\n",
       false},
      {"forced", {"--new", "--force", "keys.toml"}, 0, "", true},
      {"forced, the option after", {"--new", "keys.toml", "--force"}, 0, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    dir.write("keys.toml", "program = \"Mine\"\n");
    std::filesystem::create_symlink("nowhere.toml", dir.path() / "dangling.toml");
    const ToolRun r = runKeystripPrint(c.args, dir.path());
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(dir.read("keys.toml") == "program = \"Mine\"\n", !c.replaced);
    EXPECT_FALSE(dir.exists("nowhere.toml"));
  }
}

TEST(Starter, TakesOnlyItsFileAndForce) {
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--new", "a.toml", "b.toml"}, "extra operand 'b.toml'"},
      {{"--new", "-o", "a.toml", "b.toml"}, "extra operand 'b.toml'"},
      {{"--new", "--layout=top-row", "a.toml"}, "--layout does not go with --new, which writes a text form to fill in"},
      {{"-f", "toml", "--new", "a.toml"}, "--format does not go with --new, which writes a text form to fill in"},
      {{"--new", "--force"}, "--force applies only to --new with a file"},
      {{"--force", "KEYS.TPL"}, "--force applies only to --new"},
      {{"--new=a.toml"}, "option '--new' doesn't allow an argument"},
  };
  TempDir dir;
  for (const auto& [args, error] : cases) {
    SCOPED_TRACE(error);
    const ToolRun r = runKeystripPrint(args, dir.path());
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "keystrip-print: " + error + "\nTry 'keystrip-print --help' for more information.\n");
  }
  EXPECT_FALSE(dir.exists("a.toml"));
}

}  // namespace
}  // namespace ks::test
