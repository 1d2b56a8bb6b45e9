// The player's data directory: where it lies, what is copied and what is linked, and that
// a second start or a newer installed data set never touches the player's files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/message_box.h"
#include "core/errors.h"
#include "shell/user_data.h"
#include "temp_dir.h"

namespace fs = std::filesystem;

TEST(UserData, RootFollowsXdgDataHomeThenHome) {
  const struct {
    const char* xdg;
    const char* home;
    const char* root;
  } cases[] = {
      {"/x/share", "/home/ann", "/x/share/vontel"},
      {nullptr, "/home/ann", "/home/ann/.local/share/vontel"},
      {"", "/home/ann", "/home/ann/.local/share/vontel"},
      {"relative/share", "/home/ann", "/home/ann/.local/share/vontel"},  // not absolute: ignored
      {"/x/share", nullptr, "/x/share/vontel"},
      {nullptr, nullptr, ""},
      {nullptr, "", ""},
      {"rel", "rel-home", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(UserDataRoot(c.xdg, c.home), c.root)
        << (c.xdg ? c.xdg : "(unset)") << " / " << (c.home ? c.home : "(unset)");
  EXPECT_EQ(InstalledDataDirectory("/opt/game/bin"), "/opt/game/bin/../share/vontel/data");
  EXPECT_EQ(InstalledDataDirectory(""), "");
}

TEST(UserData, PlayerFilesAreConfigurationLevelFilesAndGrids) {
  const struct {
    const char* name;
    bool player;
  } cases[] = {
      {"vontel.cfg", true},   {"level1.dcc", true},  {"level12.dcc", true},
      {"intro.dcc", true},    {"level1.raw", true},  {"level1add.raw", true},
      {"models.cfg", false},  {"boat.rib", false},   {"menue3.jpg", false},
      {"click.wav", false},   {"lomira.xm", false},  {"title.vqf", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsPlayerFile(c.name), c.player) << c.name;
}

// An installed data set in a temporary prefix, and a player's directory beside it.
struct SeedFixture : ::testing::Test {
  TempDir temp;
  fs::path installed = fs::path(temp.path) / "prefix/share/vontel/data";
  fs::path mine = fs::path(temp.path) / "home/.local/share/vontel/data";

  void SetUp() override {
    fs::create_directories(installed);
    WriteBytes(installed / "vontel.cfg", "1\r\n2\r\n100\r\n200\r\n150\r\n1\r\n");
    WriteBytes(installed / "level1.dcc", "level one, no best times");
    WriteBytes(installed / "level1.raw", std::string(320 * 320, '\x40'));
    WriteBytes(installed / "level1add.raw", std::string(320 * 320, '\0'));
    WriteBytes(installed / "models.cfg", "model list");
    WriteBytes(installed / "menue3.jpg", "picture");
    WriteBytes(installed / "click.wav", "sound");
  }

  std::map<std::string, std::string> InstalledBytes() {
    std::map<std::string, std::string> all;
    for (const auto& e : fs::directory_iterator(installed))
      all[e.path().filename().string()] = ReadBytes(e.path());
    return all;
  }
};

TEST_F(SeedFixture, FirstStartCopiesPlayerFilesAndLinksTheRest) {
  auto before = InstalledBytes();
  SeedUserData(installed.string(), mine.string());
  for (const char* name : {"vontel.cfg", "level1.dcc", "level1.raw", "level1add.raw"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(mine / name)));
    EXPECT_EQ(ReadBytes(mine / name), before[name]);
  }
  for (const char* name : {"models.cfg", "menue3.jpg", "click.wav"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(fs::is_symlink(fs::symlink_status(mine / name)));
    EXPECT_TRUE(fs::equivalent(mine / name, installed / name));
  }
  // Nothing else lies in the player's directory (no half-made copies or links).
  EXPECT_EQ(std::distance(fs::directory_iterator(mine), fs::directory_iterator()), 7);
  EXPECT_EQ(InstalledBytes(), before);
}

TEST_F(SeedFixture, LaterStartsAndNewerDataKeepThePlayersFiles) {
  SeedUserData(installed.string(), mine.string());
  // The player plays: a best time and a changed setting.
  WriteBytes(mine / "level1.dcc", "level one, best time Ann 0:51");
  WriteBytes(mine / "vontel.cfg", "1\r\n3\r\n50\r\n90\r\n10\r\n0\r\n");
  // A newer installed data set: level 1 changed, level 2 and a new picture added.
  WriteBytes(installed / "level1.dcc", "level one, revised");
  WriteBytes(installed / "level2.dcc", "level two");
  WriteBytes(installed / "level2.raw", std::string(320 * 320, '\x41'));
  WriteBytes(installed / "level2add.raw", std::string(320 * 320, '\x01'));
  WriteBytes(installed / "fame.jpg", "new picture");
  auto before = InstalledBytes();

  SeedUserData(installed.string(), mine.string());
  EXPECT_EQ(ReadBytes(mine / "level1.dcc"), "level one, best time Ann 0:51");
  EXPECT_EQ(ReadBytes(mine / "vontel.cfg"), "1\r\n3\r\n50\r\n90\r\n10\r\n0\r\n");
  EXPECT_EQ(ReadBytes(mine / "level2.dcc"), "level two");
  EXPECT_EQ(ReadBytes(mine / "level2.raw"), before["level2.raw"]);
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(mine / "fame.jpg")));
  EXPECT_EQ(ReadBytes(mine / "fame.jpg"), "new picture");
  EXPECT_EQ(InstalledBytes(), before);
}

TEST_F(SeedFixture, StaleLinksAreMendedAndThePlayersOwnFilesLeftAlone) {
  SeedUserData(installed.string(), mine.string());
  // A link left from an install elsewhere, a link where a copy belongs, and a picture the
  // player put there.
  fs::remove(mine / "click.wav");
  fs::create_symlink("/nonexistent/click.wav", mine / "click.wav");
  fs::remove(mine / "level1.raw");
  fs::create_symlink(installed / "level1.raw", mine / "level1.raw");
  fs::remove(mine / "menue3.jpg");
  WriteBytes(mine / "menue3.jpg", "my own picture");

  SeedUserData(installed.string(), mine.string());
  EXPECT_EQ(fs::read_symlink(mine / "click.wav"), fs::canonical(installed) / "click.wav");
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(mine / "level1.raw")));
  EXPECT_EQ(ReadBytes(mine / "level1.raw"), ReadBytes(installed / "level1.raw"));
  EXPECT_EQ(ReadBytes(mine / "menue3.jpg"), "my own picture");
}

TEST_F(SeedFixture, MissingOrUnusablePlacesAreNamed) {
  try {
    SeedUserData((fs::path(temp.path) / "nowhere").string(), mine.string());
    FAIL() << "no error for a missing installed data set";
  } catch (const FileError& e) {
    EXPECT_NE(std::string(e.what()).find("nowhere"), std::string::npos) << e.what();
  }
  // The player's place is blocked by a plain file.
  fs::create_directories(mine.parent_path());
  WriteBytes(mine, "not a directory");
  try {
    SeedUserData(installed.string(), mine.string());
    FAIL() << "no error for a player's directory that cannot be made";
  } catch (const FileError& e) {
    EXPECT_NE(std::string(e.what()).find(mine.string()), std::string::npos) << e.what();
  }
}

// Choosing the directory at start-up: ./data wins; otherwise the player's directory is
// made from the installed data and becomes the working directory's data; with neither,
// the player is told and nothing is made.
struct EnterFixture : SeedFixture {
  fs::path home = fs::path(temp.path) / "home";
  fs::path run = fs::path(temp.path) / "run";
  std::vector<std::string> boxes;
  void SetUp() override {
    SeedFixture::SetUp();
    fs::remove_all(fs::path(temp.path) / "data");  // TempDir's own data/ is not wanted here
    fs::create_directories(home);
    fs::create_directories(run);
    fs::current_path(run);
    setenv("HOME", home.c_str(), 1);
    unsetenv("XDG_DATA_HOME");
    MessageBoxHook = [&](const std::string& text, const std::string&, MsgButtons) {
      boxes.push_back(text);
      return MsgResult::Ok;
    };
  }
  void TearDown() override { MessageBoxHook = nullptr; }
};

TEST_F(EnterFixture, DataHereIsUsedAsItIs) {
  fs::create_directories(run / "data");
  EXPECT_TRUE(EnterDataDirectory(installed.string()));
  EXPECT_EQ(fs::current_path(), fs::canonical(run));
  EXPECT_FALSE(fs::exists(home / ".local"));
  EXPECT_TRUE(boxes.empty());
}

TEST_F(EnterFixture, InstalledDataMakesThePlayersDirectoryAndGoesThere) {
  EXPECT_TRUE(EnterDataDirectory(installed.string()));
  EXPECT_EQ(fs::current_path(), fs::canonical(mine.parent_path()));
  EXPECT_EQ(ReadBytes("data/level1.dcc"), "level one, no best times");
  EXPECT_TRUE(boxes.empty());

  // XDG_DATA_HOME, where set, is the place instead.
  fs::current_path(run);
  setenv("XDG_DATA_HOME", (fs::path(temp.path) / "xdg").c_str(), 1);
  EXPECT_TRUE(EnterDataDirectory(installed.string()));
  EXPECT_EQ(fs::current_path(), fs::canonical(fs::path(temp.path) / "xdg/vontel"));
  EXPECT_TRUE(fs::exists("data/vontel.cfg"));
}

TEST_F(EnterFixture, WithoutInstalledDataThePlayersOwnDirectoryStillPlays) {
  ASSERT_TRUE(EnterDataDirectory(installed.string()));  // made once
  fs::current_path(run);
  fs::remove_all(installed);  // the installation went away
  EXPECT_TRUE(EnterDataDirectory(installed.string()));
  EXPECT_EQ(fs::current_path(), fs::canonical(mine.parent_path()));
}

TEST_F(EnterFixture, NoDataAnywhereIsToldAndNothingIsMade) {
  fs::path missing = fs::path(temp.path) / "nowhere/share/vontel/data";
  EXPECT_FALSE(EnterDataDirectory(missing.string()));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find(missing.string()), std::string::npos) << boxes[0];
  EXPECT_EQ(fs::current_path(), fs::canonical(run));
  EXPECT_FALSE(fs::exists(mine));

  // No HOME and no XDG_DATA_HOME: no place for the player's files.
  boxes.clear();
  unsetenv("HOME");
  EXPECT_FALSE(EnterDataDirectory(installed.string()));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("HOME"), std::string::npos) << boxes[0];
  EXPECT_EQ(fs::current_path(), fs::canonical(run));
}
