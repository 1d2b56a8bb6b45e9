/*
 * Handles replay uploads and downloads. An upload keys the player as an import does, re-races the
 * body while holding Racing, asks the store to mark the player's result of that time verified,
 * then marks the front page and the level page changed. A download finds the kept replay by level
 * and player key.
 */
#include "replay_route.h"

#include "core/time_format.h"
#include "http_routes.h"
#include "known_levels.h"
#include "results_query.h"

namespace {

// The raw (still encoded) value of `key` in a query of key=value pairs.
std::string RawQueryItem(const std::string& query, const std::string& key) {
  // Returns the first '&'-separated pair starting with key and '=': in 'a=1&name=Bo', 'a=1' fails,
  // at moves to 4 and 'Bo' is returned. The <= test also checks an empty last pair.
  size_t at = 0;
  while (at <= query.size()) {
    size_t end = query.find('&', at);
    if (end == std::string::npos) end = query.size();
    std::string pair = query.substr(at, end - at);
    if (pair.compare(0, key.size() + 1, key + "=") == 0) return pair.substr(key.size() + 1);
    at = end + 1;
  }
  return "";
}

// The player as the import stored it: the name item is read as the import reads its own,
// so both name the same player (the same spelling rules and the same key without case).
bool PlayerOfQuery(const std::string& query, ImportRequest& player) {
  std::string name = RawQueryItem(query, "name");
  if (name.empty()) return false;
  // The name goes into a whole import query so it is decoded, made canonical and keyed by the same
  // rules; a raw '+' makes more than four items and is refused.
  std::string asImport = std::string(AccessCode) + "+x+" + name + "+1";
  return ParseImportQuery(asImport, player).Status == 200;
}

int StatusOf(ReplayVerdict verdict) {
  switch (verdict) {
    case ReplayVerdict::Verified: return 200;
    case ReplayVerdict::UnknownLevel: return 404;
    case ReplayVerdict::Malformed: return 400;
    case ReplayVerdict::DoesNotFinish:
    case ReplayVerdict::TimeDiffers: return 422;
  }
  return 400;
}

}  // namespace

void LoadReplayCheck(const std::string& dir, ReplayCheck& check) {
  check.Catalog = LoadReplayLevelCatalog(dir);
  std::vector<ReplayLevel> named;
  for (ReplayLevel& level : check.Catalog.Levels) {
    try {
      check.LevelNames[level.Digest] = UploadedLevelNameOfFile(level.Path);
      // A level moves into the new list only after its name is stored, so every kept level has a
      // LevelNames entry.
      named.push_back(std::move(level));
    } catch (const std::exception& e) {
      check.Catalog.Problems.push_back(e.what());
    }
  }
  check.Catalog.Levels = std::move(named);
}

HttpResponse HandleReplayUpload(const HttpRequest& request, RouteContext& context) {
  if (!context.Replays)
    return TextAnswer(503, "This server checks no replays (it was started without levels).");
  ImportRequest player;
  if (!PlayerOfQuery(request.Query, player))
    return TextAnswer(400, "A replay is sent with the player's name (?name=...).");
  ReplayVerification v;
  {
    // The lock covers only the race, so storing the result does not hold up other uploads.
    std::lock_guard<std::mutex> lock(context.Replays->Racing);
    v = VerifyReplay(request.Body, context.Replays->Catalog);
  }
  if (v.Verdict != ReplayVerdict::Verified)
    return TextAnswer(StatusOf(v.Verdict), std::string(ReplayVerdictName(v.Verdict)) + ": " +
                                               v.Reason);
  const std::string& level = context.Replays->LevelNames.at(v.Level->Digest);
  // Rank 0 means no stored result of this player on the level has exactly this time.
  int rank = context.Store.MarkVerified(level, player.Key(), v.Run.StoredSeconds,
                                        WriteReplay(v.Run));
  if (rank == 0)
    return TextAnswer(409, "The replay finishes in " + FormatTime(v.Run.StoredSeconds) +
                               ", but " + player.Player + " has no such result stored on " +
                               level + "; send the result first.");
  context.Pages.Changed({"/", "level " + level});
  return TextAnswer(200, "verified, rank " + std::to_string(rank));
}

HttpResponse HandleReplayDownload(const HttpRequest& request, RouteContext& context) {
  std::string level = QueryParameter(request.Query, "level");
  std::string name = QueryParameter(request.Query, "name");
  if (level.empty() || name.empty() || level.size() > 4 * ItemBytesMax ||
      name.size() > 4 * ItemBytesMax)
    return TextAnswer(404, "No such replay.");
  std::string replay = context.Store.ReplayOf(level, PlayerKeyOfUtf8(name));
  if (replay.empty()) return TextAnswer(404, "No verified replay of " + name + " on " + level + ".");
  HttpResponse r;
  r.ContentType = "text/plain; charset=utf-8";
  r.Body = replay;
  // The file name is made of plain characters only; the browser saves it under that name.
  std::string file;
  // Any byte but an ASCII letter, digit or '-' becomes '_': level 'Ice Cave' and name 'Anna' give
  // Ice_Cave-Anna.rpl, and no quote or line break reaches the header.
  for (char c : level + "-" + name)
    file += (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ? c : '_';
  r.ExtraHeaders = "Content-Disposition: attachment; filename=\"" + file + ".rpl\"\r\n";
  return r;
}
