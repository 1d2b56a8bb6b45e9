// The server's pieces without a network: the import query, the answer line, the rate
// limit, the command line and the pages' escaping.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command_line.h"
#include "import.h"
#include "page_cache.h"
#include "pages.h"
#include "rate_limit.h"
#include "results_query.h"

// The four '+'-separated items are percent-decoded, read as Windows-1252 and stored as UTF-8, so
// %E9 becomes C3 A9 and %80 becomes E2 82 AC; leading zeros in the seconds are accepted, and 64
// bytes of level or player still pass.
TEST(ImportQuery, GoodQueriesAreDecodedToUtf8) {
  struct Case {
    std::string query, level, player;
    int seconds;
  };
  const std::vector<Case> cases = {
      {"mirvak+Upper+Anna+83", "Upper", "Anna", 83},
      {"mirvak+R%26B%232%2B+Jo%2BJo%26Co%3D1+605", "R&B#2+", "Jo+Jo&Co=1", 605},
      {"mirvak+Caf%E9+%80uro+1", "Caf\xC3\xA9", "\xE2\x82\xACuro", 1},  // Windows-1252
      {"%6Dirvak+a+b+86399", "a", "b", 86399},  // the code may be encoded too
      {"mirvak+%3Cscript%3E+x+00042", "<script>", "x", 42},
      {"mirvak+" + std::string(64, 'L') + "+" + std::string(64, 'N') + "+5",
       std::string(64, 'L'), std::string(64, 'N'), 5},
  };
  for (const Case& c : cases) {
    ImportRequest r;
    QueryVerdict v = ParseImportQuery(c.query, r);
    EXPECT_EQ(v.Status, 200) << c.query << ": " << v.Reason;
    EXPECT_EQ(r.Level, c.level) << c.query;
    EXPECT_EQ(r.Player, c.player) << c.query;
    EXPECT_EQ(r.Seconds, c.seconds) << c.query;
  }
}

// Broken escapes, missing or extra items, empty names, control bytes once decoded, over-long names
// and seconds that are outside 1..86399 or not plain digits give 400. A first item that differs
// from the expected code in any way, even by case, gives 403.
TEST(ImportQuery, BadQueriesGetTheirStatusAndAReason) {
  const std::vector<std::pair<std::string, int>> cases = {
      {"", 400},
      {"mirvak", 400},
      {"mirvak+Upper+Anna", 400},
      {"mirvak+Upper+Anna+83+extra", 400},
      {"mirvak+Up per+Anna+8%", 400},
      {"mirvak+Up%zzer+Anna+83", 400},
      {"mirvak+Upper+Anna+%4", 400},
      {"mirvak++Anna+83", 400},
      {"mirvak+Upper++83", 400},
      {"mirvak+" + std::string(65, 'L') + "+Anna+83", 400},
      {"mirvak+Upper+" + std::string(33, 'N') + "%C3%A9%C3%A9%C3%A9%C3%A9%C3%A9%C3%A9"
       "%C3%A9%C3%A9%C3%A9%C3%A9%C3%A9%C3%A9%C3%A9%C3%A9%C3%A9%C3%A9+83", 400},  // 65 bytes
      {"mirvak+Up%0Aper+Anna+83", 400},
      {"mirvak+Upper+An%00na+83", 400},
      {"mirvak+Upper+Anna%7F+83", 400},
      {"mirvak+Upper+Anna+0", 400},
      {"mirvak+Upper+Anna+86400", 400},
      {"mirvak+Upper+Anna+-5", 400},
      {"mirvak+Upper+Anna+1.5", 400},
      {"mirvak+Upper+Anna+8%203", 400},
      {"mirvak+Upper+Anna+", 400},
      {"mirvak+Upper+Anna+999999999999", 400},
      {"mirvak+Upper+Anna+%2B83", 400},
      {"MIRVAK+Upper+Anna+83", 403},
      {"mirvax+Upper+Anna+83", 403},
      {"+Upper+Anna+83", 403},
      {"mirvak%00+Upper+Anna+83", 403},
  };
  for (const auto& [query, status] : cases) {
    ImportRequest r;
    QueryVerdict v = ParseImportQuery(query, r);
    EXPECT_EQ(v.Status, status) << query;
    // Every refusal must come with a reason that fits on one line.
    EXPECT_FALSE(v.Reason.empty()) << query;
    EXPECT_EQ(v.Reason.find('\n'), std::string::npos) << query;
  }
}

// Runs of spaces, the no-break space 0xA0 included, are trimmed and collapsed to one, soft hyphens
// 0xAD are dropped, and the key is the lowercased name, non-ASCII letters included. A name left
// blank, or holding a tab, DEL, 0x81 or 0x9D, is refused.
TEST(ImportQuery, NamesAreMadeCanonicalOrRefused) {
  struct Case {
    std::string sent;  // percent-encoded Windows-1252, as the game sends it
    int status;
    std::string player, key;  // UTF-8
  };
  const std::vector<Case> cases = {
      {"Anna", 200, "Anna", "anna"},
      {"++", 400, "", ""},  // an empty item
      {"%20%20Anna%20%20Maria%20", 200, "Anna Maria", "anna maria"},
      {"Anna%A0Maria", 200, "Anna Maria", "anna maria"},  // a no-break space
      {"An%ADna", 200, "Anna", "anna"},                   // a soft hyphen
      {"%C9LAN", 200, "\xC3\x89LAN", "\xC3\xA9lan"},
      {"%8Aa%9F", 200, "\xC5\xA0" "a\xC5\xB8", "\xC5\xA1" "a\xC3\xBF"},  // S caron, Y diaeresis
      {"%20%A0%AD", 400, "", ""},                         // blank
      {"Anna%81", 400, "", ""},                           // a C1 control once decoded
      {"Anna%9D", 400, "", ""},
      {"Anna%09", 400, "", ""},
      {"Anna%7F", 400, "", ""},
  };
  for (const Case& c : cases) {
    ImportRequest r;
    QueryVerdict v = ParseImportQuery("mirvak+Upper+" + c.sent + "+83", r);
    SCOPED_TRACE(c.sent);
    EXPECT_EQ(v.Status, c.status) << v.Reason;
    // Only accepted names have a name and key to compare.
    if (c.status != 200) continue;
    EXPECT_EQ(r.Player, c.player);
    EXPECT_EQ(r.PlayerKey, c.key);
  }
  ImportRequest r;
  // The level is cleaned the same way: the outer spaces go and the no-break space becomes a plain
  // one.
  EXPECT_EQ(ParseImportQuery("mirvak+%20Upper%A0River%20+Anna+83", r).Status, 200);
  EXPECT_EQ(r.Level, "Upper River");
}

// DescribeOutcome prints the time as m:ss, 83 as 1:23 and 605 as 10:05, and says stored or keeps
// from the outcome's first field. It shows the outcome's best time, so the slower 83 sent below
// reports the kept 1:10.
TEST(ImportQuery, AnswerLineTellsRankAndTime) {
  ImportRequest r{"Upper", "Anna", 83};
  EXPECT_EQ(DescribeOutcome(r, {true, 83, 1, 3}), "Anna 1:23 stored, rank 1 of 3 on Upper.");
  EXPECT_EQ(DescribeOutcome(r, {false, 70, 2, 3}), "Anna keeps 1:10, rank 2 of 3 on Upper.");
  EXPECT_EQ(DescribeOutcome({"L", "Bo", 605}, {true, 605, 1, 1}),
            "Bo 10:05 stored, rank 1 of 1 on L.");
}

// Each address has a bucket holding as many requests as the per-minute limit, refilled at limit/60
// per second; with 3, one request comes back every 20 seconds.
TEST(RateLimit, EachAddressGetsItsOwnBucketThatRefills) {
  RateLimit limit(3);
  auto t0 = RateLimit::Clock::now();
  for (int i = 0; i < 3; i++) EXPECT_TRUE(limit.Allow("10.0.0.1", t0)) << i;
  EXPECT_FALSE(limit.Allow("10.0.0.1", t0));
  EXPECT_TRUE(limit.Allow("10.0.0.2", t0));  // another address is not held back
  // Three per minute: one request again after 20 seconds, not before.
  EXPECT_FALSE(limit.Allow("10.0.0.1", t0 + std::chrono::seconds(19)));
  // At 21 seconds one request has refilled, so exactly one is allowed.
  EXPECT_TRUE(limit.Allow("10.0.0.1", t0 + std::chrono::seconds(21)));
  EXPECT_FALSE(limit.Allow("10.0.0.1", t0 + std::chrono::seconds(21)));
  // A long pause refills to the limit, not beyond.
  auto later = t0 + std::chrono::hours(1);
  for (int i = 0; i < 3; i++) EXPECT_TRUE(limit.Allow("10.0.0.1", later)) << i;
  EXPECT_FALSE(limit.Allow("10.0.0.1", later));

  // A limit of 0 turns limiting off.
  RateLimit none(0);
  for (int i = 0; i < 1000; i++) ASSERT_TRUE(none.Allow("10.0.0.1", t0));
}

TEST(RateLimit, ManyAddressesDoNotGrowWithoutBound) {
  RateLimit limit(2);
  auto t0 = RateLimit::Clock::now();
  // Addresses a0 to a29999 arrive 5000 per minute, so the last 5000, a25000 to a29999, arrive in
  // minute 5.
  for (int i = 0; i < 30000; i++) {
    std::string address = std::to_string(i);
    address.insert(0, 1, 'a');
    limit.Allow(address, t0 + std::chrono::minutes(i / 5000));
  }
  // Addresses that were throttled recently are still held back.
  auto now = t0 + std::chrono::minutes(5);
  // a29999 used one of its two requests in minute 5, so one remains: its bucket is expected to
  // survive all the other addresses.
  EXPECT_TRUE(limit.Allow("a29999", now));
  EXPECT_FALSE(limit.Allow("a29999", now));
}

TEST(CommandLine, OptionsAndDefaults) {
  ServerOptions o;
  std::string error;
  ASSERT_TRUE(ParseCommandLine({}, o, error));
  EXPECT_EQ(o.Host, "127.0.0.1");
  EXPECT_EQ(o.Port, 8720);
  EXPECT_EQ(o.Database, "sqlite:vontel-results.db");
  EXPECT_FALSE(o.Durable);
  ASSERT_TRUE(ParseCommandLine({"--listen", "0.0.0.0:80", "--db", "postgresql://u@h/d",
                                "--threads", "4", "--rate-limit", "0", "--timeout", "2"},
                               o, error))
      << error;
  EXPECT_EQ(o.Host, "0.0.0.0");
  EXPECT_EQ(o.Port, 80);
  EXPECT_EQ(o.Database, "postgresql://u@h/d");
  EXPECT_EQ(o.Threads, 4);
  EXPECT_EQ(o.RateLimitPerMinute, 0);
  EXPECT_EQ(o.TimeoutSeconds, 2);
  ASSERT_TRUE(ParseCommandLine({"--durable"}, o, error));
  EXPECT_TRUE(o.Durable);
  // Square brackets around an IPv6 host are removed, leaving ::1.
  ASSERT_TRUE(ParseCommandLine({"--listen", "[::1]:9000"}, o, error));
  EXPECT_EQ(o.Host, "::1");
  ASSERT_TRUE(ParseCommandLine({"--help"}, o, error));
  EXPECT_TRUE(o.Help);
  EXPECT_FALSE(o.AsyncCommit);
  EXPECT_TRUE(o.TrustedProxies.empty());
  o = ServerOptions();
  ASSERT_TRUE(ParseCommandLine({"--async-commit", "--trusted-proxy", "10.0.0.1", "--trusted-proxy",
                                "::ffff:10.0.0.2", "--per-address", "4", "--max-connections", "64"},
                               o, error))
      << error;
  EXPECT_TRUE(o.AsyncCommit);
  EXPECT_EQ(o.TrustedProxies, (std::vector<std::string>{"10.0.0.1", "10.0.0.2"}));
  EXPECT_EQ(o.PerAddressMax, 4);
  EXPECT_EQ(o.ConnectionsMax, 64);

  // These are refused: an option without its value, a listen address lacking a host or port or
  // with a port past 65535 or not a number, and an empty database. So are 0 or 65 threads, a zero
  // timeout or per-address limit, unknown options and bare words, and a proxy given as a name or a
  // range. Durable with async commit together is refused, as is --levels empty or without its
  // value.
  const std::vector<std::vector<std::string>> bad = {
      {"--listen"}, {"--listen", "nohost"}, {"--listen", ":80"}, {"--listen", "h:99999"},
      {"--listen", "h:x"}, {"--db", ""}, {"--threads", "0"}, {"--threads", "65"},
      {"--timeout", "0"}, {"--frobnicate"}, {"extra"}, {"--trusted-proxy", "proxy.example"},
      {"--trusted-proxy", "10.0.0.1/8"}, {"--per-address", "0"}, {"--durable", "--async-commit"},
      {"--levels", ""}, {"--levels"},
  };
  for (const auto& args : bad) {
    // Each bad list starts from fresh options, and each refusal must put an explanation in error.
    ServerOptions fresh;
    EXPECT_FALSE(ParseCommandLine(args, fresh, error)) << args[0];
    EXPECT_FALSE(error.empty());
  }
}

// Level and player names are HTML-escaped on both the front page and the level page, with < > " &
// and ' becoming entities.
TEST(Pages, PlayerTextIsEscapedEverywhere) {
  const std::string evil = "<script>alert(\"x\")</script>&'";
  LevelBoard board{evil, 1, {{evil, evil, 83, 1, 0}}};
  for (const std::string& html : {FrontPage({board}, {board.Best[0]}), LevelPage(board)}) {
    EXPECT_EQ(html.find("<script>"), std::string::npos);
    EXPECT_NE(html.find("&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt;&amp;&#39;"),
              std::string::npos);
    EXPECT_NE(html.find("1:23"), std::string::npos);
  }
  // Links carry the level name encoded, so it cannot end the attribute.
  EXPECT_NE(FrontPage({board}, {}).find("/vontel2/level?name=%3Cscript%3Ealert%28%22x%22%29"),
            std::string::npos);
  // EncodeQueryItem writes a space as %20 rather than '+', encodes '+' itself, and encodes each
  // UTF-8 byte with uppercase hex.
  EXPECT_EQ(EncodeQueryItem("a b+\xC3\xA9"), "a%20b%2B%C3%A9");
}

// Page(key, build, now) returns the page kept for key unless it is a second old or Changed() has
// marked everything stale; in that case build runs and its result is kept.
TEST(PageCache, RebuildsAfterAStoreOrWhenOld) {
  PageCache cache(std::chrono::seconds(1));
  int builds = 0;
  auto build = [&] { return "page " + std::to_string(++builds); };
  auto t0 = PageCache::Clock::now();
  EXPECT_EQ(cache.Page("/", build, t0), "page 1");
  EXPECT_EQ(cache.Page("/", build, t0 + std::chrono::milliseconds(900)), "page 1");
  EXPECT_EQ(cache.Page("level A", build, t0), "page 2");  // each key its own page
  cache.Changed();
  EXPECT_EQ(cache.Page("/", build, t0 + std::chrono::milliseconds(900)), "page 3");
  EXPECT_EQ(cache.Page("level A", build, t0), "page 4");
  // Page 3 was built at 900 ms, so at 1900 ms it is a full second old and is rebuilt.
  EXPECT_EQ(cache.Page("/", build, t0 + std::chrono::milliseconds(1900)), "page 5");
  // Many keys do not grow it without bound, and it still answers right.
  for (int i = 0; i < 1000; i++) cache.Page(std::to_string(i), build, t0);
  // Key 7 was filled early among 1000 keys and is expected to be gone, so the builder given here
  // runs.
  EXPECT_EQ(cache.Page("7", [] { return std::string("fresh"); }, t0), "fresh");
}

TEST(PageCache, AStoredResultRebuildsOnlyThePagesItShowsOn) {
  PageCache cache(std::chrono::seconds(1));
  int builds = 0;
  auto build = [&] { return "page " + std::to_string(++builds); };
  auto t0 = PageCache::Clock::now();
  cache.Page("/", build, t0);        // page 1
  cache.Page("level A", build, t0);  // page 2
  cache.Page("level B", build, t0);  // page 3
  // Changed with keys marks only those pages stale, so level B still has page 3.
  cache.Changed({"/", "level A"});
  EXPECT_EQ(cache.Page("/", build, t0), "page 4");
  EXPECT_EQ(cache.Page("level A", build, t0), "page 5");
  EXPECT_EQ(cache.Page("level B", build, t0), "page 3");
  // A change while a page is being built leaves that build stale.
  EXPECT_EQ(cache.Page("level B", [&] {
    cache.Changed({"level B"});
    return std::string("built before the change");
  }, t0 + std::chrono::seconds(2)), "built before the change");
  EXPECT_EQ(cache.Page("level B", build, t0 + std::chrono::seconds(2)), "page 6");
  // Changes to many keys keep the bookkeeping bounded and the answers right.
  for (int i = 0; i < 1000; i++) cache.Changed({"level " + std::to_string(i)});
  // Although / was not among the 1000 changed keys, it is expected to be rebuilt once, as page 7,
  // and then served from the cache again.
  EXPECT_EQ(cache.Page("/", build, t0), "page 7");
  EXPECT_EQ(cache.Page("/", build, t0), "page 7");
}
