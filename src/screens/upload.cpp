// The result upload: one GET to the results server with the best result of the level
// shown, then the best replay of that run, their progress told in the link dialog.
#include "core/decimal.h"
#include "core/time_format.h"
#include "screens/upload.h"

#include <cstdio>
#include <cstdlib>

#include "audio/sound.h"
#include "core/codepage.h"
#include "platform/application.h"
#include "platform/message_box.h"
#include "race/best_replay.h"
#include "race/level_file.h"
#include "screens/level_map.h"
#include "screens/link_dialog.h"

#ifndef VONTEL_RESULTS_HOST
#define VONTEL_RESULTS_HOST "localhost"
#endif

std::string ResultsHost = VONTEL_RESULTS_HOST;
THttpClient NMHTTP1;

bool ReadResultsHostFromEnvironment(bool (*valid)(const std::string&)) {
  const char* host = std::getenv("VONTEL_RESULTS_HOST");
  if (!host || !*host) return true;
  if (valid && !valid(host)) return false;
  ResultsHost = host;
  return true;
}

namespace {
constexpr const char* ErrorTitle = "Connectionerror";

bool IsBlank(char c) { return c == ' '; }

void ShowConnectionError(const std::string& text) {
  ShowMessageBox(text, ErrorTitle, MsgButtons::Ok, MsgIcon::Error);
  if (Form8) Form8->Hide();
}

bool IsUtf8(const std::string& text) {
  size_t i = 0;
  while (i < text.size()) {
    unsigned char c = text[i];
    size_t follow = 0;
    if (c < 0x80)
      follow = 0;
    else if (c >= 0xC2 && c <= 0xDF)
      follow = 1;
    else if (c >= 0xE0 && c <= 0xEF)
      follow = 2;
    else if (c >= 0xF0 && c <= 0xF4)
      follow = 3;
    else
      return false;
    if (text.size() - i <= follow) return false;
    for (size_t k = 1; k <= follow; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    i += follow + 1;
  }
  return true;
}

// Removes the last UTF-8 character.
void DropLastCharacter(std::string& text) {
  while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80)
    text.pop_back();
  if (!text.empty()) text.pop_back();
}

bool FitsOnALine(const std::string& prefix, const std::string& text) {
  return TDrawList::TextWidth(LinkTextFont(), prefix + text) <= LinkLineWidth;
}

// The answer's first line as UTF-8 with blanks for control characters, and whether
// anything was left out (further lines, or more than `longest` bytes).
std::string FirstLine(const std::string& body, size_t longest, bool& cut) {
  std::string text = IsUtf8(body) ? body : Cp1252ToUtf8(body);
  auto isSpace = [](unsigned char c) { return c <= ' ' || c == 0x7F; };
  size_t begin = 0, end = text.size();
  while (begin < end && isSpace(text[begin])) ++begin;
  while (end > begin && isSpace(text[end - 1])) --end;
  text = text.substr(begin, end - begin);

  cut = false;
  size_t lineEnd = text.find_first_of("\r\n");
  if (lineEnd != std::string::npos) {
    text.resize(lineEnd);
    cut = true;
  }
  for (char& c : text)
    if (isSpace(c)) c = ' ';
  if (text.size() > longest) {
    text.resize(longest + 1);
    DropLastCharacter(text);
    cut = true;
  }
  return text;
}

// The best replay of the level shown, as sent: false (the reason on stderr when there is
// one) when the level has none that belongs to `seconds`.
bool BestReplayToSend(int seconds, std::string& bytes) {
  if (CurrentLevelFile.empty()) return false;
  std::string levelPath = "data/" + CurrentLevelFile;
  Replay replay;
  std::string why;
  if (!ReadBestReplay(levelPath, "", replay, why)) {
    if (!why.empty()) std::fprintf(stderr, "%s It is not sent.\n", why.c_str());
    return false;
  }
  // The list was read by the map screen; the file may have changed since.
  if (replay.StoredSeconds != seconds) return false;
  bytes = WriteReplay(replay);
  if (bytes.size() > ReplayUploadMax) {
    std::fprintf(stderr, "The best replay of %s is larger than %u bytes; it is not sent.\n",
                 levelPath.c_str(), ReplayUploadMax);
    return false;
  }
  return true;
}
}  // namespace

std::string FirstWord(const std::string& text) {
  size_t begin = 0, end = text.size();
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  std::string rest = text.substr(begin, end - begin);
  size_t blank = rest.find(' ');
  return blank == std::string::npos ? rest : rest.substr(0, blank);
}

std::string ResultRequest(const std::string& host, const std::string& level,
                          const std::string& name, const std::string& timeText) {
  return host + ImportPath + "?" + EncodeQueryItem(AccessCode) + "+" + EncodeQueryItem(level) + "+" +
         EncodeQueryItem(name) + "+" + EncodeQueryItem(timeText);
}

std::string ReplayRequest(const std::string& host, const std::string& name) {
  return host + ReplayPath + "?name=" + EncodeQueryItem(name);
}

std::string AnswerShown(const std::string& body, const std::string& prefix) {
  // A line never holds more than this many bytes; longer answers are cut first.
  constexpr size_t LongestLine = 400;
  bool cut = false;
  std::string text = FirstLine(body, LongestLine, cut);
  if (!cut && FitsOnALine(prefix, text)) return text;
  while (!text.empty() && !FitsOnALine(prefix, text + "...")) DropLastCharacter(text);
  return text + "...";
}

std::string ServerReason(const std::string& body) {
  bool cut = false;
  std::string text = FirstLine(body, ReasonShownMax - 3, cut);
  // An HTML page (a proxy's or another server's error page) holds no line to show.
  if (text.empty() || text[0] == '<') return "";
  return cut ? text + "..." : text;
}

bool ParseBestTime(const std::string& text, int& seconds) {
  return ParseDecimal(text, 0, 999999999, seconds);
}

void NMHTTP1HostResolved() { Form8->Append("Host found."); }

void NMHTTP1Connect() { Form8->Append("Connected to host."); }

void NMHTTP1Success() {
  Form8->Append("Update sucessfull.");
  Form8->Append("Refer to http://" + ResultsHost + ResultsSiteRoot + " for results.");
}

// The server's own reason, when it gave one, stands on a line below the box's text.
void NMHTTP1Failure() {
  std::string reason = ServerReason(NMHTTP1.Body);
  ShowConnectionError(reason.empty() ? "Can`t find document."
                                     : "Can`t find document.\r\n" + reason);
}

void NMHTTP1ConnectionFailed() {
  ShowConnectionError("Plewase establish an connection to the internet.");
}

void NMHTTP1InvalidHost() { ShowConnectionError("Can\xC2\xB4t resolve host."); }

void UploadResult() {
  if (NMHTTP1.Busy()) return;
  PlayEffect(EventChannel, ClickSample);
  NMHTTP1.InputFileMode = false;
  NMHTTP1.OutputFileMode = false;
  NMHTTP1.ReportLevel = 2;
  NMHTTP1.OnHostResolved = NMHTTP1HostResolved;
  NMHTTP1.OnConnect = NMHTTP1Connect;
  NMHTTP1.OnSuccess = NMHTTP1Success;
  NMHTTP1.OnFailure = NMHTTP1Failure;
  NMHTTP1.OnConnectionFailed = NMHTTP1ConnectionFailed;
  NMHTTP1.OnInvalidHost = NMHTTP1InvalidHost;

  Form8->ShowButton("Cancel");
  Form8->Show();
  // A level whose information was not read whole may mix its name with the best time of
  // the level shown before: nothing is sent.
  if (BestTimeText == EndMarker || !LevelInfoComplete) {
    Form8->SetText("\r\nNo results to poste.");
    Form8->ShowButton("OK");
    return;
  }

  int seconds = 0;
  if (!ParseBestTime(BestTimeText, seconds)) {
    ShowErrorBox("The best time \"" + Cp1252ToUtf8(BestTimeText) +
                 "\" in the level file is not a whole number of seconds.");
    return;
  }
  std::string level = FirstWord(LevelName);
  std::string name = FirstWord(BestName);
  Form8->SetText("\r\nLevel: " + Cp1252ToUtf8(level) + ". Uploading: " + Cp1252ToUtf8(name) +
                 " " + FormatTime(seconds));
  Form8->Append("Connecting host at " + ResultsHost + ResultsSiteRoot + ".");

  // Failures that have no event of their own end the upload without a message.
  try {
    NMHTTP1.Get(ResultRequest(ResultsHost, level, name, BestTimeText));
    NMHTTP1.Cancel();
    Form8->Append(ReturnPrefix + AnswerShown(NMHTTP1.Body));
    // The replay proves a result the server took; after a cancel or an error box the
    // dialog is hidden and nothing more is sent.
    int status = NMHTTP1.StatusCode();
    if (status >= 200 && status <= 299 && Form8->Visible() && !Application.CloseRequested)
      SendBestReplay(name, seconds);
  } catch (const std::exception&) {
  }
  Form8->ShowButton("OK");
}

void SendBestReplay(const std::string& name, int seconds) {
  std::string bytes;
  if (!BestReplayToSend(seconds, bytes)) return;
  switch (NMHTTP1.Post(ReplayRequest(ResultsHost, name), bytes)) {
    case HttpOutcome::Answered: {
      std::string answer = AnswerShown(NMHTTP1.Body, ReplayPrefix);
      if (answer.empty()) answer = "refused (" + std::to_string(NMHTTP1.StatusCode()) + ").";
      Form8->Append(ReplayPrefix + answer);
      return;
    }
    case HttpOutcome::Cancelled:
      return;
    case HttpOutcome::InvalidHost:
    case HttpOutcome::ConnectionFailed:
    case HttpOutcome::Failed:
      Form8->Append(std::string(ReplayPrefix) + "not sent, the connection failed.");
      return;
  }
}
