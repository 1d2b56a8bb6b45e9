/*
 * Turns a parsed request into an HttpResponse and the bytes sent for it. RouteRequest picks a
 * handler by method and exact path. Replay uploads and downloads go to the replay handlers. The
 * import path stores a result through the store and tells the page cache which pages changed. The
 * front and level pages are asked of the page cache, with a function that builds them from the
 * store. SerializeResponse writes every answer with the same security headers. TextAnswer and Page
 * differ only in content type and caching header.
 */
#include "http_routes.h"

#include "core/results_protocol.h"
#include "import.h"
#include "pages.h"
#include "replay_route.h"

namespace {

// Where the page cache keeps each page.
const std::string FrontPageKey = "/";
// The "level " prefix keeps level keys apart from FrontPageKey, even for a level named "/".
std::string LevelPageKey(const std::string& level) { return "level " + level; }

HttpResponse Page(int status, std::string html) {
  HttpResponse r;
  r.Status = status;
  r.ContentType = "text/html; charset=utf-8";
  r.Body = std::move(html);
  // Pages change as results are stored, so a browser revalidates them before reuse.
  r.ExtraHeaders = "Cache-Control: no-cache\r\n";
  return r;
}

}  // namespace

const char* StatusText(int status) {
  switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 409: return "Conflict";
    case 411: return "Length Required";
    case 408: return "Request Timeout";
    case 413: return "Content Too Large";
    case 414: return "URI Too Long";
    case 422: return "Unprocessable Content";
    case 429: return "Too Many Requests";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    case 505: return "HTTP Version Not Supported";
  }
  // Any status not listed goes out with its own number and the generic reason phrase "Error".
  return "Error";
}

HttpResponse TextAnswer(int status, const std::string& line) {
  HttpResponse r;
  r.Status = status;
  r.ContentType = "text/plain; charset=utf-8";
  // The body gets a trailing newline: TextAnswer(200, "pong") has the 5-byte body "pong\n".
  r.Body = line + "\n";
  return r;
}

std::string SerializeResponse(const HttpResponse& response, bool keepAlive) {
  std::string out = "HTTP/1.1 " + std::to_string(response.Status) + " " +
                    StatusText(response.Status) + "\r\n";
  out += "Content-Type: " + response.ContentType + "\r\n";
  // This is the body's size even when HeadOnly drops the body, so a HEAD reports the length a GET
  // would get.
  out += "Content-Length: " + std::to_string(response.Body.size()) + "\r\n";
  out += keepAlive ? "Connection: keep-alive\r\n" : "Connection: close\r\n";
  // The pages load nothing but their own style sheet, run no script, and are never framed.
  out += "Content-Security-Policy: default-src 'none'; style-src 'self'; base-uri 'none'; "
         "form-action 'none'; frame-ancestors 'none'\r\n"
         "X-Content-Type-Options: nosniff\r\n"
         "X-Frame-Options: DENY\r\n"
         "Referrer-Policy: no-referrer\r\n"
         "Accept-Ranges: none\r\n";
  // Each extra header must be a whole line ending in CRLF, because they are pasted in just before
  // the blank line.
  out += response.ExtraHeaders;
  out += "\r\n";
  if (!response.HeadOnly) out += response.Body;
  return out;
}

HttpResponse RouteRequest(const HttpRequest& request, RouteContext& context) {
  bool head = request.Method == "HEAD";
  // Checked before the method filter, so the one POST route is not answered 405.
  if (request.Method == "POST" && request.Path == ReplayPath)
    return HandleReplayUpload(request, context);
  if (request.Method != "GET" && !head) {
    HttpResponse r = TextAnswer(405, "Only GET and HEAD are answered here.");
    r.ExtraHeaders = "Allow: GET, HEAD\r\n";
    return r;
  }
  // Paths are matched as sent: an encoded slash or dot names no page.
  const std::string& path = request.Path;
  HttpResponse r;
  if (path == ImportPath) {
    // Only a GET stores: a HEAD (or a prefetch that asks for one) changes nothing.
    if (head) {
      r = TextAnswer(405, "Results are sent with GET.");
      r.ExtraHeaders = "Allow: GET\r\n";
      r.HeadOnly = true;
      return r;
    }
    // context.Levels is null when no levels directory was given, as the front sets it up.
    ImportAnswer answer = HandleImport(context.Store, request.Query, context.Levels);
    // A stored result shows on the front page and on its level's page, nowhere else.
    if (answer.Stored) context.Pages.Changed({FrontPageKey, LevelPageKey(answer.Level)});
    r = TextAnswer(answer.Status, answer.Text);
  } else if (path == FrontPagePath || path == ResultsSiteRoot) {
    r = Page(200, context.Pages.Page(FrontPageKey, [&] {
      return FrontPage(context.Store.Levels(FrontPagePerLevel),
                       context.Store.Latest(LatestLimit));
    }));
  } else if (path == LevelPagePath) {
    std::string name = QueryParameter(request.Query, "name");
    // An empty or over-long name gets 404 before any cache key is made or the store is asked.
    if (name.empty() || name.size() > 4 * ItemBytesMax) {
      r = Page(404, NotFoundPage());
    } else {
      r = Page(200, context.Pages.Page(LevelPageKey(name), [&] {
        return LevelPage(context.Store.Level(name, LevelPageLimit));
      }));
    }
  } else if (path == ReplayPath) {
    r = HandleReplayDownload(request, context);
  } else if (path == StyleSheetPath) {
    r.ContentType = "text/css; charset=utf-8";
    r.Body = PageStyle();
    // The style sheet is fixed text, so browsers may reuse it for an hour without asking again.
    r.ExtraHeaders = "Cache-Control: max-age=3600\r\n";
  } else if (path == PingPath) {
    // A fixed answer that touches no database: a health check, and the benchmark's yardstick.
    r = TextAnswer(200, "pong");
  } else {
    r = Page(404, NotFoundPage());
  }
  // Set last, so every answer built above loses its body for a HEAD. The import route's HEAD
  // answer returned earlier with its own 405.
  r.HeadOnly = head;
  return r;
}
