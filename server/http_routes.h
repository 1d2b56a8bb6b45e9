#pragma once
// What the server answers to one parsed request: the import, the pages, the health check.
#include <set>
#include <string>

#include "http_request.h"
#include "page_cache.h"
#include "result_store.h"

struct HttpResponse {
  int Status = 200;
  std::string ContentType;
  std::string Body;
  std::string ExtraHeaders;  // whole lines, each ending in CRLF
  bool HeadOnly = false;     // a HEAD request: the head without the body
};

struct ReplayCheck;

struct RouteContext {
  ResultStore& Store;
  PageCache& Pages;
  const std::set<std::string>* Levels;  // the levels taking results; null: any
  ReplayCheck* Replays = nullptr;        // the levels replays are raced on; null: none
};

HttpResponse RouteRequest(const HttpRequest& request, RouteContext& context);
// A one-line plain-text answer, the kind every refusal gets.
HttpResponse TextAnswer(int status, const std::string& line);
// Status line, headers (with the security headers every answer carries) and body.
std::string SerializeResponse(const HttpResponse& response, bool keepAlive);
const char* StatusText(int status);
