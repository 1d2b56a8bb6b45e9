// The HTTP client against servers of the test's own on 127.0.0.1: the request as sent, and
// which events each outcome raises, in order.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/http_client.h"
#include "support/test_http_server.h"

namespace {

// A client whose events are written down in the order they come.
struct RecordingClient {
  THttpClient client;
  std::vector<std::string> events;
  int idlePasses = 0;
  RecordingClient() {
    // Each handler appends a fixed label, so a test compares the whole ordered sequence, such as
    // {"resolved", "connect", "success"}.
    client.OnHostResolved = [this] { events.push_back("resolved"); };
    client.OnConnect = [this] { events.push_back("connect"); };
    client.OnSuccess = [this] { events.push_back("success"); };
    client.OnFailure = [this] { events.push_back("failure"); };
    client.OnConnectionFailed = [this] { events.push_back("connection failed"); };
    client.OnInvalidHost = [this] { events.push_back("invalid host"); };
    // OnIdle runs while a Get waits, which lets tests replace it to act in the middle of a
    // transfer.
    client.OnIdle = [this] { idlePasses++; };
  }
};

using Events = std::vector<std::string>;

}  // namespace

TEST(HttpClient, SendsOneHttp10GetOfThePathAsGiven) {
  TestHttpServer server(HttpResponse(200, "stored"));
  RecordingClient r;
  // The query holds '+' signs and the escapes %2B and %26; the request line must carry them byte
  // for byte, neither decoded nor encoded again.
  r.client.Get(server.Address() + "/vontel2/import.php3?mirvak+A%2BB+x%26y+83");
  EXPECT_EQ(server.RequestLine(), "GET /vontel2/import.php3?mirvak+A%2BB+x%26y+83 HTTP/1.0");
  // The Host header holds the address as given, port included.
  EXPECT_NE(server.Request().find("\r\nHost: " + server.Address() + "\r\n"), std::string::npos)
      << server.Request();
  EXPECT_EQ(r.client.Body, "stored");
  // Get returns only when the exchange has ended: every event is already recorded once it returns.
  EXPECT_EQ(r.events, (Events{"resolved", "connect", "success"}));
  EXPECT_FALSE(r.client.Busy());
}

TEST(HttpClient, StatusDecidesBetweenSuccessAndFailure) {
  struct Case {
    int status;
    const char* event;
  };
  // Any 2xx, up to 299, is a success; a 301 is not followed and counts as a failure.
  const std::vector<Case> cases = {{200, "success"}, {204, "success"}, {299, "success"},
                                   {301, "failure"}, {404, "failure"}, {500, "failure"}};
  for (const Case& c : cases) {
    // A 204 is sent with an empty body, since that status carries none.
    TestHttpServer server(HttpResponse(c.status, c.status == 204 ? "" : "page"));
    RecordingClient r;
    r.client.Get(server.Address() + "/x");
    EXPECT_EQ(r.events, (Events{"resolved", "connect", c.event})) << c.status;
    EXPECT_EQ(r.client.StatusCode(), c.status);
  }
}

TEST(HttpClient, RefusedConnectionFails) {
  RefusingPort port;
  RecordingClient r;
  r.client.Get(port.Address() + "/x");
  // Resolved but never connected: the refusal happens at the connect stage.
  EXPECT_EQ(r.events, (Events{"resolved", "connection failed"}));
}

TEST(HttpClient, NameThatDoesNotResolveIsAnInvalidHost) {
  RecordingClient r;
  r.client.Get("no-such-results-server.invalid/x");
  // A name under .invalid never resolves, so no other event comes before or after the invalid
  // host.
  EXPECT_EQ(r.events, (Events{"invalid host"}));
}

TEST(HttpClient, ServerThatNeverAnswersTimesOutAsAFailedConnection) {
  // The silent server takes the request but never answers.
  TestHttpServer server("", TestHttpServer::Silent);
  RecordingClient r;
  // A short timeout keeps the test fast; once it runs out after the connect, the outcome is a
  // failed connection.
  r.client.TimeoutMilliseconds = 300;
  r.client.Get(server.Address() + "/x");
  EXPECT_TRUE(server.RequestArrived());
  EXPECT_EQ(r.events, (Events{"resolved", "connect", "connection failed"}));
  // When the timeout runs out, the client also closes its socket.
  EXPECT_TRUE(server.WaitForClientClose());
}

TEST(HttpClient, DefaultTimeOutIsAtMostTwentySecondsAndAConnectionFiveOfThem) {
  THttpClient client;
  EXPECT_GT(client.TimeoutMilliseconds, 0);
  EXPECT_LE(client.TimeoutMilliseconds, 20000);
  EXPECT_GT(client.ConnectTimeoutMilliseconds, 0);
  EXPECT_LE(client.ConnectTimeoutMilliseconds, 5000);
}

// A POST sends its body as plain text and raises no events: its outcome tells how it ended.
TEST(HttpClient, PostSendsItsBodyAndReturnsTheOutcomeWithoutEvents) {
  {
    // A 422 still counts as Answered: Post reports that a reply came, and the status is read from
    // StatusCode.
    TestHttpServer server(HttpResponse(422, "time differs"));
    RecordingClient r;
    EXPECT_EQ(r.client.Post(server.Address() + "/vontel2/replay?name=Anna", "vontel replay 1\n"),
              HttpOutcome::Answered);
    EXPECT_EQ(server.RequestLine(), "POST /vontel2/replay?name=Anna HTTP/1.0");
    EXPECT_NE(server.Request().find("\r\nContent-Type: text/plain\r\n"), std::string::npos);
    // 16 is the length of "vontel replay 1\n": 15 characters and the newline.
    EXPECT_NE(server.Request().find("\r\nContent-Length: 16\r\n"), std::string::npos);
    EXPECT_EQ(r.client.StatusCode(), 422);
    EXPECT_EQ(r.client.Body, "time differs");
    EXPECT_TRUE(r.events.empty());
  }
  RefusingPort port;
  RecordingClient r;
  EXPECT_EQ(r.client.Post(port.Address() + "/x", "body"), HttpOutcome::ConnectionFailed);
  EXPECT_EQ(r.client.Post("no-such-results-server.invalid/x", "body"), HttpOutcome::InvalidHost);
  // A server that closes without any answer makes Post report Failed.
  TestHttpServer hangUp("", TestHttpServer::HangUp);
  EXPECT_EQ(r.client.Post(hangUp.Address() + "/x", "body"), HttpOutcome::Failed);
  EXPECT_TRUE(r.events.empty());
  EXPECT_FALSE(r.client.Busy());
}

// A hang-up during Get maps to no event: HttpError is thrown after the events raised so far.
TEST(HttpClient, OtherFailuresThrowAfterTheirEvents) {
  TestHttpServer server("", TestHttpServer::HangUp);
  RecordingClient r;
  EXPECT_THROW(r.client.Get(server.Address() + "/x"), HttpError);
  EXPECT_EQ(r.events, (Events{"resolved", "connect"}));
  EXPECT_FALSE(r.client.Busy());
}

TEST(HttpClient, CancelWhileRunningEndsTheTransferWithoutFurtherEvents) {
  TestHttpServer server("", TestHttpServer::Silent);
  RecordingClient r;
  r.client.OnIdle = [&] {
    // The cancel is issued from inside OnIdle once the request has arrived, so it meets a running
    // transfer.
    if (server.RequestArrived()) r.client.Cancel();
  };
  r.client.Get(server.Address() + "/x");
  EXPECT_EQ(r.events, (Events{"resolved", "connect"}));
  EXPECT_TRUE(server.WaitForClientClose());
  EXPECT_FALSE(r.client.Busy());
  r.client.Cancel();  // harmless when nothing runs
}

TEST(HttpClient, MessagesKeepFlowingAndASecondGetIsRefusedWhileOneRuns) {
  TestHttpServer server("", TestHttpServer::Silent);
  RecordingClient r;
  bool refused = false;
  // A second Get from inside OnIdle while the first runs must throw HttpError; the flag stops
  // further attempts after the first refusal.
  r.client.OnIdle = [&] {
    if (!refused) {
      try {
        r.client.Get(server.Address() + "/again");
      } catch (const HttpError&) {
        refused = true;
      }
    }
    if (server.RequestArrived()) r.client.Cancel();
  };
  r.client.Get(server.Address() + "/first");
  EXPECT_TRUE(refused);
  // A single connection shows that the refused Get opened none of its own.
  EXPECT_EQ(server.Connections(), 1);
  EXPECT_EQ(server.RequestLine(), "GET /first HTTP/1.0");
}

TEST(HttpClient, LongAnswerIsKeptUpToTheLimit) {
  // The body is 5000 bytes over the limit; Body is cut to exactly BodyLimit and the transfer still
  // ends in success.
  std::string body(THttpClient::BodyLimit + 5000, 'a');
  TestHttpServer server(HttpResponse(200, body));
  RecordingClient r;
  r.client.Get(server.Address() + "/x");
  EXPECT_EQ(r.client.Body.size(), THttpClient::BodyLimit);
  EXPECT_EQ(r.events.back(), "success");
}

TEST(HttpClient, ProxySettingsOfTheEnvironmentAreIgnored) {
  RefusingPort proxy;
  // Both spellings point at a refusing port, so a client that used either would fail instead of
  // reading "direct".
  setenv("http_proxy", ("http://" + proxy.Address()).c_str(), 1);
  setenv("HTTP_PROXY", ("http://" + proxy.Address()).c_str(), 1);
  TestHttpServer server(HttpResponse(200, "direct"));
  RecordingClient r;
  r.client.Get(server.Address() + "/x");
  // Unset before the assertions run, so a failure cannot leave the proxy setting to later tests.
  unsetenv("http_proxy");
  unsetenv("HTTP_PROXY");
  EXPECT_EQ(r.client.Body, "direct");
}

TEST(HttpClient, ClosingTheGameEndsARunningTransfer) {
  TestHttpServer server("", TestHttpServer::Silent);
  RecordingClient r;
  r.client.OnIdle = [&] {
    // Setting CloseRequested during the transfer ends Get with neither success nor failure; it is
    // reset right after so later tests start clean.
    if (server.RequestArrived()) Application.CloseRequested = true;
  };
  r.client.Get(server.Address() + "/x");
  Application.CloseRequested = false;
  EXPECT_EQ(r.events, (Events{"resolved", "connect"}));
  EXPECT_TRUE(server.WaitForClientClose());
}
