#include "tools/print_tool_options.h"

#include <gtest/gtest.h>

namespace ks::tool {
namespace {

struct Accepted {
  std::vector<std::string> args;
  Format format;
  std::string output, setup, templateFile;
  std::optional<Paper> paper;
  std::optional<int> spacing;
};

TEST(PrintToolOptions, AcceptsGnuStyleCommandLines) {
  const Accepted cases[] = {
      {{"KEYS.TPL"}, Format::Stream, "", "", "KEYS.TPL", {}, {}},
      {{"--format=pdf", "-o", "keys.pdf", "KEYS.TPL"}, Format::Pdf, "keys.pdf", "", "KEYS.TPL", {}, {}},
      {{"--format", "pdf", "--output", "keys.pdf", "KEYS.TPL"}, Format::Pdf, "keys.pdf", "", "KEYS.TPL", {}, {}},
      {{"-f", "text", "KEYS.TPL"}, Format::Text, "", "", "KEYS.TPL", {}, {}},
      {{"-ftext", "-okeys.txt", "KEYS.TPL"}, Format::Text, "keys.txt", "", "KEYS.TPL", {}, {}},
      // Options after the file, shortened long options, values in any letter case.
      {{"KEYS.TPL", "--form=PDF", "--pap", "Letter", "--spa=72", "-o", "x.pdf"}, Format::Pdf, "x.pdf", "", "KEYS.TPL",
       Paper::Letter, 72},
      {{"-s", "printer/SETUP.PRT", "--paper=a4", "--spacing", "48", "-f", "pdf", "KEYS.TPL"}, Format::Pdf, "",
       "printer/SETUP.PRT", "KEYS.TPL", Paper::A4, 48},
      {{"--setup=my.prt", "KEYS.TPL"}, Format::Stream, "", "my.prt", "KEYS.TPL", {}, {}},
      // "--" ends the options; "-" is standard input; the last of a repeated option counts.
      {{"--", "-odd.tpl"}, Format::Stream, "", "", "-odd.tpl", {}, {}},
      {{"-f", "pdf", "-f", "text", "-"}, Format::Text, "", "", "-", {}, {}},
      {{"-o", "-", "KEYS.TPL"}, Format::Stream, "-", "", "KEYS.TPL", {}, {}},
  };
  for (const Accepted& c : cases) {
    std::string line;
    for (const auto& a : c.args) line += a + " ";
    SCOPED_TRACE(line);
    ParsedCommandLine r = parseCommandLine(c.args);
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.options.format, c.format);
    EXPECT_EQ(r.options.output, c.output);
    EXPECT_EQ(r.options.setup, c.setup);
    EXPECT_EQ(r.options.templateFile, c.templateFile);
    EXPECT_EQ(r.options.paper, c.paper);
    EXPECT_EQ(r.options.spacing, c.spacing);
    EXPECT_FALSE(r.options.help || r.options.version);
  }
}

TEST(PrintToolOptions, HelpAndVersionNeedNoTemplateFile) {
  const std::pair<std::vector<std::string>, bool> cases[] = {
      {{"--help"}, true}, {{"-h"}, true}, {{"--he"}, true}, {{"-f", "pdf", "--help"}, true},
      {{"--version"}, false}, {{"-V"}, false}, {{"--vers", "too", "many"}, false},
  };
  for (const auto& [args, help] : cases) {
    SCOPED_TRACE(args[0]);
    ParsedCommandLine r = parseCommandLine(args);
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(r.options.help, help);
    EXPECT_EQ(r.options.version, !help);
  }
  EXPECT_NE(helpText().find("Usage: keystrip-print [OPTION]... TEMPLATE-FILE"), std::string::npos);
  EXPECT_EQ(versionText().rfind("keystrip-print (keystrip) ", 0), 0u);
}

TEST(PrintToolOptions, RefusesBadUsageWithAReason) {
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{}, "missing template file"},
      {{"-f", "pdf"}, "missing template file"},
      {{"A.TPL", "B.TPL"}, "extra operand 'B.TPL'"},
      {{"--colour", "A.TPL"}, "unrecognized option '--colour'"},
      {{"-x", "A.TPL"}, "invalid option -- 'x'"},
      {{"--format=html", "A.TPL"}, "invalid format 'html' (choose stream, text, pdf, svg or png)"},
      {{"--format"}, "option '--format' requires an argument"},
      {{"A.TPL", "-o"}, "option requires an argument -- 'o'"},
      {{"--help=yes"}, "option '--help' doesn't allow an argument"},
      {{"--s", "x", "A.TPL"}, "option '--s' is ambiguous"},
      {{"-f", "pdf", "--paper=a5", "A.TPL"}, "invalid paper 'a5' (choose a4 or letter)"},
      {{"-f", "pdf", "--spacing=60", "A.TPL"}, "invalid line spacing '60' (choose 48 or 72)"},
      {{"--spacing=72", "A.TPL"}, "--spacing applies only to --format pdf, svg or png"},
      {{"-f", "text", "--paper=letter", "A.TPL"}, "--paper applies only to --format pdf, svg or png"},
      {{"-o", "", "A.TPL"}, "the output file name is empty"},
      {{"--setup=", "A.TPL"}, "the settings file name is empty"},
  };
  for (const auto& [args, error] : cases) {
    SCOPED_TRACE(error);
    EXPECT_EQ(parseCommandLine(args).error, error);
  }
}

}  // namespace
}  // namespace ks::tool
