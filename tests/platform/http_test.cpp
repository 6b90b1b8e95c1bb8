/*
 * Runs the HTTP client against local test servers inside one thread. Neither side advances by
 * itself: a test starts requests with get(), then pump() or runUntil() polls servers and client in
 * turn until a condition holds, and the handlers record the events. The tests cover headers,
 * progress, redirects, failures, cancelling, handlers that start or cancel requests, polling by
 * the frame loop, and certificate checks. Several downloads go to a temporary folder, whose
 * listing shows whether partial files were left over.
 */
#include "platform/http.h"

#include <gtest/gtest.h>

#include <chrono>

#include "app/settings.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/runtime.h"
#include "support/http_server.h"
#include "temp_folder.h"

using platform::HttpClient;
using platform::HttpEvent;
using platform::HttpPhase;
using platform::HttpRequest;
using support::HttpServer;
using support::HttpServerRequest;
using support::HttpServerResponse;

namespace {

// Every event of one request, in order.
struct Recorder {
  std::vector<HttpEvent> events;

  std::function<void(const HttpEvent&)> handler() {
    // The handler keeps a pointer to this recorder, so the recorder has to stay in place for as
    // long as its request can report events.
    return [this](const HttpEvent& e) { events.push_back(e); };
  }
  bool ended() const { return !events.empty() && events.back().phase == HttpPhase::ended; }
  // Needs at least one event; the tests wait for ended() or check the count first.
  const HttpEvent& last() const { return events.back(); }
};

// Runs frames until the condition holds. The time limit only keeps a broken
// run from hanging.
bool runUntil(const std::function<void()>& frame, const std::function<bool()>& done) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  // The condition is tested before each frame, so nothing is polled if it already holds.
  while (!done()) {
    if (std::chrono::steady_clock::now() > limit) return false;
    frame();
  }
  return true;
}

// Polls the server and the client in turn, as the frame loop would.
bool pump(HttpServer& server, HttpClient& client, const std::function<bool()>& done) {
  return runUntil(
      [&] {
        server.poll();
        client.poll();
      },
      done);
}

std::string bigBody(size_t size) {
  std::string body(size, '\0');
  // The letters repeat every 26 bytes, so byte 26 is "a" again. Blocks that are lost or swapped
  // then change the text, which a body of one repeated letter would not reveal.
  for (size_t i = 0; i < size; ++i) body[i] = static_cast<char>('a' + i % 26);
  return body;
}

class Http : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here keeps the test body from running against a server that cannot answer.
    ASSERT_TRUE(server.listening());
    // Echoes one request header, so the body proves that the header arrived. Without the header
    // the body is "file " with nothing after it.
    server.on("/data", [](const HttpServerRequest& r) {
      return HttpServerResponse{.body = "file " + r.header("file-name")};
    });
  }

  HttpServer server;
  HttpClient client;
  TempFolder folder;
};

}  // namespace

TEST_F(Http, RequestHeadersArriveAndTheBodyComesBackInMemory) {
  Recorder recorder;
  client.get({.url = server.url("/data?x=1"),
              .headers = {{"unique-token", "t0k"}, {"asset-type", "map"}, {"file-name", "map_3"}},
              .onEvent = recorder.handler()});
  ASSERT_TRUE(pump(server, client, [&] { return recorder.ended(); }));

  ASSERT_EQ(server.requests().size(), 1u);
  const HttpServerRequest& request = server.requests().front();
  EXPECT_EQ(request.method, "GET");
  EXPECT_EQ(request.path, "/data");
  EXPECT_EQ(request.query, "x=1");
  // Sent in lower case and looked up in mixed case: header names are compared without regard to
  // case. A header that was not sent reads as an empty string.
  EXPECT_EQ(request.header("Unique-Token"), "t0k");
  EXPECT_EQ(request.header("asset-type"), "map");
  EXPECT_EQ(request.header("starterpack"), "");

  // The first and the last event are certain; how many progress events lie between them depends on
  // how the data arrives.
  ASSERT_GE(recorder.events.size(), 2u);
  EXPECT_EQ(recorder.events.front().phase, HttpPhase::began);
  const HttpEvent& ended = recorder.last();
  EXPECT_FALSE(ended.isError);
  EXPECT_EQ(ended.status, 200);
  EXPECT_EQ(ended.body, "file map_3");
  // "file map_3" is 10 bytes long.
  EXPECT_EQ(ended.bytesTransferred, 10);
  EXPECT_EQ(ended.bytesEstimated, 10);
  EXPECT_EQ(client.pending(), 0u);
}

TEST_F(Http, ProgressOfAFileDownloadRisesToTheTotal) {
  const std::string body = bigBody(1 << 20);
  server.on("/big", [&](const HttpServerRequest&) {
    // 1 MiB at 64 KiB per poll takes 16 polls, which leaves ample room for the more than 4
    // progress events expected below.
    return HttpServerResponse{.body = body, .bytesPerPoll = 64 * 1024};
  });
  const auto target = folder.path() / "map.json";
  // The download has to replace this content, not append to it or fail because the file exists.
  ASSERT_TRUE(platform::files::writeText(target, "old"));
  Recorder recorder;
  client.get({.url = server.url("/big"), .file = target, .onEvent = recorder.handler()});
  ASSERT_TRUE(pump(server, client, [&] { return recorder.ended(); }));

  std::vector<HttpPhase> phases;
  long long previous = 0;
  for (const HttpEvent& e : recorder.events) {
    phases.push_back(e.phase);
    EXPECT_GE(e.bytesTransferred, previous);
    // The total is known from the first event on.
    EXPECT_EQ(e.bytesEstimated, 1 << 20);
    previous = e.bytesTransferred;
  }
  EXPECT_EQ(phases.front(), HttpPhase::began);
  EXPECT_GT(std::count(phases.begin(), phases.end(), HttpPhase::progress), 4);
  // The event before the last one already reports the full size, so a progress display reaches its
  // end before the request does.
  EXPECT_EQ(recorder.events[recorder.events.size() - 2].bytesTransferred, 1 << 20);
  EXPECT_FALSE(recorder.last().isError);
  EXPECT_EQ(recorder.last().file, target);
  EXPECT_EQ(recorder.last().bytesTransferred, 1 << 20);
  EXPECT_EQ(platform::files::readText(target), body);
  // Only the target remains; a partial file next to it would make the count 2.
  EXPECT_EQ(platform::files::list(folder.path())->size(), 1u);
}

TEST_F(Http, StatusesAreReportedWithTheirBodiesAndRedirectsAreFollowed) {
  server.on("/busy",
            [](const HttpServerRequest&) { return HttpServerResponse{.status = 429, .body = "slow"}; });
  server.on("/moved", [&](const HttpServerRequest&) {
    return HttpServerResponse{.status = 302, .headers = {{"Location", server.url("/data")}}};
  });
  struct Case {
    const char* path;
    int status;
    const char* body;
  };
  // An HTTP error status is still a completed exchange, so isError stays false and the body is
  // delivered. "/missing" has no handler and gets the server's own 404. "/moved" ends at "/data"
  // with status 200; the request has no file-name header, hence the bare "file ".
  for (const Case& c :
       {Case{"/missing", 404, "not found"}, Case{"/busy", 429, "slow"}, Case{"/moved", 200, "file "}}) {
    Recorder recorder;
    client.get({.url = server.url(c.path), .onEvent = recorder.handler()});
    ASSERT_TRUE(pump(server, client, [&] { return recorder.ended(); }));
    EXPECT_FALSE(recorder.last().isError) << c.path;
    EXPECT_EQ(recorder.last().status, c.status) << c.path;
    EXPECT_EQ(recorder.last().body, c.body) << c.path;
  }
}

TEST(HttpRedirects, KeepTheSchemeOrGoToHttpsAndTakeTheHeadersToTheSameHostOnly) {
  HttpServer plain;
  HttpServer secure({.scheme = support::HttpScheme::https});
  ASSERT_TRUE(plain.listening() && secure.listening());
  const auto at = [](const HttpServer& server, const char* scheme, const char* host, const char* path) {
    return std::string(scheme) + "://" + host + ":" + std::to_string(server.port()) + path;
  };
  const auto redirect = [](std::string location) {
    // The location is captured by value because the returned handler outlives this call.
    return [location](const HttpServerRequest&) {
      return HttpServerResponse{.status = 302, .body = "moved", .headers = {{"Location", location}}};
    };
  };
  const auto named = [](const char* prefix) {
    return [prefix](const HttpServerRequest& r) {
      // The body names the server that answered and the headers it received: "plain map_3|t0k" if
      // both came along, "plain |" if both were dropped.
      return HttpServerResponse{.body = prefix + r.header("file-name") + "|" + r.header("unique-token")};
    };
  };
  plain.on("/data", named("plain "));
  secure.on("/data", named("secure "));
  plain.on("/same", redirect(at(plain, "http", "127.0.0.1", "/data")));
  // The same server and port, but a different host name, which is enough for the headers to be
  // left out.
  plain.on("/other", redirect(at(plain, "http", "localhost", "/data")));
  // The port and the scheme change here while the host stays, and the headers are still sent.
  plain.on("/up", redirect(at(secure, "https", "127.0.0.1", "/data")));
  // Points at itself, so the limit on redirects is what ends the request.
  plain.on("/loop", redirect(at(plain, "http", "127.0.0.1", "/loop")));
  secure.on("/down", redirect(at(plain, "http", "127.0.0.1", "/data")));
  // Makes the client accept the certificate of the secure server; the cases that touch https
  // depend on it.
  HttpClient client({.caFile = secure.certificateFile().string()});
  TempFolder folder;
  struct Case {
    std::string url;
    const char* body;  // nullptr: a network error
    const char* error;
  };
  for (const Case& c :
       {Case{at(plain, "http", "127.0.0.1", "/same"), "plain map_3|t0k", ""},
        Case{at(plain, "http", "127.0.0.1", "/other"), "plain |", ""},
        Case{at(plain, "http", "127.0.0.1", "/up"), "secure map_3|t0k", ""},
        Case{at(secure, "https", "127.0.0.1", "/down"), nullptr, "redirect from https to http refused"},
        Case{at(plain, "http", "127.0.0.1", "/loop"), nullptr, "more than 5 redirects"}}) {
    // Counted per case, because the earlier cases have already sent requests to the plain server.
    const size_t plainBefore = plain.requests().size();
    // All cases share this file. Comparing its whole content also shows that the "moved" body of
    // the redirect itself was not saved.
    const auto file = folder.path() / "bundle.json";
    Recorder recorder;
    client.get({.url = c.url,
                .headers = {{"unique-token", "t0k"}, {"file-name", "map_3"}},
                .file = file,
                .onEvent = recorder.handler()});
    // pump() drives a single server, and a redirect may lead from one of these to the other.
    ASSERT_TRUE(runUntil(
        [&] {
          plain.poll();
          secure.poll();
          client.poll();
        },
        [&] { return recorder.ended(); }));
    EXPECT_EQ(recorder.last().isError, c.body == nullptr) << c.url;
    if (c.body != nullptr) {
      EXPECT_EQ(platform::files::readText(file), c.body) << c.url;
    }
    EXPECT_EQ(recorder.last().error, c.error) << c.url;
    if (c.url.ends_with("/down")) {
      EXPECT_EQ(plain.requests().size(), plainBefore);  // nothing went out in clear
    }
  }
}

TEST_F(Http, FailedTransfersEndWithAnErrorAndKeepTheEarlierFile) {
  const auto target = folder.path() / "keep.json";
  ASSERT_TRUE(platform::files::writeText(target, "earlier"));
  int refusedPort = 0;
  {
    HttpServer closed;
    refusedPort = closed.port();
  }
  Recorder refused, badHeader, badScheme, noFolder;
  client.get({.url = "http://127.0.0.1:" + std::to_string(refusedPort) + "/data",
              .file = target,
              .onEvent = refused.handler()});
  // The line break inside the value would otherwise put a second header, "x: y", into the request.
  client.get(
      {.url = server.url("/data"), .headers = {{"file-name", "a\r\nx: y"}}, .onEvent = badHeader.handler()});
  client.get({.url = "file:///etc/passwd", .onEvent = badScheme.handler()});
  client.get({.url = server.url("/data"), .file = folder.path() / "no" / "x", .onEvent = noFolder.handler()});
  // Even a request that is refused at once does not call its handler from within get(); the error
  // arrives with a later poll.
  EXPECT_TRUE(badHeader.events.empty());
  ASSERT_TRUE(pump(server, client, [&] { return client.pending() == 0; }));

  for (const Recorder* r : {&refused, &badHeader, &badScheme, &noFolder}) {
    // A failure before any response gives a single ended event, with no began before it.
    ASSERT_EQ(r->events.size(), 1u);
    EXPECT_EQ(r->last().phase, HttpPhase::ended);
    EXPECT_TRUE(r->last().isError);
    EXPECT_FALSE(r->last().error.empty());
  }
  // This includes the request with the missing target folder: it fails before anything is sent.
  EXPECT_TRUE(server.requests().empty());
  EXPECT_EQ(platform::files::readText(target), "earlier");
  // Only keep.json is there, so the missing folder "no" was not created either.
  EXPECT_EQ(platform::files::list(folder.path())->size(), 1u);
}

TEST_F(Http, SeveralRunAtOnceAndACancelledOneReportsNothing) {
  // The delay of 50 polls keeps both slow requests open while the fast one finishes and the cancel
  // takes place.
  server.on("/slow",
            [](const HttpServerRequest&) { return HttpServerResponse{.body = "slow", .delayPolls = 50}; });
  std::vector<std::string> finished;
  auto note = [&](const HttpEvent& e) {
    if (e.phase == HttpPhase::ended) finished.push_back(e.body);
  };
  Recorder cancelled;
  client.get({.url = server.url("/slow"), .onEvent = note});
  const int doomed =
      client.get({.url = server.url("/slow"), .file = folder.path() / "x", .onEvent = cancelled.handler()});
  client.get({.url = server.url("/data"), .headers = {{"file-name", "fast"}}, .onEvent = note});
  // Waits until the server has seen all three, so that the cancel hits a request already in flight
  // and not one still waiting to be sent.
  ASSERT_TRUE(pump(server, client, [&] { return server.requests().size() == 3; }));
  EXPECT_TRUE(client.cancel(doomed));
  // The id is no longer known after the first cancel.
  EXPECT_FALSE(client.cancel(doomed));
  ASSERT_TRUE(pump(server, client, [&] { return client.pending() == 0; }));

  // Listed by completion, not by start: the slow request was started first.
  EXPECT_EQ(finished, (std::vector<std::string>{"file fast", "slow"}));
  EXPECT_TRUE(cancelled.events.empty());
  EXPECT_TRUE(platform::files::list(folder.path())->empty());
}

TEST_F(Http, HandlersMayStartAndCancelRequestsAndTheirExceptionsStayInside) {
  platform::console::Capture console;
  Recorder second;
  client.get({.url = server.url("/data"), .onEvent = [&](const HttpEvent& e) {
                // Without this return the began event would also start a request and throw, and
                // the count of one message below would not hold.
                if (e.phase != HttpPhase::ended) return;
                client.get({.url = server.url("/data"), .onEvent = second.handler()});
                throw std::runtime_error("handler broke");
              }});
  // The request started inside the handler has to finish even though that handler threw right
  // afterwards.
  ASSERT_TRUE(pump(server, client, [&] { return second.ended(); }));
  EXPECT_EQ(console.count("HTTP event handler failed: handler broke"), 1u);

  const int self = client.get({.url = server.url("/data"), .onEvent = [&](const HttpEvent&) {}});
  // Cancels a different request from inside an event. That one may already have ended, so the
  // result is ignored; what counts is that both leave the pending list.
  client.get({.url = server.url("/data"), .onEvent = [&](const HttpEvent&) { client.cancel(self); }});
  ASSERT_TRUE(pump(server, client, [&] { return client.pending() == 0; }));
}

TEST_F(Http, TheFrameLoopPollsTheClientWhileItLives) {
  platform::Runtime runtime;
  Recorder recorder;
  {
    HttpClient framed;
    // From here on runtime.step() does the polling, and the test does not call poll() on this
    // client.
    framed.pollEachFrame(runtime);
    framed.get({.url = server.url("/data"), .onEvent = recorder.handler()});
    const auto frame = [&] {
      server.poll();
      runtime.step();
    };
    EXPECT_TRUE(runUntil(frame, [&] { return recorder.ended(); }));
    // Still open when the client is destroyed at the end of the block. The ten frames afterwards
    // must neither reach the destroyed client nor add events.
    framed.get({.url = server.url("/data"), .onEvent = recorder.handler()});
  }
  const size_t seen = recorder.events.size();
  for (int frame = 0; frame < 10; ++frame) {
    server.poll();
    runtime.step();
  }
  EXPECT_EQ(recorder.events.size(), seen);
}

TEST(Https, WorksWithTheServersCertificateAsCaFileAndFailsVerificationWithout) {
  HttpServer server({.scheme = support::HttpScheme::https});
  ASSERT_TRUE(server.listening());
  server.on("/data", [](const HttpServerRequest&) { return HttpServerResponse{.body = "secure"}; });
  // The certificate has to be valid for the address and for the name, so the URL is built by hand
  // for each.
  for (const char* host : {"127.0.0.1", "localhost"}) {
    resetSettings();
    settings().caFile = server.certificateFile().string();
    HttpClient trusting({.caFile = settings().caFile});
    Recorder ok;
    const std::string url = "https://" + std::string(host) + ":" + std::to_string(server.port()) + "/data";
    trusting.get({.url = url, .onEvent = ok.handler()});
    ASSERT_TRUE(pump(server, trusting, [&] { return ok.ended(); }));
    EXPECT_FALSE(ok.last().isError) << host << ": " << ok.last().error;
    EXPECT_EQ(ok.last().body, "secure");
  }
  resetSettings();
  // Made without a CA file, so the test server's certificate cannot be verified.
  HttpClient untrusting;
  Recorder refused;
  untrusting.get({.url = server.url("/data"), .onEvent = refused.handler()});
  ASSERT_TRUE(pump(server, untrusting, [&] { return refused.ended(); }));
  EXPECT_TRUE(refused.last().isError);
  // No HTTP response was received, so there is no status to report.
  EXPECT_EQ(refused.last().status, 0);
  // Just the two requests from the loop; the refused connection never got as far as sending one.
  EXPECT_EQ(server.requests().size(), 2u);
}
