#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Non-blocking TCP over POSIX sockets. Nothing waits: every call returns at
// once, and progress (connect, reads, queued writes) happens in poll().
namespace platform {

// Milliseconds of whatever clock the caller runs on; only differences matter.
using Millis = std::int64_t;

enum class TcpState {
  Connecting,
  Open,
  PeerClosed,     // the peer ended the stream in order
  Reset,          // the peer reset the link, or a write hit a dead link
  ConnectFailed,  // refused, unreachable, unresolvable or no socket
  TimedOut,       // the connect did not complete within its limit
  Closed,         // closed by this side
};

namespace detail {
// Owns one socket descriptor; moving hands it over, destruction closes it.
class Descriptor {
 public:
  Descriptor() = default;
  explicit Descriptor(int fd) : fd(fd) {}
  Descriptor(Descriptor&& other) noexcept : fd(std::exchange(other.fd, -1)) {}
  Descriptor& operator=(Descriptor&& other) noexcept {
    if (this != &other) {
      reset();
      fd = std::exchange(other.fd, -1);
    }
    return *this;
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() { reset(); }

  int get() const { return fd; }
  explicit operator bool() const { return fd >= 0; }
  void reset();

 private:
  int fd = -1;
};
}  // namespace detail

// True for every state after which no byte moves any more.
bool isEnded(TcpState state);
std::string_view describe(TcpState state);

class TcpClient {
 public:
  // Starts a connect to host:port that must complete by now + timeout. A host
  // that cannot be resolved or a socket that cannot be made gives a client in
  // ConnectFailed, so the owner learns of it at its first poll like any failure.
  static TcpClient connect(std::string_view host, int port, Millis now, Millis timeout);

  // Advances the connect, flushes what the queue can take, and appends every
  // byte that is ready to `received`. Bytes that arrived before the peer
  // closed are appended in the same call that reports PeerClosed.
  TcpState poll(Millis now, std::string& received);

  // Queues bytes and writes as much as the socket takes at once; the rest goes
  // out in later polls. Ignored once the link has ended.
  void send(std::string_view bytes);

  void close();
  // Closes with a reset instead of an orderly end (test servers use it).
  void reset();

  TcpState state() const { return currentState; }
  size_t queuedBytes() const { return outgoing.size(); }

 private:
  friend class TcpListener;
  TcpClient(detail::Descriptor descriptor, TcpState state);

  void startNextAddress();
  void finishConnect(Millis now);
  void flush();
  void readAvailable(std::string& received);
  void end(TcpState state);

  detail::Descriptor fd;
  TcpState currentState = TcpState::ConnectFailed;
  Millis deadline = 0;
  std::vector<std::string> addresses;  // resolved socket addresses left to try, IPv4 first
  bool writeFailed = false;            // ends the link once what arrived before has been read
  std::string outgoing;
};

// A listener on 127.0.0.1 for the test servers; port 0 picks a free one.
class TcpListener {
 public:
  static std::optional<TcpListener> listen(int port, int backlog = 64);

  int port() const { return boundPort; }
  // The next pending connection, already open, or std::nullopt when none waits.
  std::optional<TcpClient> accept();

 private:
  explicit TcpListener(detail::Descriptor descriptor) : fd(std::move(descriptor)) {}
  detail::Descriptor fd;
  int boundPort = 0;
};

}  // namespace platform
