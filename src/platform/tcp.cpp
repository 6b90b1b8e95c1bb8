/*
 * Drives TCP links as a small state machine that the owner advances by polling. A client starts
 * with a list of resolved addresses and tries them in turn until one connects, the list runs out
 * or the deadline passes. Once it is open, each poll reads first and then writes what is queued.
 * Every ending goes through end(), which closes the descriptor and drops the queue, and later
 * polls just repeat the final state. The listener hands out clients that are already open.
 */
#include "platform/tcp.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace platform {
namespace {

constexpr size_t readChunk = 64 * 1024;

void setNoDelay(int fd) {
  const int on = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

// IPv4 first: the local servers listen on 127.0.0.1, and "localhost" often
// resolves to ::1 before it.
std::vector<std::string> resolve(std::string_view host, int port) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  // Restricts the answer to stream sockets; without it an address can be listed once per socket
  // type and would be tried repeatedly.
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  const std::string hostText(host);
  const std::string service = std::to_string(port);
  std::vector<std::string> v4;
  std::vector<std::string> v6;
  // An empty list is the failure signal: startNextAddress() finds nothing to try and ends in
  // ConnectFailed.
  if (::getaddrinfo(hostText.c_str(), service.c_str(), &hints, &found) != 0) return {};
  for (const addrinfo* entry = found; entry != nullptr; entry = entry->ai_next) {
    // The raw bytes of the socket address are copied into a string because freeaddrinfo() releases
    // the originals. The string's size later serves as the address length for connect().
    std::string address(reinterpret_cast<const char*>(entry->ai_addr), entry->ai_addrlen);
    (entry->ai_family == AF_INET ? v4 : v6).push_back(std::move(address));
  }
  ::freeaddrinfo(found);
  v4.insert(v4.end(), v6.begin(), v6.end());
  return v4;
}

// A zero timeout makes this a pure query. An error from poll() looks like "not ready", and POLLERR
// and POLLHUP can come back without being asked for.
short readiness(int fd, short events) {
  pollfd entry{.fd = fd, .events = events, .revents = 0};
  return ::poll(&entry, 1, 0) > 0 ? entry.revents : 0;
}

bool wouldBlock(int error) {
  return error == EAGAIN || error == EWOULDBLOCK;
}

}  // namespace

bool isEnded(TcpState state) {
  return state != TcpState::Connecting && state != TcpState::Open;
}

std::string_view describe(TcpState state) {
  switch (state) {
    case TcpState::Connecting:
      return "connecting";
    case TcpState::Open:
      return "open";
    case TcpState::PeerClosed:
      return "closed by the peer";
    case TcpState::Reset:
      return "reset";
    case TcpState::ConnectFailed:
      return "connect failed";
    case TcpState::TimedOut:
      return "connect timed out";
    case TcpState::Closed:
      return "closed";
  }
  return "unknown";
}

void detail::Descriptor::reset() {
  if (fd >= 0) ::close(fd);
  // Marks the descriptor as gone, so that a second reset or the destructor cannot close a number
  // the system has since given to another file.
  fd = -1;
}

TcpClient::TcpClient(detail::Descriptor descriptor, TcpState state)
    : fd(std::move(descriptor)), currentState(state) {}

TcpClient TcpClient::connect(std::string_view host, int port, Millis now, Millis timeout) {
  TcpClient client(detail::Descriptor(), TcpState::Connecting);
  client.deadline = now + timeout;
  client.addresses = resolve(host, port);
  // With IPv4 address A and IPv6 address B the list becomes B, A, and pop_back() yields A first.
  std::reverse(client.addresses.begin(), client.addresses.end());  // taken from the back
  client.startNextAddress();
  return client;
}

// Leaves the client in one of three ways: Open after an immediate connect, still Connecting with a
// pending socket, or ConnectFailed when no address is left.
void TcpClient::startNextAddress() {
  while (!addresses.empty()) {
    const std::string address = std::move(addresses.back());
    addresses.pop_back();
    const auto* socketAddress = reinterpret_cast<const sockaddr*>(address.data());
    fd =
        detail::Descriptor(::socket(socketAddress->sa_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!fd) continue;
    setNoDelay(fd.get());
    if (::connect(fd.get(), socketAddress, static_cast<socklen_t>(address.size())) == 0) {
      currentState = TcpState::Open;
      return;
    }
    // The normal case for a non-blocking connect: finishConnect() learns the outcome in a later
    // poll.
    if (errno == EINPROGRESS) return;
    fd.reset();
  }
  end(TcpState::ConnectFailed);
}

void TcpClient::finishConnect(Millis now) {
  // A socket becomes ready on failure as well as on success, so readiness alone proves nothing and
  // SO_ERROR has to tell which it was.
  if (readiness(fd.get(), POLLOUT) != 0) {
    int error = 0;
    socklen_t length = sizeof error;
    ::getsockopt(fd.get(), SOL_SOCKET, SO_ERROR, &error, &length);
    if (error == 0) {
      currentState = TcpState::Open;
      return;
    }
    fd.reset();
    // The next address runs against the same deadline, so several addresses share one time limit
    // instead of getting a fresh one each.
    startNextAddress();
    if (currentState != TcpState::Connecting) return;
  }
  // Checked last, so a connect that has already succeeded counts even if this poll comes after the
  // deadline.
  if (now >= deadline) end(TcpState::TimedOut);
}

TcpState TcpClient::poll(Millis now, std::string& received) {
  // A connect that completes here falls through to the reading and writing below, so bytes queued
  // while connecting can leave in the same poll.
  if (currentState == TcpState::Connecting) finishConnect(now);
  if (currentState != TcpState::Open) return currentState;
  const short ready = readiness(fd.get(), static_cast<short>(POLLIN | (queuedBytes() > 0 ? POLLOUT : 0)));
  // A hang-up, an error or an earlier failed write also leads to a read: it collects what arrived
  // before the end and shows whether the peer closed in order or reset.
  if ((ready & (POLLIN | POLLHUP | POLLERR)) != 0 || writeFailed) readAvailable(received);
  if (currentState != TcpState::Open) return currentState;
  // Reached when the read found no end of its own. An orderly close found there is reported as
  // PeerClosed, not as Reset.
  if (writeFailed) {
    end(TcpState::Reset);
  } else if ((ready & POLLOUT) != 0) {
    flush();
  }
  return currentState;
}

void TcpClient::readAvailable(std::string& received) {
  // Reads until the socket is drained. The buffer grows by a full chunk and is cut back to what
  // came: with 10 bytes present and 300 received it goes to 65546 and then to 310. A failed read
  // counts as 0, which restores the old size.
  for (;;) {
    const size_t start = received.size();
    received.resize(start + readChunk);
    const ssize_t count = ::recv(fd.get(), received.data() + start, readChunk, 0);
    received.resize(start + static_cast<size_t>(std::max<ssize_t>(count, 0)));
    if (count > 0) continue;
    if (count == 0) {
      end(TcpState::PeerClosed);
    } else if (errno == EINTR) {
      continue;
    } else if (!wouldBlock(errno)) {
      end(TcpState::Reset);
    }
    return;
  }
}

void TcpClient::send(std::string_view bytes) {
  if (isEnded(currentState) || writeFailed) return;
  outgoing.append(bytes);
  // While connecting, the bytes stay queued; poll() sends them once the link is open.
  if (currentState == TcpState::Open) flush();
}

void TcpClient::flush() {
  size_t sent = 0;
  while (sent < outgoing.size()) {
    const ssize_t count =
        ::send(fd.get(), outgoing.data() + sent, outgoing.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (count > 0) {
      sent += static_cast<size_t>(count);
    } else if (count < 0 && errno == EINTR) {
      continue;
    } else {
      // A full socket buffer is no failure: the rest stays queued. Other errors are only noted
      // here, and the state stays Open until poll() has read what is left.
      writeFailed = count < 0 && !wouldBlock(errno);
      break;
    }
  }
  // Erased once after the loop, so the remaining bytes are moved a single time however many writes
  // it took.
  outgoing.erase(0, sent);
}

void TcpClient::end(TcpState state) {
  fd.reset();
  currentState = state;
  addresses.clear();
  outgoing.clear();
}

void TcpClient::close() {
  if (isEnded(currentState)) return;
  if (currentState == TcpState::Open)
    flush();  // what was sent last still leaves, as far as the socket takes it
  end(TcpState::Closed);
}

void TcpClient::reset() {
  if (fd) {
    // Lingering for zero seconds makes the close drop unsent data and send a reset. It has to be
    // set before close() releases the descriptor.
    const linger abort{.l_onoff = 1, .l_linger = 0};
    ::setsockopt(fd.get(), SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
  }
  close();
}

std::optional<TcpListener> TcpListener::listen(int port, int backlog) {
  TcpListener listener(detail::Descriptor(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0)));
  const int fd = listener.fd.get();
  if (fd < 0) return std::nullopt;
  const int on = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) return std::nullopt;
  if (::listen(fd, backlog) != 0) return std::nullopt;
  socklen_t length = sizeof address;
  // Asks the system for the actual port, since a request for port 0 is resolved during bind.
  if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) return std::nullopt;
  listener.boundPort = ntohs(address.sin_port);
  return listener;
}

std::optional<TcpClient> TcpListener::accept() {
  for (;;) {
    // The flags are given again because on Linux an accepted socket does not inherit them from the
    // listener.
    detail::Descriptor peer(::accept4(fd.get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
    if (peer) {
      setNoDelay(peer.get());
      return TcpClient(std::move(peer), TcpState::Open);
    }
    // An interrupted call or a connection that died while waiting is skipped and the next one
    // tried. Other errors, including an empty queue, give no client.
    if (errno != EINTR && errno != ECONNABORTED) return std::nullopt;
  }
}

}  // namespace platform
