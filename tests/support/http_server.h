#pragma once
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A loopback HTTP or HTTPS server for tests and the local test servers. It is
// polled from the caller's own thread and never blocks, so a test steps it and
// the client in turn and every run goes the same way. For HTTPS it makes a
// self-signed certificate for "localhost" and 127.0.0.1 at start and writes it
// to a file that a client can trust.
namespace support {

struct HttpServerRequest {
  std::string method;
  std::string path;                            // without the query
  std::string query;                           // after "?", without it
  std::map<std::string, std::string> headers;  // names in lower case
  std::string body;

  // The value of a header (any case of the name), or "" when it was not sent.
  std::string header(std::string_view name) const;
};

struct HttpServerResponse {
  int status = 200;
  std::string body{};
  std::vector<std::pair<std::string, std::string>> headers{};
  int delayPolls = 0;       // polls of the server to hold the answer back
  size_t bytesPerPoll = 0;  // 0: as fast as the socket takes it
};

using HttpHandler = std::function<HttpServerResponse(const HttpServerRequest&)>;

enum class HttpScheme { http, https };

struct HttpServerOptions {
  HttpScheme scheme = HttpScheme::http;
  int port = 0;  // 0: a free port chosen by the system
  // Where the certificate goes (HTTPS); empty: a temporary file removed with
  // the server.
  std::filesystem::path certificateFile{};
};

class HttpServer {
 public:
  explicit HttpServer(HttpServerOptions options = {});
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // False when the server could not listen (or, for HTTPS, make its certificate).
  bool listening() const;
  int port() const;
  // "http://127.0.0.1:PORT" followed by the path (https for an HTTPS server).
  std::string url(std::string_view path = "/") const;
  const std::filesystem::path& certificateFile() const;

  // Answers requests for this path (without the query); unknown paths get 404.
  void on(std::string path, HttpHandler handler);
  // Accepts, reads and answers what is ready, without waiting.
  void poll();

  // Every request read so far, oldest first.
  const std::vector<HttpServerRequest>& requests() const;
  size_t openConnections() const;
  // The most connections that were open at once.
  size_t mostOpenConnections() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl;
};

}  // namespace support
