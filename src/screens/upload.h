#pragma once
// The result upload of the level map ("Load to Internet"): the best result of the level
// shown goes to the results server in one request, and the link dialog reports how it
// went, line by line.
#include <string>

#include "core/results_protocol.h"
#include "platform/http_client.h"
#include "core/percent_encoding.h"

// The results server, host or host:port; set by the build, changed by tests.
extern std::string ResultsHost;
// At start-up: a non-empty VONTEL_RESULTS_HOST in the environment replaces the build's
// default (a command-line option may then replace it again). False when `valid` refuses
// the value: the host then stays as it was.
bool ReadResultsHostFromEnvironment(bool (*valid)(const std::string&) = nullptr);
// The client the upload sends through.
extern THttpClient NMHTTP1;

inline constexpr const char* ReturnPrefix = "Return: ";
// The line of the replay sent after the result.
inline constexpr const char* ReplayPrefix = "Replay: ";

// Leading and trailing blanks removed, then the part before the first blank.
std::string FirstWord(const std::string& text);
// host + "/vontel2/import.php3?" + access code, level, name and time, each encoded,
// joined by "+". Level and name are the level file's Windows-1252 bytes.
std::string ResultRequest(const std::string& host, const std::string& level,
                          const std::string& name, const std::string& timeText);
// host + "/vontel2/replay?name=" + the name encoded as in ResultRequest.
std::string ReplayRequest(const std::string& host, const std::string& name);
// The first line of the server's answer as UTF-8 text, cut so that it fits after `prefix`
// on one line of the link dialog ("..." marks a cut).
std::string AnswerShown(const std::string& body, const std::string& prefix = ReturnPrefix);
// The server's reason for a refusal, for a message box: its first line as UTF-8 text, at
// most ReasonShownMax bytes ("..." marks a cut); empty when it gave none, or sent a page
// of HTML.
std::string ServerReason(const std::string& body);
inline constexpr size_t ReasonShownMax = 120;
// A best-times line as whole seconds: decimal digits only.
bool ParseBestTime(const std::string& text, int& seconds);

// Label8Click of the level map. A click while an upload runs is ignored. After a result
// the server took, the level's best replay (data/levelN.rpl) follows when its time is the
// time sent; the server's answer to it is the dialog's last line.
void UploadResult();
// The replay step alone: sends the best replay of data/<CurrentLevelFile> for `name` when
// its stored seconds are `seconds`, and appends the server's answer. Nothing is sent or
// shown when the level has no such replay.
void SendBestReplay(const std::string& name, int seconds);

// The client's events.
void NMHTTP1HostResolved();
void NMHTTP1Connect();
void NMHTTP1Success();
void NMHTTP1Failure();
void NMHTTP1ConnectionFailed();
void NMHTTP1InvalidHost();
