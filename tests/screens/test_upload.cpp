// The result upload: the words and the request it builds, and the link dialog and message
// boxes for each way a request can end, against servers of the test's own on 127.0.0.1.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include "platform/message_box.h"
#include "race/level_file.h"
#include "support/loopback.h"
#include "support/test_http_server.h"
#include "temp_dir.h"
#include "screens/level_map.h"
#include "screens/link_dialog.h"
#include "screens/upload.h"

namespace {

// One message box as the hook received it, so a test can compare what the player would have read.
struct Box {
  std::string text, title;
};

// Builds a fresh link dialog for each test and routes every message box into `boxes`. It also sets
// up a complete level whose best is "Anna Maria" in 83 seconds, so each test changes only the
// values it checks.
class Upload : public ::testing::Test {
 protected:
  std::vector<Box> boxes;
  std::vector<std::string> errors;  // the standard error box, by its text

  void SetUp() override {
    Form8 = new TForm8();
    // Does nothing by default; a test that must act while a transfer waits replaces it.
    NMHTTP1.OnIdle = [] {};
    // A 20 s request time-out; tests against a silent server shorten it so they end quickly.
    NMHTTP1.TimeoutMilliseconds = 20000;
    // Records every box and answers Ok, so no real window blocks the test.
    MessageBoxHook = [this](const std::string& text, const std::string& title, MsgButtons) {
      boxes.push_back({text, title});
      return MsgResult::Ok;
    };
    LevelInfoComplete = true;
    LevelName = "Upper River";
    BestName = "Anna Maria";
    BestTimeText = "83";
  }
  void TearDown() override {
    // The hook is global and captures this fixture, so it is cleared before the fixture goes away;
    // a box shown later would otherwise write into a destroyed vector.
    MessageBoxHook = nullptr;
    delete Form8;
    Form8 = nullptr;
  }
  // Joins with CRLF and no trailing separator, so {"", "a"} gives "\r\na", the form the caption
  // takes with its empty first line.
  static std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (size_t i = 0; i < lines.size(); i++) text += (i ? "\r\n" : "") + lines[i];
    return text;
  }
  // Built from the current ResultsHost, so it matches whichever server address the test set.
  std::string ConnectingLine() const { return "Connecting host at " + ResultsHost + "/vontel2."; }
};

}  // namespace

// Leading blanks are skipped and the word ends at the next blank. A blank-only text gives "", and
// + and & stay part of the word.
TEST(UploadWords, FirstWordTakesThePartBeforeTheFirstBlank) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Anna Maria", "Anna"}, {"  Bob  ", "Bob"},   {"Upper River", "Upper"},
      {"", ""},               {"     ", ""},        {"one", "one"},
      {"a  b", "a"},          {" x y z ", "x"},     {"Jo+Jo&Co", "Jo+Jo&Co"},
  };
  for (const auto& [text, word] : cases) EXPECT_EQ(FirstWord(text), word) << "'" << text << "'";
}

// Letters, digits and -._~ pass through unchanged. Every other byte becomes % plus two uppercase
// hex digits: '+' (0x2B) gives %2B and a tab gives %09.
TEST(UploadWords, ItemsAreEncodedOutsideTheUnreservedCharacters) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Upper", "Upper"},
      {"a-b.c_d~e09", "a-b.c_d~e09"},
      {"Jo+Jo&Co#1", "Jo%2BJo%26Co%231"},
      {"50%", "50%25"},
      {"a/b?c=d", "a%2Fb%3Fc%3Dd"},
      {"Caf\xE9", "Caf%E9"},  // a Windows-1252 byte from a level file
      {"x\ty", "x%09y"},
      {"", ""},
  };
  for (const auto& [text, encoded] : cases) EXPECT_EQ(EncodeQueryItem(text), encoded) << text;
  // Host, fixed path, the first item and the three items are joined with '+', with no scheme in
  // front.
  EXPECT_EQ(ResultRequest("host:81", "Upper", "Anna", "83"),
            "host:81/vontel2/import.php3?mirvak+Upper+Anna+83");
}

// Only a non-empty run of digits whose value fits an int is accepted. Blanks, signs, decimals and
// trailing letters are rejected, and so is "9999999999", which is above the int range.
TEST(UploadWords, BestTimeMustBeWholeSeconds) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"83", true}, {"0", true},   {"605", true}, {"", false},  {"#eop", false},
      {"8 3", false}, {"-5", false}, {"1.5", false}, {"12a", false}, {"9999999999", false},
  };
  for (const auto& [text, valid] : cases) {
    // Preset to -1 because only the return value is checked in the loop; the parsed value itself
    // is checked for "605" below.
    int seconds = -1;
    EXPECT_EQ(ParseBestTime(text, seconds), valid) << "'" << text << "'";
  }
  int seconds = 0;
  ASSERT_TRUE(ParseBestTime("605", seconds));
  EXPECT_EQ(seconds, 605);
}

// Surrounding blanks and line breaks are trimmed and a second line becomes "...". A tab is shown
// as a space. A byte that is not valid UTF-8 is read as Windows-1252, so 0xE9 becomes the two
// bytes C3 A9.
TEST(UploadWords, AnswerIsShownAsItsFirstLine) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Thanks!", "Thanks!"},
      {"\r\n  stored \r\n", "stored"},
      {"line one\nline two", "line one..."},
      {"tab\there", "tab here"},
      {"Caf\xE9", "Caf\xC3\xA9"},          // Windows-1252 shown as UTF-8
      {"Caf\xC3\xA9", "Caf\xC3\xA9"},      // UTF-8 kept
      {"", ""},
  };
  for (const auto& [body, shown] : cases) EXPECT_EQ(AnswerShown(body), shown) << body;
}

// The cut depends on drawn width, not on character count, so 100 'W', 300 'i' and the 70000-byte
// answer are all cut at different lengths.
TEST(UploadWords, LongAnswerIsCutToWhatTheDialogLineHolds) {
  // Measures the text with ReturnPrefix in front, because that is how the dialog's line shows it.
  auto width = [](const std::string& text) {
    return TDrawList::TextWidth(LinkTextFont(), ReturnPrefix + text);
  };
  std::string accents;
  // 120 two-byte characters check that the cut never splits a UTF-8 sequence.
  for (int i = 0; i < 120; i++) accents += "\xC3\xA9";
  for (const std::string& body : {std::string(100, 'x'), std::string(100, 'W'),
                                  std::string(300, 'i'), accents, std::string(70000, 'a')}) {
    std::string shown = AnswerShown(body);
    ASSERT_GE(shown.size(), 4u);
    ASSERT_EQ(shown.substr(shown.size() - 3), "...");
    std::string kept = shown.substr(0, shown.size() - 3);
    // What remains before the dots must be an exact byte prefix of the answer.
    EXPECT_EQ(body.compare(0, kept.size(), kept), 0) << "not a prefix: " << shown;
    EXPECT_LE(width(shown), LinkLineWidth) << shown;
    // As much as fits is kept: one more character would not fit.
    size_t next = kept.size() + (body[kept.size()] == '\xC3' ? 2 : 1);
    // The next character is two bytes when its lead byte is C3 and one byte otherwise. Keeping
    // that character as well, plus "...", must overflow the line, which proves the cut is as long
    // as it can be.
    EXPECT_GT(width(body.substr(0, next) + "..."), LinkLineWidth) << shown;
  }
  // An answer that just fits is shown whole.
  std::string fits;
  while (width(fits + "x") <= LinkLineWidth) fits += "x";
  // The longest run of 'x' that still fits must come back whole, without "...".
  EXPECT_EQ(AnswerShown(fits), fits);
}

TEST_F(Upload, SuccessfulUploadTellsEveryStepAndTheAnswer) {
  TestHttpServer server(HttpResponse(200, "Result stored, thanks."));
  ResultsHost = server.Address();
  // The checks below read the final state right after UploadResult returns, so the call runs the
  // whole exchange before returning.
  UploadResult();
  EXPECT_EQ(server.RequestLine(), "GET /vontel2/import.php3?mirvak+Upper+Anna+83 HTTP/1.0");
  EXPECT_EQ(Form8->Label1->Caption,
            Lines({"", "Level: Upper. Uploading: Anna 1:23", ConnectingLine(), "Host found.",
                   "Connected to host.", "Update sucessfull.",
                   "Refer to http://" + ResultsHost + "/vontel2 for results.",
                   "Return: Result stored, thanks."}));
  EXPECT_TRUE(Form8->Visible());
  EXPECT_TRUE(Form8->Button1->Visible);
  EXPECT_EQ(Form8->Button1->Caption, "OK");
  // A successful upload shows no message box at all.
  EXPECT_TRUE(boxes.empty());
}

TEST_F(Upload, TimeIsSentAsReadAndShownAsMinutes) {
  TestHttpServer server(HttpResponse(200, "ok"));
  ResultsHost = server.Address();
  // 605 is sent unchanged and shown as 10:05 (10 × 60 + 5).
  BestTimeText = "605";
  UploadResult();
  EXPECT_EQ(server.RequestLine(), "GET /vontel2/import.php3?mirvak+Upper+Anna+605 HTTP/1.0");
  const std::string opening = "\r\nLevel: Upper. Uploading: Anna 10:05\r\n";
  EXPECT_EQ(Form8->Label1->Caption.substr(0, opening.size()), opening);
}

TEST_F(Upload, NamesThatLookLikeQuerySyntaxArriveIntact) {
  TestHttpServer server(HttpResponse(200, "ok"));
  ResultsHost = server.Address();
  // The first word "R&B#2+" goes out as R%26B%232%2B, while the dialog shows it as typed.
  LevelName = "  R&B#2+  Canyon";
  BestName = "Jo+Jo&Co=1 Smith";
  UploadResult();
  EXPECT_EQ(server.RequestLine(),
            "GET /vontel2/import.php3?mirvak+R%26B%232%2B+Jo%2BJo%26Co%3D1+83 HTTP/1.0");
  EXPECT_NE(Form8->Label1->Caption.find("Level: R&B#2+. Uploading: Jo+Jo&Co=1 1:23"),
            std::string::npos);
}

// The box keeps its text; the server's one-line reason, when it gives one, stands below it.
TEST_F(Upload, RefusalShowsTheDocumentBoxWithTheServersReasonAndHidesTheDialog) {
  // Used as a body long enough that the shown reason is cut to ReasonShownMax characters,
  // including the three dots.
  const std::string long120(200, 'x');
  const std::vector<std::tuple<int, std::string, std::string>> cases = {
      {404, "Not here", "Can`t find document.\r\nNot here"},
      {429, "Too many requests; try later.\n", "Can`t find document.\r\nToo many requests; try later."},
      {500, "", "Can`t find document."},
      {403, " \r\n", "Can`t find document."},
      {502, "<html>\r\n<head><title>502 Bad Gateway</title></head>", "Can`t find document."},
      {400, "first\nsecond", "Can`t find document.\r\nfirst..."},
      {400, long120, "Can`t find document.\r\n" + std::string(ReasonShownMax - 3, 'x') + "..."},
  };
  // Every status from 400 up gives exactly one box titled Connectionerror. The box adds the body's
  // first line when it is plain text; a blank body, or one starting with HTML as in the 502 case,
  // leaves the box text alone.
  for (const auto& [status, body, text] : cases) {
    TestHttpServer server(HttpResponse(status, body));
    ResultsHost = server.Address();
    boxes.clear();
    UploadResult();
    ASSERT_EQ(boxes.size(), 1u) << status;
    EXPECT_EQ(boxes[0].text, text);
    EXPECT_EQ(boxes[0].title, "Connectionerror");
    // After a refusal the dialog is hidden and its button is back to "OK".
    EXPECT_FALSE(Form8->Visible());
    EXPECT_EQ(Form8->Button1->Caption, "OK");
  }
}

TEST_F(Upload, RefusedConnectionAsksForAnInternetConnection) {
  // A refused connection gives the same box as a server that never answers, not the resolve box.
  RefusingPort port;
  ResultsHost = port.Address();
  UploadResult();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Plewase establish an connection to the internet.");
  EXPECT_EQ(boxes[0].title, "Connectionerror");
  EXPECT_FALSE(Form8->Visible());
}

// A listening port whose queue of connections is full: a further connection is never
// taken, as with a server that is down behind a firewall dropping packets.
class FullPort {
 public:
  // A backlog of 0 plus three non-blocking connects that are never accepted fill the queue. The
  // client's own connect therefore cannot complete.
  FullPort() {
    listener_ = BindLoopback(port_);
    listen(listener_, 0);
    for (int& fd : queued_) {
      // Non-blocking, so connect returns at once instead of waiting to be accepted.
      fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
      sockaddr_in addr{};
      addr.sin_family = AF_INET;
      addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      addr.sin_port = htons(port_);
      connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    }
  }
  ~FullPort() {
    for (int fd : queued_) close(fd);
    close(listener_);
  }
  std::string Address() const { return LoopbackAddress(port_); }

 private:
  // Both are set by BindLoopback in the constructor; -1 and 0 only until then.
  int listener_ = -1, port_ = 0;
  int queued_[3] = {-1, -1, -1};
};

// The connection's own time-out reports a dead server, long before the request's.
TEST_F(Upload, ServerThatNeverTakesTheConnectionFailsAfterTheConnectTimeout) {
  FullPort port;
  ResultsHost = port.Address();
  // An hour-long request time-out leaves the 300 ms connect time-out as the only thing that can
  // end the attempt.
  NMHTTP1.TimeoutMilliseconds = 3600 * 1000;
  NMHTTP1.ConnectTimeoutMilliseconds = 300;
  auto start = std::chrono::steady_clock::now();
  bool gaveUp = false;
  NMHTTP1.OnIdle = [&] {  // a bound, so that a client that waits on fails instead of hanging
    // Thirty seconds is far beyond 300 ms, so gaveUp being true means the connect time-out never
    // fired.
    if (std::chrono::steady_clock::now() - start > std::chrono::seconds(30)) {
      gaveUp = true;
      NMHTTP1.Cancel();
    }
  };
  UploadResult();
  // SetUp resets OnIdle and TimeoutMilliseconds but not the connect time-out, so it is put back
  // here for later tests.
  NMHTTP1.ConnectTimeoutMilliseconds = 5000;
  EXPECT_FALSE(gaveUp);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Plewase establish an connection to the internet.");
  EXPECT_FALSE(Form8->Visible());
}

TEST_F(Upload, UnknownHostCannotBeResolved) {
  // The .invalid top-level domain is reserved and never resolves, so this test needs no network.
  ResultsHost = "vontel-results.invalid";
  UploadResult();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Can\xC2\xB4t resolve host.");
  EXPECT_EQ(boxes[0].title, "Connectionerror");
  EXPECT_FALSE(Form8->Visible());
}

TEST_F(Upload, ServerThatNeverAnswersEndsAsAFailedConnection) {
  // A Silent server accepts the connection and never answers. The 300 ms request time-out turns
  // that into a failed connection, and WaitForClientClose confirms the client closed its socket.
  TestHttpServer server("", TestHttpServer::Silent);
  ResultsHost = server.Address();
  NMHTTP1.TimeoutMilliseconds = 300;
  UploadResult();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Plewase establish an connection to the internet.");
  EXPECT_FALSE(Form8->Visible());
  EXPECT_TRUE(server.WaitForClientClose());
}

TEST_F(Upload, CancelHidesTheDialogAtOnceAndEndsTheTransfer) {
  TestHttpServer server("", TestHttpServer::Silent);
  ResultsHost = server.Address();
  bool visibleAfterCancel = true;
  // Once the request has arrived the button reads "Cancel". Visibility is read right after the
  // click, which shows the dialog hides at once rather than when the transfer ends.
  NMHTTP1.OnIdle = [&] {
    if (server.RequestArrived() && Form8->Visible()) {
      EXPECT_EQ(Form8->Button1->Caption, "Cancel");
      Form8->Button1Click();
      visibleAfterCancel = Form8->Visible();
    }
  };
  UploadResult();
  EXPECT_FALSE(visibleAfterCancel);
  EXPECT_TRUE(server.WaitForClientClose());
  EXPECT_TRUE(boxes.empty());
  EXPECT_FALSE(Form8->Visible());
  // After UploadResult returns, no request is left running.
  EXPECT_FALSE(NMHTTP1.Busy());
}

TEST_F(Upload, ServerThatHangsUpEndsQuietlyWithOK) {
  // A server that closes without answering ends with no box, the dialog still shown with "OK", and
  // no Return line.
  TestHttpServer server("", TestHttpServer::HangUp);
  ResultsHost = server.Address();
  UploadResult();
  EXPECT_TRUE(boxes.empty());
  EXPECT_TRUE(Form8->Visible());
  EXPECT_EQ(Form8->Button1->Caption, "OK");
  EXPECT_EQ(Form8->Label1->Caption.find("Return: "), std::string::npos);
}

// An empty list, or a level whose information was not read whole (its name could go out
// with the best time of the level before): nothing is sent.
TEST_F(Upload, EmptyListOrDamagedLevelSendsNothing) {
  // An empty list is marked by "#eop" as the best time. A damaged level has a valid time but
  // LevelInfoComplete false. Either way the old text is replaced and no connection is opened.
  for (bool damaged : {false, true}) {
    SCOPED_TRACE(damaged ? "damaged level" : "empty list");
    TestHttpServer server(HttpResponse(200, "ok"));
    ResultsHost = server.Address();
    Form8->SetText("left over from before");
    BestTimeText = damaged ? "83" : "#eop";
    LevelInfoComplete = !damaged;
    UploadResult();
    EXPECT_EQ(Form8->Label1->Caption, "\r\nNo results to poste.");
    EXPECT_EQ(Form8->Button1->Caption, "OK");
    EXPECT_TRUE(Form8->Visible());
    EXPECT_FALSE(server.RequestArrived());
    // Zero connections shows that not even a connect was made, beyond no request arriving.
    EXPECT_EQ(server.Connections(), 0);
  }
  LevelInfoComplete = true;
}

TEST_F(Upload, TimeThatIsNotANumberStopsWithAnErrorAndSendsNothing) {
  // "1:23" is rejected because the time must be plain seconds, not the minutes form the dialog
  // shows.
  for (const std::string bad : {"", "abc", "1:23"}) {
    TestHttpServer server(HttpResponse(200, "ok"));
    ResultsHost = server.Address();
    Form8->SetText("previous text");
    BestTimeText = bad;
    boxes.clear();
    UploadResult();
    ASSERT_EQ(boxes.size(), 1u) << "'" << bad << "'";
    EXPECT_NE(boxes[0].text.find("not a whole number"), std::string::npos) << boxes[0].text;
    // The dialog keeps its earlier text, caption and visibility: the time is checked before
    // anything in the dialog is rewritten.
    EXPECT_EQ(Form8->Label1->Caption, "previous text");
    EXPECT_EQ(Form8->Button1->Caption, "Cancel");
    EXPECT_TRUE(Form8->Visible());
    EXPECT_EQ(server.Connections(), 0);
  }
}

TEST_F(Upload, ClickWhileAnUploadRunsIsIgnored) {
  TestHttpServer server("", TestHttpServer::Silent);
  ResultsHost = server.Address();
  // A nested UploadResult with "#eop" would, if it were acted on, replace the caption with "No
  // results to poste.". Its absence shows the nested call was ignored; Cancel then ends the silent
  // transfer so the test can finish.
  NMHTTP1.OnIdle = [&] {
    if (!server.RequestArrived()) return;
    BestTimeText = "#eop";  // a second click would rewrite the dialog
    UploadResult();
    NMHTTP1.Cancel();
  };
  UploadResult();
  EXPECT_EQ(Form8->Label1->Caption.find("No results"), std::string::npos);
}

TEST_F(Upload, EachUploadStartsTheDialogAfresh) {
  {
    // This first server is destroyed at the end of the block, before the second upload starts.
    TestHttpServer server(HttpResponse(200, "first"));
    ResultsHost = server.Address();
    UploadResult();
  }
  TestHttpServer server(HttpResponse(200, "second"));
  ResultsHost = server.Address();
  BestName = "Bob";
  UploadResult();
  EXPECT_EQ(Form8->Label1->Caption.find("first"), std::string::npos);
  // "\r\nReturn: second" is 16 characters (2 + 8 + 6), so finding it exactly 16 before the end
  // makes it the last line.
  EXPECT_EQ(Form8->Label1->Caption.rfind("\r\nReturn: second"),
            Form8->Label1->Caption.size() - 16);
}

// A level with its best replay (62 s) in the working directory's data/, as the map shows it.
struct LevelWithReplay {
  TempDir dir;
  // Writes a level whose single best time is 62 s by "Anna Maria" and copies a replay fixture
  // beside it under the same base name, level1.
  LevelWithReplay() {
    LevelFileFields fields;
    fields.LevelName = "Test level1";
    fields.CheckpointCount = 7;
    fields.TargetTime = 100;
    fields.TerrainName = "level1";
    fields.MusicFile = "race.xm";
    fields.BestTimes = {{62, "Anna Maria"}};
    WriteBytes("data/level1.dcc", BuildLevelFile(fields));
    WriteBytes("data/level1.rpl",
               ReadBytes(std::string(VONTEL_TEST_FIXTURES) + "/replays/winding.rpl"));
    CurrentLevelFile = "level1.dcc";
    BestTimeText = "62";
  }
  // Clears CurrentLevelFile so later tests do not pick up this level and its replay.
  ~LevelWithReplay() { CurrentLevelFile.clear(); }
};

// The result was taken, but the replay's request finds no answer (this server answers one
// connection only): the dialog ends with the replay's own line, no box, and "OK".
TEST_F(Upload, ReplayWithoutAnAnswerEndsWithItsOwnLine) {
  LevelWithReplay level;
  TestHttpServer server(HttpResponse(200, "stored"));
  ResultsHost = server.Address();
  // Short, so the replay's unanswered request fails within half a second.
  NMHTTP1.TimeoutMilliseconds = 500;
  UploadResult();
  // The level name still comes from SetUp ("Upper"), not from the level file; only the time comes
  // from this level.
  EXPECT_EQ(server.RequestLine(), "GET /vontel2/import.php3?mirvak+Upper+Anna+62 HTTP/1.0");
  const std::string end = "\r\nReturn: stored\r\nReplay: not sent, the connection failed.";
  const std::string& text = Form8->Label1->Caption;
  ASSERT_GE(text.size(), end.size());
  EXPECT_EQ(text.substr(text.size() - end.size()), end);
  EXPECT_TRUE(boxes.empty());
  EXPECT_TRUE(Form8->Visible());
  EXPECT_EQ(Form8->Button1->Caption, "OK");
}

// "Cancel" while the replay is on its way hides the dialog and ends that request too.
TEST_F(Upload, CancelDuringTheReplayHidesTheDialog) {
  LevelWithReplay level;
  TestHttpServer server(HttpResponse(200, "stored"));
  ResultsHost = server.Address();
  NMHTTP1.OnIdle = [&] {
    // The Return line means the result request has finished and the replay request is under way,
    // which is when the click is made.
    if (Form8->Visible() && Form8->Label1->Caption.find("Return: ") != std::string::npos) {
      EXPECT_EQ(Form8->Button1->Caption, "Cancel");
      Form8->Button1Click();
    }
  };
  UploadResult();
  EXPECT_FALSE(Form8->Visible());
  // A cancelled replay adds no line about its outcome.
  EXPECT_EQ(Form8->Label1->Caption.find("Replay: "), std::string::npos);
  EXPECT_TRUE(boxes.empty());
  EXPECT_FALSE(NMHTTP1.Busy());
}

// Uses the build's real host, long names, and 200 'W' answers (a wide letter) as the worst case.
// It calls the progress handlers directly, without any network.
TEST_F(Upload, FullProgressTextFitsTheDialogForTheBuildsHost) {
  ResultsHost = VONTEL_RESULTS_HOST;
  Form8->SetText("\r\nLevel: Wildwater. Uploading: Alexandra 12:34");
  Form8->Append("Connecting host at " + ResultsHost + "/vontel2.");
  // The handlers are called in the order a transfer raises them, and each one appends its own
  // progress line.
  NMHTTP1HostResolved();
  NMHTTP1Connect();
  NMHTTP1Success();
  Form8->Append(ReturnPrefix + AnswerShown(std::string(200, 'W')));
  Form8->Append(ReplayPrefix + AnswerShown(std::string(200, 'W'), ReplayPrefix));
  int width = 0, height = 0;
  TDrawList::MeasureText(Form8->Label1->Font, Form8->Label1->Caption, width, height);
  EXPECT_LE(width, LinkLineWidth) << Form8->Label1->Caption;
  // With the replay's line only the empty first line may go above the label.
  ASSERT_EQ(Form8->Label1->Caption.substr(0, 2), "\r\n");
  // Only the empty first line may reach above the label, and the label's bottom must stay above
  // the button.
  EXPECT_LE(height - TDrawList::LineHeight(Form8->Label1->Font), Form8->Label1->Height);
  EXPECT_LE(Form8->Label1->Top + Form8->Label1->Height, Form8->Button1->Top);
}

// ResultsHost starts at the build default. An unset or empty variable keeps it, and any other
// value replaces it.
TEST(UploadHost, EnvironmentReplacesTheBuildDefault) {
  const std::string buildDefault = ResultsHost;
  EXPECT_EQ(buildDefault, VONTEL_RESULTS_HOST);
  unsetenv("VONTEL_RESULTS_HOST");
  ReadResultsHostFromEnvironment();
  EXPECT_EQ(ResultsHost, buildDefault);
  setenv("VONTEL_RESULTS_HOST", "", 1);  // empty: the default stays
  ReadResultsHostFromEnvironment();
  EXPECT_EQ(ResultsHost, buildDefault);
  setenv("VONTEL_RESULTS_HOST", "results.club.example:8080", 1);
  ReadResultsHostFromEnvironment();
  EXPECT_EQ(ResultsHost, "results.club.example:8080");
  // Unset at the end so later tests read no leftover value.
  unsetenv("VONTEL_RESULTS_HOST");
}
