#pragma once
// The leaderboard pages: plain HTML with one style sheet of its own, no scripts. Every text
// from the database is escaped.
#include <string>
#include <vector>

#include "core/percent_encoding.h"  // level names in links, encoded as the game's upload
#include "core/results_protocol.h"
#include "result_store.h"

// The leaderboard's own paths, under the results site's root.
inline const std::string FrontPagePath = std::string(ResultsSiteRoot) + "/";
inline const std::string LevelPagePath = std::string(ResultsSiteRoot) + "/level";
inline const std::string StyleSheetPath = std::string(ResultsSiteRoot) + "/style.css";
inline const std::string PingPath = std::string(ResultsSiteRoot) + "/ping";

inline constexpr int FrontPagePerLevel = 5;
inline constexpr int LevelPageLimit = 100;
inline constexpr int LatestLimit = 20;

std::string EscapeHtml(const std::string& text);

std::string FrontPage(const std::vector<LevelBoard>& levels, const std::vector<BoardEntry>& latest);
std::string LevelPage(const LevelBoard& level);
std::string NotFoundPage();
// The style sheet every page links to.
std::string PageStyle();
