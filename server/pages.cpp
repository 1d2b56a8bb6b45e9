/*
 * Builds the leaderboard HTML as strings: Head and Tail wrap every page, BoardTable lays out
 * ranked rows, and FrontPage, LevelPage and NotFoundPage assemble them. Text from the database
 * goes through EscapeHtml, and level and player names in links through EncodeQueryItem, so a link
 * carries a name encoded as the game's upload is. Times come from FormatTime and storage moments
 * from WhenText, shown in UTC.
 */
#include "core/time_format.h"
#include "pages.h"

#include <ctime>

#include "core/results_protocol.h"
#include "race/level_file.h"

namespace {

// Returned by PageStyle as the style sheet; the class names it styles are the ones the builders
// below write.
const char* const Style = R"(
*{box-sizing:border-box}
body{margin:0;font:16px/1.45 system-ui,-apple-system,"Segoe UI",Roboto,sans-serif;
background:#0b2233;color:#e8f1f5}
header{background:linear-gradient(135deg,#0f4c6b,#0b2233);padding:1.2rem 1rem;
border-bottom:3px solid #f2a541}
header div{max-width:62rem;margin:0 auto}
header h1{margin:0;font-size:1.6rem;letter-spacing:.04em}
header p{margin:.2rem 0 0;color:#a9c6d4}
main{max-width:64rem;margin:0 auto;padding:1rem}
h2{font-size:1.15rem;margin:0 0 .5rem}
a{color:#f2c879}
.boards{display:grid;gap:1rem;grid-template-columns:repeat(auto-fill,minmax(17rem,1fr))}
.board,.latest{background:#12344a;border-radius:.6rem;padding:.9rem 1rem;
box-shadow:0 2px 6px rgba(0,0,0,.35)}
.latest{margin-top:1.2rem}
table{width:100%;border-collapse:collapse}
td,th{padding:.3rem .35rem;text-align:left;border-bottom:1px solid #1d4a63;
overflow-wrap:anywhere}
th{color:#a9c6d4;font-weight:600;font-size:.85rem}
td.time,th.time{text-align:right;font-variant-numeric:tabular-nums;white-space:nowrap}
td.rank{width:2.2rem;color:#f2a541;font-weight:700}
.count{color:#a9c6d4;font-size:.85rem;margin:.4rem 0 0}
.empty{color:#a9c6d4}
.verified{color:#7fd18b;font-weight:700}
footer{text-align:center;color:#6f93a6;font-size:.8rem;padding:1rem}
@media (max-width:30rem){header h1{font-size:1.3rem}main{padding:.6rem}}
)";

// The title is escaped here, so callers pass raw text; the page is left open inside main until
// Tail closes it.
std::string Head(const std::string& title) {
  return "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
         "<meta name=\"viewport\" content=\"width=device-width,initial-scale=1\">"
         "<title>" + EscapeHtml(title) + "</title>"
         "<link rel=\"stylesheet\" href=\"" + StyleSheetPath + "\"></head><body>"
         "<header><div><h1>Vontel results</h1><p>Best times on every river</p></div></header><main>";
}

std::string Tail() { return "</main><footer>Vontel results server</footer></body></html>\n"; }

std::string LevelLink(const std::string& level) {
  return LevelPagePath + "?name=" + EncodeQueryItem(level);
}

std::string WhenText(int64_t microseconds) {
  // Whole seconds only: 1700000000999999 microseconds becomes 1700000000, and gmtime_r turns it
  // into UTC for the When (UTC) column.
  std::time_t seconds = static_cast<std::time_t>(microseconds / 1000000);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &utc);
  return text;
}

// The mark of a result whose replay the server raced again to the same time.
std::string VerifiedMark(const BoardEntry& e) {
  return e.Verified ? " <span class=\"verified\" title=\"verified replay\">&#10003;</span>" : "";
}

std::string ReplayLink(const BoardEntry& e) {
  // The separator is written as &amp; because the link goes into an HTML attribute; both values
  // are percent-encoded.
  return std::string(ReplayPath) + "?level=" + EncodeQueryItem(e.Level) + "&amp;name=" +
         EncodeQueryItem(e.Player);
}

std::string BoardTable(const std::vector<BoardEntry>& best) {
  std::string html = "<table><tr><th>#</th><th>Player</th><th class=\"time\">Time</th></tr>";
  // Each rank is printed as the entry carries it, not counted here.
  for (const BoardEntry& e : best)
    html += "<tr><td class=\"rank\">" + std::to_string(e.Rank) + "</td><td class=\"player\">" +
            EscapeHtml(e.Player) + VerifiedMark(e) + "</td><td class=\"time\">" +
            FormatTime(e.Seconds) + "</td></tr>";
  return html + "</table>";
}

std::string PlayersText(int players) {
  // 1 gives "1 player"; any other count, 0 included, takes the plural.
  return std::to_string(players) + (players == 1 ? " player" : " players");
}

}  // namespace

std::string PageStyle() { return Style; }

// Escapes the five characters that could end an element or a quoted attribute, so the result fits
// text and attribute values alike; every other byte, UTF-8 included, passes unchanged.
std::string EscapeHtml(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string FrontPage(const std::vector<LevelBoard>& levels, const std::vector<BoardEntry>& latest) {
  std::string html = Head("Vontel results");
  // The notice shows only when there is no level board; the empty boards container is still
  // written.
  if (levels.empty()) html += "<p class=\"empty\">No results yet. Race, then press "
                              "\"Load to Internet\" on the level map.</p>";
  html += "<div class=\"boards\">";
  for (const LevelBoard& level : levels) {
    html += "<section class=\"board\"><h2><a href=\"" + LevelLink(level.Level) + "\">" +
            EscapeHtml(level.Level) + "</a></h2>" + BoardTable(level.Best) +
            "<p class=\"count\">" + PlayersText(level.Players) + "</p></section>";
  }
  html += "</div>";
  // The latest table is left out entirely when there are no latest entries.
  if (!latest.empty()) {
    html += "<section class=\"latest\"><h2>Latest results</h2><table><tr><th>Level</th>"
            "<th>Player</th><th class=\"time\">Time</th><th class=\"time\">When (UTC)</th></tr>";
    for (const BoardEntry& e : latest)
      html += "<tr><td><a href=\"" + LevelLink(e.Level) + "\">" + EscapeHtml(e.Level) +
              "</a></td><td class=\"player\">" + EscapeHtml(e.Player) + VerifiedMark(e) +
              "</td><td class=\"time\">" + FormatTime(e.Seconds) + "</td><td class=\"time\">" +
              WhenText(e.StoredAt) + "</td></tr>";
    html += "</table></section>";
  }
  return html + Tail();
}

std::string LevelPage(const LevelBoard& level) {
  // Head escapes this combined title; the heading below escapes the level name on its own.
  std::string html = Head(level.Level + " - Vontel results");
  html += "<p><a href=\"" + FrontPagePath + "\">All levels</a></p><section class=\"board\"><h2>" +
          EscapeHtml(level.Level) + "</h2>";
  if (level.Best.empty())
    html += "<p class=\"empty\">No results on this level yet.</p>";
  else
    html += BoardTable(level.Best) + "<p class=\"count\">" + PlayersText(level.Players) + "</p>";
  html += "</section>";
  // The runs whose replays were raced again here, each to be watched with vontel --replay.
  std::string runs;
  // Only entries in level.Best are listed, so a verified run past the board's limit gets no replay
  // link.
  for (const BoardEntry& e : level.Best)
    if (e.Verified)
      runs += "<tr><td class=\"rank\">" + std::to_string(e.Rank) + "</td><td class=\"player\">" +
              EscapeHtml(e.Player) + "</td><td class=\"time\">" + FormatTime(e.Seconds) +
              "</td><td class=\"time\"><a href=\"" + ReplayLink(e) + "\">replay</a></td></tr>";
  // The section appears only when at least one shown entry is verified.
  if (!runs.empty())
    html += "<section class=\"board verified-runs\"><h2>Verified runs</h2><table><tr><th>#</th>"
            "<th>Player</th><th class=\"time\">Time</th><th class=\"time\">File</th></tr>" +
            runs + "</table></section>";
  return html + Tail();
}

std::string NotFoundPage() {
  // A full page with the shared header and a link back to the front page.
  return Head("Not found") +
         "<p>There is no such page. <a href=\"" + FrontPagePath + "\">See all levels</a>.</p>" + Tail();
}
