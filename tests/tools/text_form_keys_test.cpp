// The first look at a text form's keys: which bytes begin as TOML, and the first key part
// deeper than the form's two levels, wherever TOML lets a key stand and nowhere else.
#include "keystrip_print/text_form_keys.h"

#include <gtest/gtest.h>
#include <toml++/toml.h>

#include <algorithm>
#include <random>
#include <string>

#include "support/fixture.h"
#include "tools/tool_support.h"

namespace ks::tool {
namespace {

struct Place {
  std::size_t line, column;
};

TEST(TextFormKeys, FindsTheFirstKeyDeeperThanTwoLevelsAndWhetherTheBytesBeginAsToml) {
  struct Case {
    std::string bytes;
    bool beginsAsToml;
    std::optional<Place> tooDeep;
  } cases[] = {
      // Nothing, blanks and comments: no statement at all.
      {"", false, {}},
      {"# only a comment\n\n  \t\r\n", false, {}},
      // The form's own two levels, each way TOML writes them.
      {"program = \"x\"\nprint-size = 17\n", true, {}},
      {"# a form\n[F1]\nalone = \"Help\"\nbackground = \"#ffe0e0\"\n", true, {}},
      {"F1.alone = \"Help\"\n", true, {}},
      {"F1 . alone = 'Help'\n", true, {}},
      {"F1 = { alone = \"Help\", ctrl = \"x\" }\n", true, {}},
      {"[[F1]]\nalone = 1\n", true, {}},
      {"[F1]\r\nalone = 1\r\n[F2]\r\nctrl = 2\r\n", true, {}},
      // A third level: a dotted key, a header, an array of tables, a key under a header,
      // a key in an inline table, in an array's inline table.
      {"a.b.c = 1\n", true, Place{1, 5}},
      {"[F1.a.b]\n", true, Place{1, 7}},
      {"[[F1.a.b]]\n", true, Place{1, 8}},
      {"[F1]\nalone.x = 1\n", true, Place{2, 7}},
      {"[F1]\nalone = {x = 1}\n", true, Place{2, 10}},
      {"F1 = [{a = 1}, {b = {c = 2}}]\n", true, Place{1, 22}},
      {"x = [[1, 2], [{a = {b = 1}}]]\n", true, Place{1, 21}},
      {"'a'.\"b\".c = 1\n", true, Place{1, 9}},
      {"[F1]\r\nalone = 1\r\na.b = 2\r\n", true, Place{3, 3}},
      // The column counts characters, not bytes.
      {"program = \"Menü\"\n[F1]\n\"ä\".b = 1\n", true, Place{3, 5}},
      // A key after a header deeper than one part counts from the header's depth.
      {"[F1.alone]\nx = 1\n", true, Place{2, 1}},
      // A byte order mark before the first statement.
      {"\xEF\xBB\xBF[F1.a.b]\n", true, Place{1, 7}},
      {"\xEF\xBB\xBFprogram = \"x\"\n", true, {}},
      // Dots and brackets inside texts and comments are no keys.
      {"program = \"a.b.c = [x.y.z]\"\n", true, {}},
      {"program = 'a.b.c'\n# a.b.c = 1\n[F1] # [a.b.c]\n", true, {}},
      {"program = \"say \\\"a.b.c = 1\\\"\"\n", true, {}},
      {"program = \"\"\"\n[a.b.c]\nx.y.z = 1\n\"\"\"\n", true, {}},
      {"program = \"\"\"two \"\"quotes\"\"\"\"\n", true, {}},
      {"program = '''\n[a.b.c]\n'''\n", true, {}},
      {"\"a.b.c\" = 1\n", true, {}},
      {"x = [\n  1, # a.b.c\n  2,\n]\n", true, {}},
      // A data file and a settings file begin otherwise.
      {"\"Name\",0,7,11\r\n\"Help\"\r\n", false, {}},
      {"72\r\n\"\x0f\x1b"
       "A\x01\"\r\n",
       false,
       {}},
      {"%PDF-1.5\n", false, {}},
      // What follows a line the look does not understand is still looked at.
      {"%PDF-1.5\na.b.c = 1\n", false, Place{2, 5}},
      {"program = \n[F1.a.b]\n", true, Place{2, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    const TextFormKeys keys = lookAtKeys(c.bytes);
    EXPECT_EQ(keys.beginsAsToml, c.beginsAsToml);
    ASSERT_EQ(keys.tooDeep.has_value(), c.tooDeep.has_value());
    if (c.tooDeep) {
      EXPECT_EQ(keys.tooDeep->line, c.tooDeep->line);
      EXPECT_EQ(keys.tooDeep->column, c.tooDeep->column);
    }
  }
}

// The look against toml++ itself: for documents made at random of every kind of key and
// value TOML has (headers, arrays of tables, dotted and quoted keys, inline tables, arrays,
// the four kinds of string holding dots, brackets, quotes and "#", comments), the look
// finds a key too deep exactly when toml++ builds one deeper than two levels.
class RandomDocument {
 public:
  explicit RandomDocument(unsigned seed) : random_(seed) {}

  std::string make() {
    std::string doc;
    const int statements = pick(1, 6);
    for (int i = 0; i < statements; ++i) {
      if (pick(0, 3) == 0) doc += pick(0, 1) ? "# a.b.c = [x] {y}\n" : "\n";
      if (pick(0, 3) == 0) {
        const bool arrayOfTables = pick(0, 4) == 0;
        doc += std::string(arrayOfTables ? "[[" : "[") + key(pick(1, 3)) + (arrayOfTables ? "]]" : "]");
      } else {
        doc += key(pick(1, 3)) + " = " + value(2);
      }
      doc += pick(0, 3) == 0 ? "  # [a.b.c]\n" : "\n";
    }
    return doc;
  }

 private:
  int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }

  // A key of `parts` parts, each a fresh name so that no two keys clash.
  std::string key(int parts) {
    std::string k;
    for (int p = 0; p < parts; ++p) {
      if (p > 0) k += pick(0, 1) ? "." : " . ";
      const std::string name = "k" + std::to_string(next_++);
      switch (pick(0, 3)) {
        case 0:
          k += "\"" + name + ".x\"";
          break;
        case 1:
          k += "'" + name + "[y]'";
          break;
        default:
          k += name;
      }
    }
    return k;
  }

  std::string value(int nesting) {
    switch (pick(0, nesting > 0 ? 7 : 4)) {
      case 0:
        return std::to_string(pick(-5, 5));
      case 1:
        return "\"a.b = [c] \\\" {d} # e\"";
      case 2:
        return "'a.b = [c] \" # {d}'";
      case 3:
        return "\"\"\"\n[a.b.c]\nx.y.z = 1 \"\"quoted\"\"\n\"\"\"";
      case 4:
        return "'''\n[[a.b.c]]\n{x.y = 1}\n'''";
      case 5: {
        std::string a = "[";
        for (int n = pick(0, 3), i = 0; i < n; ++i) a += (i ? ", " : "") + value(nesting - 1);
        return a + (pick(0, 1) ? "]" : ",\n]");
      }
      default: {
        std::string t = "{";
        for (int n = pick(0, 2), i = 0; i < n; ++i)
          t += (i ? ", " : " ") + key(pick(1, 2)) + " = " + value(nesting - 1);
        return t + " }";
      }
    }
  }

  std::mt19937 random_;
  int next_ = 0;
};

// The deepest key of a node toml++ built: tables count, arrays stand aside.
int deepestKey(const toml::node& node) {
  int deepest = 0;
  if (const toml::table* t = node.as_table()) {
    for (const auto& [name, child] : *t) deepest = std::max(deepest, 1 + deepestKey(child));
  } else if (const toml::array* a = node.as_array()) {
    for (const toml::node& child : *a) deepest = std::max(deepest, deepestKey(child));
  }
  return deepest;
}

TEST(TextFormKeys, FindsAKeyTooDeepExactlyWhereTomlBuildsOne) {
  RandomDocument documents(20261225);
  int read = 0, deep = 0;
  for (int i = 0; i < 3000; ++i) {
    const std::string doc = documents.make();
    SCOPED_TRACE(doc);
    try {
      const toml::table parsed = toml::parse(doc);
      const bool tooDeep = deepestKey(parsed) > kTextFormDepth;
      const TextFormKeys keys = lookAtKeys(doc);
      EXPECT_EQ(keys.tooDeep.has_value(), tooDeep);
      EXPECT_TRUE(keys.beginsAsToml);
      ++read;
      deep += tooDeep ? 1 : 0;
    } catch (const toml::parse_error&) {
    }
  }
  // The documents are of both kinds, mostly ones toml++ reads.
  EXPECT_GT(read, 2000);
  EXPECT_GT(deep, 500);
  EXPECT_LT(deep, read - 500);
}

// Forty thousand levels, as a dotted key and as a table header, in a file and on standard
// input: refused at the third part, status 1, where toml++ alone ran out of stack.
TEST(TextFormKeys, AKeyOfFortyThousandLevelsIsRefusedBeforeTheLibraryReadsIt) {
  std::string dotted = "a";
  for (int i = 0; i < 40000; ++i) dotted += ".a";
  std::string header = "[F1";
  for (int i = 0; i < 40000; ++i) header += ".a";
  header += "]\nalone = \"x\"\n";
  struct Case {
    std::string bytes;
    std::string where;
  } cases[] = {
      {dotted + " = 1\n", "1:5"},
      {"program = \"x\"\n" + dotted + " = 1\n", "2:5"},
      {header, "1:7"},
  };
  ks::test::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    dir.write("deep.toml", c.bytes);
    const ks::test::ToolRun file = ks::test::runKeystripPrint({"-f", "tpl", "deep.toml"}, dir.path());
    EXPECT_EQ(file.status, 1);
    EXPECT_EQ(file.err, "keystrip-print: deep.toml:" + c.where +
                            ": keys go two levels deep at most (F1.alone, or alone under [F1])\n");
    const ks::test::ToolRun piped = ks::test::runKeystripPrint({"-f", "tpl", "-"}, dir.path(), c.bytes);
    EXPECT_EQ(piped.status, 1);
    EXPECT_EQ(piped.err, "keystrip-print: standard input:" + c.where +
                             ": keys go two levels deep at most (F1.alone, or alone under [F1])\n");
    EXPECT_EQ(piped.out, "");
  }
}

}  // namespace
}  // namespace ks::tool
