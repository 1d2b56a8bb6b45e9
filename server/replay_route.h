#pragma once
// Replays sent in after an import: raced again against the server's own levels, and a
// verified one kept with the player's result; and a kept replay handed back.
#include <map>
#include <mutex>
#include <string>

#include "http_request.h"
#include "race/replay_race.h"

struct HttpResponse;
struct RouteContext;

struct ReplayCheck {
  ReplayLevelCatalog Catalog;
  std::map<std::string, std::string> LevelNames;  // digest -> the level's name in imports
  // A re-race runs on the race library's shared state: one at a time in the process.
  std::mutex Racing;
};

// Reads every level of `dir` (as --levels names it). A level whose course cannot be read
// takes results all the same but no replay; why is kept in Catalog.Problems.
void LoadReplayCheck(const std::string& dir, ReplayCheck& check);

// POST ?name=<name as the import sent it>, the replay as body.
HttpResponse HandleReplayUpload(const HttpRequest& request, RouteContext& context);
// GET ?level=<level>&name=<name>: the kept replay as a download.
HttpResponse HandleReplayDownload(const HttpRequest& request, RouteContext& context);
