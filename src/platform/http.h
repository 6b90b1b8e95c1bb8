#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/json.h"

// HTTP and HTTPS downloads that run beside the frame loop: start any number,
// then poll once per frame; each request's events arrive inside poll().
namespace platform {

class Runtime;

enum class HttpPhase { began, progress, ended };
std::string_view phaseName(HttpPhase phase);

struct HttpEvent {
  int requestId = 0;
  HttpPhase phase = HttpPhase::began;
  // The transfer failed (no connection, TLS verification, a write error, the
  // size limit). Always with the phase "ended". An answer with an error status
  // such as 404 or 429 is not an error here: it is in `status`.
  bool isError = false;
  std::string error{};
  int status = 0;  // 0 until a response has arrived
  long long bytesTransferred = 0;
  long long bytesEstimated = -1;  // the size the server announced, -1 when it did not
  std::string url{};
  std::filesystem::path file{};  // the target of a download into a file
  std::string body{};            // the body of a download into memory, at "ended"
};

// The fields of an event as a JSON object, for reports to a server.
Json describe(const HttpEvent& event);

struct HttpRequest {
  std::string url{};  // http or https only
  std::vector<std::pair<std::string, std::string>> headers{};
  // Where the body goes; empty: into memory. The file appears whole when the
  // transfer has completed (written beside it first, then renamed); a failed
  // or cancelled transfer leaves an earlier file untouched.
  std::filesystem::path file{};
  std::function<void(const HttpEvent&)> onEvent{};
  long long maxBytes = 512LL * 1024 * 1024;
};

struct HttpOptions {
  // Certificates trusted besides the system's (tests: a local server's own).
  std::string caFile{};
  long connectTimeoutMs = 10000;
  long stallTimeoutMs = 30000;  // give up when no byte arrives for this long
};

class HttpClient {
 public:
  explicit HttpClient(HttpOptions options = {});
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Starts a GET and returns its request id. A request that cannot start (an
  // unsupported scheme, a header with line breaks, an unwritable file) reports
  // an error event at the next poll, like any other failure.
  int get(HttpRequest request);
  // Stops a request; it reports nothing more. False when it is not running.
  bool cancel(int requestId);
  // Moves every transfer on without waiting and delivers their events, in
  // request order. Handlers may start and cancel requests.
  void poll();
  // Polls once in every frame of the runtime (with its per-frame listeners)
  // for as long as this client lives, and moves the transfers on while the
  // frame loop waits for the next frame.
  void pollEachFrame(Runtime& runtime);
  size_t pending() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl;
};

}  // namespace platform
