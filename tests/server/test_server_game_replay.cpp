// The game's upload with its best replay, against the real server started on the test's
// own course: the replay's answer as the link dialog shows it, and the server's reason for
// a refused request beside the dialog's texts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/message_box.h"
#include "race/best_replay.h"
#include "race/level_file.h"
#include "race/replay_file.h"
#include "race_test_support.h"
#include "screens/level_map.h"
#include "screens/link_dialog.h"
#include "screens/upload.h"
#include "dialog_lines.h"
#include "server_test_support.h"

namespace {

std::string LogPath() {
  return TestOutputDir() + "/server_game_replay_" + std::to_string(getpid()) + ".log";
}


class GameReplayUpload : public ::testing::Test {
 protected:
  void SetUp() override {
    // The course the kept run was recorded on (62 s); its level uploads as "Test".
    WriteWindingLevel("level1");
    Replay run;
    ReplayReadError error;
    ASSERT_TRUE(ReadReplay(ReadBytes(std::string(VONTEL_TEST_FIXTURES) + "/replays/winding.rpl"),
                           run, error))
        << error.Message;
    kept = run;

    Form8 = new TForm8();
    NMHTTP1.OnIdle = [] {};
    NMHTTP1.TimeoutMilliseconds = 20000;
    MessageBoxHook = [this](const std::string& text, const std::string&, MsgButtons) {
      boxes.push_back(text);
      return MsgResult::Ok;
    };
    LevelInfoComplete = true;
    CurrentLevelFile = "level1.dcc";
    LevelName = "Test level1";
    BestName = "Anna Maria";
  }
  void TearDown() override {
    MessageBoxHook = nullptr;
    delete Form8;
    Form8 = nullptr;
  }
  // The level's list and replay as the game saves them after a first place, and the map's
  // view of that list.
  void SaveBest(const Replay& replay) {
    SaveBestTimesAndReplay("data/level1.dcc", {{replay.StoredSeconds, "Anna Maria"}}, replay);
    BestTimeText = std::to_string(replay.StoredSeconds);
  }
  std::unique_ptr<ServerProcess> Start(std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {"--db", "sqlite:" + Dir.path + "/results.db", "--levels",
                                     Dir.path + "/data"};
    args.insert(args.end(), extra.begin(), extra.end());
    auto server = std::make_unique<ServerProcess>(args, LogPath());
    ResultsHost = server->Address();
    return server;
  }

  TempDir Dir;
  Replay kept;
  std::vector<std::string> boxes;
};

}  // namespace

TEST_F(GameReplayUpload, RecordedRunIsVerifiedAndRanked) {
  auto server = Start();
  ASSERT_EQ(Get(server->Port(), "/vontel2/import.php3?mirvak+Test+Bob+40").Status, 200);
  SaveBest(kept);
  UploadResult();
  std::vector<std::string> lines = DialogLines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], "Return: Anna 1:02 stored, rank 2 of 2 on Test.");
  EXPECT_EQ(lines.back(), "Replay: verified, rank 2");
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(Form8->Button1->Caption, "OK");
  // The server keeps the replay it verified, byte for byte as the game wrote it.
  HttpAnswer file = Get(server->Port(), "/vontel2/replay?level=Test&name=Anna");
  EXPECT_EQ(file.Status, 200);
  EXPECT_EQ(file.Body, WriteReplay(kept));
}

// A list and replay edited to claim a faster run: the result goes in, the replay is refused
// with the server's reason.
TEST_F(GameReplayUpload, ForgedTimeIsRefusedWithTheServersReason) {
  auto server = Start();
  Replay forged = kept;
  forged.RaceTicks = 700;
  forged.StoredSeconds = StoredSecondsForTicks(700);
  ASSERT_NE(forged.StoredSeconds, kept.StoredSeconds);
  SaveBest(forged);
  UploadResult();
  std::string last = DialogLines().back();
  EXPECT_EQ(last.rfind("Replay: ", 0), 0u) << last;
  EXPECT_EQ(last.find("verified"), std::string::npos) << last;
  EXPECT_EQ(last.rfind("Replay: time differs", 0), 0u) << last;
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(Get(server->Port(), "/vontel2/replay?level=Test&name=Anna").Status, 404);
}

// No replay, or one that is not the run of the time sent: only the result goes, and the
// dialog ends with the server's answer to it.
TEST_F(GameReplayUpload, WithoutAMatchingReplayOnlyTheResultIsSent) {
  auto server = Start();
  for (bool withReplay : {false, true}) {
    SCOPED_TRACE(withReplay ? "replay of another time" : "no replay");
    if (withReplay) {
      SaveBest(kept);
      WriteBestTimes("data/level1.dcc", {{kept.StoredSeconds + 1, "Anna Maria"}});
      BestTimeText = std::to_string(kept.StoredSeconds + 1);
    } else {
      BestTimeText = "70";
    }
    UploadResult();
    EXPECT_EQ(DialogLines().back().rfind("Return: ", 0), 0u) << DialogLines().back();
    EXPECT_TRUE(boxes.empty());
  }
  EXPECT_EQ(Get(server->Port(), "/vontel2/replay?level=Test&name=Anna").Status, 404);
}

// The rate limit: the replay after a result meets it first, then the result itself; both
// show the server's reason (the start-up check used one request of the two).
TEST_F(GameReplayUpload, RateLimitReasonIsShownForTheReplayAndTheResult) {
  auto server = Start({"--rate-limit", "2"});
  SaveBest(kept);
  UploadResult();
  std::string last = DialogLines().back();
  EXPECT_EQ(last.rfind("Replay: Too many requests", 0), 0u) << last;
  EXPECT_TRUE(boxes.empty());

  UploadResult();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].rfind("Can`t find document.\r\nToo many requests", 0), 0u) << boxes[0];
  EXPECT_FALSE(Form8->Visible());
}
