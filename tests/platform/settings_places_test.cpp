/*
 * Checks where the settings files SETUP.PRT and SETUP.MON are read from and where a save goes. The
 * fixture builds an installed program, a home and a working folder in a scratch folder, and host()
 * makes a HostFiles from the places that settingsPlaces works out for them. A test first lays out
 * files and variables, then calls host(), reads and saves, and compares what each place holds.
 * Reading tries the working folder, then the configuration, then the shipped data; a shipped copy
 * is saved elsewhere and stays as it was.
 */
#include "platform/settings_places.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "platform/files.h"
#include "platform/flow.h"
#include "support/fixture.h"

namespace ks::test {
namespace {

namespace fs = std::filesystem;

// An installed program under prefix/ (prefix/bin, prefix/share/keystrip), a home with its
// configuration folder and a working folder.
class SettingsTree : public ::testing::Test {
 protected:
  // The configuration folder is left out on purpose, since a save has to be able to make it.
  SettingsTree() {
    fs::create_directories(work());
    fs::create_directories(bin());
    fs::create_directories(data());
  }
  fs::path work() const { return root.path() / "work"; }
  fs::path bin() const { return root.path() / "prefix" / "bin"; }
  fs::path data() const { return root.path() / "prefix" / "share" / "keystrip"; }
  fs::path config() const { return root.path() / "home" / ".config" / "keystrip"; }
  std::function<const char*(const char*)> environment() { return environmentOf(env); }
  // The places are worked out at this call, so a test must change env and create its folders
  // before it.
  HostFiles host() {
    return HostFiles(work().string(), environment(), posix::kPrintTimeLimit,
                     {"", settingsPlaces(bin().string(), environment())});
  }
  static std::string contents(const fs::path& p) {
    // A text of its own tells a file that is absent from one that is empty.
    if (!fs::exists(p)) return "(missing)";
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  static void put(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    // The stream is a temporary, closed at the end of the statement, so the bytes are in the file
    // before the next step reads it.
    std::ofstream(p, std::ios::binary) << bytes;
  }

  TempDir root;
  // Uses root, so it has to be declared after it.
  std::map<std::string, std::string> env{{"HOME", (root.path() / "home").string()}};
};

// The place names double as file contents, so the bytes read tell which place they came from.
struct PlaceCase {
  bool inWork, inConfig, inData;
  const char* readFrom;  // "work", "config", "data", or "" for none (file not found)
  const char* savedTo;   // the place whose file holds the save
};

// Each file alone in each combination of places.
constexpr PlaceCase kPlaces[] = {
    {true, true, true, "work", "work"},      {true, true, false, "work", "work"},
    {true, false, true, "work", "work"},     {true, false, false, "work", "work"},
    {false, true, true, "config", "config"}, {false, true, false, "config", "config"},
    {false, false, true, "data", "config"},  {false, false, false, "", ""},
};

TEST_F(SettingsTree, ReadFromTheFirstPlaceThatHasItSavedWhereItCameFromNeverIntoTheDataFolder) {
  for (const char* name : {"SETUP.PRT", "SETUP.MON"}) {
    for (const PlaceCase& c : kPlaces) {
      SCOPED_TRACE(std::string(name) + " in work " + std::to_string(c.inWork) + " config " +
                   std::to_string(c.inConfig) + " data " + std::to_string(c.inData));
      // The home goes away entirely, so that a copy saved for the row before cannot be found in
      // this one. The work and data folders are emptied but made again.
      fs::remove_all(root.path() / "home");
      for (const fs::path& d : {work(), data()}) {
        fs::remove_all(d);
        fs::create_directories(d);
      }
      const std::map<std::string, fs::path> places{
          {"work", work() / name}, {"config", config() / name}, {"data", data() / name}};
      if (c.inWork) put(places.at("work"), "work");
      if (c.inConfig) put(places.at("config"), "config");
      if (c.inData) put(places.at("data"), "data");
      HostFiles files = host();
      if (!*c.readFrom) {
        try {
          files.readSetting(name, 100);
          ADD_FAILURE() << "read a file that is nowhere";
        } catch (const DeviceError& e) {
          EXPECT_EQ(e.number, err::FileNotFound);
          EXPECT_EQ(e.device, name);
        }
        continue;
      }
      EXPECT_EQ(files.readSetting(name, 100), c.readFrom);
      files.replaceSetting(name, "saved");
      // With only a shipped copy, the first save creates the configuration's file and the second
      // must replace that same one.
      files.replaceSetting(name, "saved again");
      for (const auto& [place, path] : places) {
        // What a place held before the saves. For a file in data alone, config ends as "saved
        // again", data still holds "data" and work stays "(missing)".
        const std::string before = place == "work"     ? (c.inWork ? "work" : "(missing)")
                                   : place == "config" ? (c.inConfig ? "config" : "(missing)")
                                                       : (c.inData ? "data" : "(missing)");
        EXPECT_EQ(contents(path), place == c.savedTo ? "saved again" : before) << place;
      }
    }
  }
}

TEST_F(SettingsTree, TheConfigurationFolderIsMadeForASaveOfAShippedCopy) {
  put(data() / "SETUP.MON", "1\r\n");
  // An absolute XDG_CONFIG_HOME takes the place of the .config folder in HOME, which must then not
  // be made.
  env["XDG_CONFIG_HOME"] = (root.path() / "xdg").string();
  HostFiles files = host();
  EXPECT_EQ(files.readSetting("SETUP.MON", 100), "1\r\n");
  files.replaceSetting("SETUP.MON", "2\r\n");
  EXPECT_EQ(contents(root.path() / "xdg" / "keystrip" / "SETUP.MON"), "2\r\n");
  EXPECT_EQ(contents(data() / "SETUP.MON"), "1\r\n");
  EXPECT_FALSE(fs::exists(config()));
  struct stat st {};
  ASSERT_EQ(::stat((root.path() / "xdg").c_str(), &st), 0);
  // The mask drops the file type bits. Both levels are missing before the save, and both are made
  // for the owner alone.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  ASSERT_EQ(::stat((root.path() / "xdg" / "keystrip").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(SettingsTree, AFileThatIsThereButCannotBeReadIsNotPassedOver) {
  // A directory where the configuration's SETUP.PRT should be: its failure, not the
  // shipped copy.
  fs::create_directories(config() / "SETUP.PRT");
  put(data() / "SETUP.PRT", "data");
  HostFiles files = host();
  try {
    files.readSetting("SETUP.PRT", 100);
    ADD_FAILURE() << "a directory read as settings";
  } catch (const DeviceError& e) {
    // The search moves on only when a name is absent. Going on here would hide the user's broken
    // file behind the shipped one.
    EXPECT_EQ(e.number, err::PathFileAccess);
  }
}

TEST_F(SettingsTree, ThePlacesOfAProgram) {
  struct Case {
    const char* name;
    bool installed;  // a data folder beside the binary
    const char* xdg;
    const char* home;
    std::string config;  // expected, below the scratch root; "" none
  };
  // The configuration folder depends on the data folder: without share/keystrip beside the
  // program's folder both places are empty, whatever the variables say. A relative XDG_CONFIG_HOME
  // counts as not set.
  const Case cases[] = {
      {"xdgWins", true, "/XDG", "/HOME", "/XDG/keystrip"},
      {"homeWhenNoXdg", true, nullptr, "/HOME", "/HOME/.config/keystrip"},
      {"aRelativeXdgIsIgnored", true, "rel", "/HOME", "/HOME/.config/keystrip"},
      {"noHomeNoConfiguration", true, nullptr, nullptr, ""},
      {"aBuildFolderHasNoPlaces", false, "/XDG", "/HOME", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The fixture sets HOME, which would spoil the row that has none.
    env.clear();
    if (c.xdg) env["XDG_CONFIG_HOME"] = c.xdg;
    if (c.home) env["HOME"] = c.home;
    const fs::path programDir = c.installed ? bin() : root.path() / "build";
    fs::create_directories(programDir);
    SettingsPlaces p = settingsPlaces(programDir.string(), environment());
    EXPECT_EQ(p.configDir, c.config);
    // The path is compared as text, with its ".." still in it.
    EXPECT_EQ(p.dataDir, c.installed ? (bin() / ".." / "share" / "keystrip").string() : "");
  }
  EXPECT_EQ(settingsPlaces("", environment()).dataDir, "");
}

TEST_F(SettingsTree, WithoutAConfigurationFolderAShippedCopyIsSavedIntoTheWorkingFolder) {
  // With neither HOME nor XDG_CONFIG_HOME there is no configuration folder, so the working folder
  // is the one place left for the save.
  env.clear();
  put(data() / "SETUP.PRT", "data");
  HostFiles files = host();
  EXPECT_EQ(files.readSetting("SETUP.PRT", 100), "data");
  files.replaceSetting("SETUP.PRT", "saved");
  EXPECT_EQ(contents(work() / "SETUP.PRT"), "saved");
  EXPECT_EQ(contents(data() / "SETUP.PRT"), "data");
}

}  // namespace
}  // namespace ks::test
