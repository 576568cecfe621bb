// Settings files and template data files that are empty, cut short, binary, enormous, full
// of quotes or of byte 26, or hold odd numbers; file names with blanks, of directories,
// and keys that are no drive letter. Each gives a clear outcome and loses nothing.
#include <fcntl.h>
#include <math.h>
#include <unistd.h>

#include <functional>
#include <optional>

#include "core/printer_codes.h"
#include "core/record.h"
#include "core/template_file.h"
#include "support/fixture.h"
#include "support/template_files.h"
#include "ui/data_screen.h"
#include "ui/kit.h"

namespace ks::test {
namespace {

constexpr std::size_t k100MB = 100u << 20;

// A file of `size` bytes that begins with `head`; the rest is a hole (zeros), so it costs
// no disk space.
void sparseFile(const TempDir& dir, const std::string& name, const std::string& head, std::size_t size) {
  dir.write(name, head);
  const std::string path = (dir.path() / name).string();
  ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(size)), 0);
}

std::string repeated(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

std::string binaryBytes() {
  std::string out;
  for (int i = 0; i < 4096; ++i) out += static_cast<char>(128 + i % 128);
  return out;
}

class HostileSettings : public ProgramTest {};

// Start-up with a hostile SETUP.PRT or SETUP.MON: the start-up message naming the file and
// status 1, or the menu with the values as read. A table that loads saves to a file that
// loads back into the same table.
TEST_F(HostileSettings, StartUpEndsWithTheMessageOrReachesTheMenu) {
  const std::string prt = shippedFile("SETUP.PRT");
  const std::optional<PrinterCodes> read = parsePrinterCodes(prt);
  ASSERT_TRUE(read);
  const PrinterCodes shipped = *read;
  struct Case {
    const char* name;
    std::function<void(const TempDir&)> files;
    const char* failing;                        // the file the message names, or nullptr
    std::function<void(const Session&)> check;  // for a start that reaches the menu
  };
  auto both = [](std::string p, std::string m) {
    return [=](const TempDir& d) {
      d.write("SETUP.PRT", p);
      d.write("SETUP.MON", m);
    };
  };
  const Case cases[] = {
      {"empty SETUP.PRT", both("", "2\r\n"), "SETUP.PRT", nullptr},
      {"binary SETUP.PRT", both(binaryBytes(), "2\r\n"), "SETUP.PRT", nullptr},
      {"SETUP.PRT of 100 MB of zeros",
       [](const TempDir& d) {
         sparseFile(d, "SETUP.PRT", "", k100MB);
         d.write("SETUP.MON", "2\r\n");
       },
       "SETUP.PRT", nullptr},
      {"SETUP.PRT followed by 100 MB of zeros",
       [&](const TempDir& d) {
         sparseFile(d, "SETUP.PRT", prt, k100MB);
         d.write("SETUP.MON", "2\r\n");
       },
       nullptr, [&](const Session& s) { EXPECT_EQ(s.codes, shipped); }},
      {"SETUP.PRT full of quotes", both(std::string(1000, '"'), "2\r\n"), "SETUP.PRT", nullptr},
      {"SETUP.PRT of empty items", both(repeated("\"\"\r\n", 13), "2\r\n"), nullptr,
       [](const Session& s) {
         EXPECT_EQ(s.codes.lineSpacing, 0);
         for (const PitchEntry& e : {s.codes.entry[1], s.codes.entry[2], s.codes.entry[3]})
           EXPECT_EQ(e, (PitchEntry{"", "", "", 0}));
       }},
      {"SETUP.PRT full of byte 26", both(std::string(1000, '\x1A'), "2\r\n"), "SETUP.PRT", nullptr},
      {"SETUP.PRT with odd numbers",
       both("1E40\r\n\"a\"\r\n\"b\"\r\n\"c\"\r\n-0\r\n\"\"\r\n\"\"\r\n\"\"\r\nNaN\r\n\"\"\r\n\"\"\r\n\"\"\r\n-1E-3\r\n",
            "2\r\n"),
       nullptr,
       [](const Session& s) {
         EXPECT_EQ(s.codes.lineSpacing, INFINITY);  // beyond single precision
         EXPECT_EQ(s.codes.entry[1], (PitchEntry{"a", "b", "c", 0}));
         EXPECT_EQ(s.codes.entry[2].mode, 0);  // NaN is no number: 0
         EXPECT_EQ(s.codes.entry[3].mode, toSingle(-1e-3));
       }},
      {"a directory named SETUP.PRT",
       [](const TempDir& d) {
         std::filesystem::create_directory(d.path() / "SETUP.PRT");
         d.write("SETUP.MON", "2\r\n");
       },
       "SETUP.PRT", nullptr},
      {"empty SETUP.MON", both(prt, ""), "SETUP.MON", nullptr},
      {"SETUP.MON full of byte 26", both(prt, std::string(100, '\x1A')), "SETUP.MON", nullptr},
      {"SETUP.MON of 100 MB of zeros",
       [&](const TempDir& d) {
         d.write("SETUP.PRT", prt);
         sparseFile(d, "SETUP.MON", "", k100MB);
       },
       nullptr, [](const Session& s) { EXPECT_FALSE(ansiGraphics(s.ui)); }},
      {"SETUP.MON of 2 and 100 MB of zeros",
       [&](const TempDir& d) {
         d.write("SETUP.PRT", prt);
         sparseFile(d, "SETUP.MON", "2\r\n", k100MB);
       },
       nullptr, [](const Session& s) { EXPECT_TRUE(ansiGraphics(s.ui)); }},
      {"SETUP.MON of a quoted 2", both(prt, "\"2\"\r\n"), nullptr,
       [](const Session& s) { EXPECT_TRUE(ansiGraphics(s.ui)); }},
      {"binary SETUP.MON", both(prt, binaryBytes()), nullptr,
       [](const Session& s) { EXPECT_FALSE(ansiGraphics(s.ui)); }},
      {"SETUP.MON of -0", both(prt, "-0\r\n"), nullptr, [](const Session& s) { EXPECT_FALSE(ansiGraphics(s.ui)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(dir.path() / "SETUP.PRT");
    std::filesystem::remove_all(dir.path() / "SETUP.MON");
    c.files(dir);
    ended.reset();
    con.type("x");
    const Outcome o = runWholeProgram();
    if (c.failing) {
      ASSERT_EQ(o, Outcome::Ended);
      EXPECT_EQ(ended->status, 1);
      EXPECT_EQ(row(1), row80(std::string("The file ") + c.failing + " cannot be found in the current directory."));
      continue;
    }
    ASSERT_EQ(o, Outcome::ScriptEnded);  // waiting at the menu
    EXPECT_EQ(text(24, 25, 7), "PICK A ");
    c.check(st);
    // Nothing is lost: what was loaded saves to a file that loads back the same.
    const std::optional<PrinterCodes> back = parsePrinterCodes(formatPrinterCodes(st.codes));
    ASSERT_TRUE(back);
    const PrinterCodes& again = *back;
    EXPECT_EQ(formatPrinterCodes(again), formatPrinterCodes(st.codes));
    EXPECT_EQ(again.entry, st.codes.entry);
  }
}

class HostileTemplateFiles : public ProgramTest {
 protected:
  // Retrieves NAME through the menu's command; N at the drive error dialogue if one is
  // expected.
  Outcome retrieve(const std::string& name, bool refused) {
    con.type("y").type("a").press(kEnter).type(name).press(kEnter);
    if (refused) con.type("n");
    const Outcome o = run(command('R'));
    EXPECT_EQ(con.pending(), 0u);
    return o;
  }
  TemplateData before() {
    TemplateData t;
    templateReset(t);
    t.programName = "Before";
    t.legend[7] = "Seven";
    return t;
  }
};

// A template data file is taken whole or not at all: refused, the drive error dialogue
// lets the user name another file and the template in memory is as it was.
TEST_F(HostileTemplateFiles, TakenWholeOrRefusedWithTheTemplateKept) {
  TemplateData good;
  templateReset(good);
  good.programName = "Good";
  good.legend[1] = "Help";
  const std::string goodBytes = formatTemplateFile(good);
  auto withLine1 = [&](const std::string& line1) { return line1 + goodBytes.substr(goodBytes.find("\r\n")); };
  struct Case {
    const char* name;
    std::function<void(const TempDir&)> file;
    std::optional<TemplateData> taken;  // nothing: refused
  };
  auto bytes = [](std::string b) { return [=](const TempDir& d) { d.write("T.TPL", b); }; };
  TemplateData code0 = good;
  TemplateData code7 = good;
  code7.printSizeCode = 7;
  TemplateData max10 = good;
  max10.oddMax = 10;
  const Case cases[] = {
      {"100 MB of zeros", [](const TempDir& d) { sparseFile(d, "T.TPL", "", k100MB); }, std::nullopt},
      {"a good file followed by 100 MB of zeros", [&](const TempDir& d) { sparseFile(d, "T.TPL", goodBytes, k100MB); },
       good},
      {"a 100 MB legend", [](const TempDir& d) { sparseFile(d, "T.TPL", "\"N\",0,7,11\r\n\"", k100MB); }, std::nullopt},
      {"full of quotes", bytes(std::string(2000, '"')), std::nullopt},
      {"full of byte 26", bytes(std::string(2000, '\x1A')), std::nullopt},
      {"binary", bytes(binaryBytes()), std::nullopt},
      {"print size code 1E40", bytes(withLine1("\"Good\",1E40,7,11")), std::nullopt},
      {"print size code -0", bytes(withLine1("\"Good\",-0,7,11")), code0},
      {"print size code 7", bytes(withLine1("\"Good\",7,7,11")), code7},
      {"a maximum of NaN", bytes(withLine1("\"Good\",0,NaN,11")), std::nullopt},
      {"a maximum of inf", bytes(withLine1("\"Good\",0,7,inf")), std::nullopt},
      {"a maximum of 1E1", bytes(withLine1("\"Good\",0,7,1E1")), max10},
      {"a maximum of 1E40", bytes(withLine1("\"Good\",0,7,1E40")), std::nullopt},
      {"a file named as a directory", [](const TempDir& d) { std::filesystem::create_directory(d.path() / "T.TPL"); },
       std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(dir.path() / "T.TPL");
    c.file(dir);
    ready();
    st.tpl = before();
    drawDataScreen(st.ui, st.tpl);
    const Outcome o = retrieve("T.TPL", !c.taken);
    if (c.taken) {
      EXPECT_EQ(o, Outcome::Returned);
      EXPECT_EQ(st.tpl, *c.taken);
    } else {
      EXPECT_EQ(o, Outcome::Abandoned);  // the drive error dialogue, answered N
      EXPECT_EQ(st.tpl, before());
      EXPECT_EQ(text(6, 10, 5), "     ");
      EXPECT_EQ(text(12, 10, 5), "Seven");
    }
    for (const auto& r : rows(17, 25)) EXPECT_EQ(r, std::string(80, ' '));
  }
}

class HostileFileNames : public ProgramTest {};

// Names through the file name prompt into the host's files: blanks are part of a name,
// a directory is no file, a key that is no letter is no drive; letters beyond ASCII cannot
// be typed into a name. A name that works stores and retrieves the same template.
TEST_F(HostileFileNames, StoredWhereNamedOrTheDriveErrorDialogue) {
  std::filesystem::create_directory(dir.path() / "ADIR");
  std::filesystem::create_directory(dir.path() / "MY DIR");
  struct Case {
    const char* name;
    Key drive;
    std::string path;
    std::vector<Key> fileName;  // the keys typed at FILE NAME:
    std::string stored;         // the host file, relative to the start directory; empty: refused
  };
  auto keys = [](const std::string& s) {
    std::vector<Key> out;
    for (char c : s) out.push_back(Key::ch(static_cast<std::uint8_t>(c)));
    return out;
  };
  auto with = [](std::vector<Key> a, std::vector<Key> b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const Case cases[] = {
      {"blanks inside", Key::ch('a'), "", keys("MY KEYS.TPL"), "MY KEYS.TPL"},
      {"blanks at both ends", Key::ch('a'), "", keys(" EDGE.TPL "), " EDGE.TPL "},
      {"a path with a blank", Key::ch('Z'), "MY DIR", keys("K.TPL"), "MY DIR/K.TPL"},
      {"letters beyond ASCII are not taken", Key::ch('a'), "",
       with(keys("K"), {Key::ch(142), Key::ch(130), Key::ch(225)}), "K"},
      {"a directory", Key::ch('a'), "", keys("ADIR"), ""},
      {"the directory itself", Key::ch('a'), "", keys("."), ""},
      {"the directory above", Key::ch('a'), "\\ADIR", keys(".."), ""},
      {"a drive key beyond ASCII", Key::ch(130), "", keys("K.TPL"), ""},
      {"a digit as drive", Key::ch('1'), "", keys("K.TPL"), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ready();
    TemplateData t;
    templateReset(t);
    t.programName = c.name;
    st.tpl = t;
    con.type("y").press(c.drive).type(c.path).press(kEnter);
    for (Key k : c.fileName) con.press(k);
    con.press(kEnter).type("n");  // N at CLEAR MEMORY, or at the drive error dialogue
    const Outcome o = run(command('T'));
    EXPECT_EQ(con.pending(), 0u);
    if (c.stored.empty()) {
      EXPECT_EQ(o, Outcome::Abandoned);
      EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "ADIR"));
      continue;
    }
    ASSERT_EQ(o, Outcome::Returned);
    ASSERT_TRUE(dir.exists(c.stored));
    EXPECT_EQ(dir.read(c.stored), fileOf("\"" + std::string(c.name) + "\",0,7,11", emptyLegendLines()));
    // And back.
    st.tpl = TemplateData{};
    con.type("y").press(c.drive).type(c.path).press(kEnter);
    for (Key k : c.fileName) con.press(k);
    con.press(kEnter);
    ASSERT_EQ(run(command('R')), Outcome::Returned);
    EXPECT_EQ(st.tpl, t);
    std::filesystem::remove(dir.path() / c.stored);
  }
}

}  // namespace
}  // namespace ks::test
