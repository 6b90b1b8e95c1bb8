#pragma once
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "module/net/socket_manager.h"
#include "platform/crypto.h"
#include "platform/json.h"
#include "platform/tcp.h"

// A scripted server of the framed, encrypted link protocol on a loopback port:
// it accepts links, records every message, answers from a per-action handler
// table and writes pushes, split writes, closes and resets on demand. It never
// waits: the test (or the test-server program) calls poll() each frame.
namespace support {

class LinkServer;

// One accepted link.
class Peer {
 public:
  Peer(platform::TcpClient tcp, const platform::crypto::Cipher& cipher, int id);

  int id() const { return number; }
  void send(const Json& message);
  // Writes the frame of the message in pieces of these sizes (the rest as a
  // last piece), one piece per poll of the server.
  void sendSplit(const Json& message, const std::vector<size_t>& pieces);
  // Bytes as they are, for frames a client must survive.
  void sendRaw(std::string bytes);
  // Closes (or resets) once everything queued before has been written.
  void close();
  void reset();

  bool open() const { return !platform::isEnded(tcp.state()); }
  platform::TcpState tcpState() const { return tcp.state(); }
  const std::vector<Json>& received() const { return messages; }
  int badFrames() const { return dropped; }

  // Free per-link state for handlers (for example the device a link logged in as).
  Json session = Json::object();

 private:
  friend class LinkServer;
  enum class Step { Bytes, Pause, Close, Reset };
  struct Write {
    Step step = Step::Bytes;
    std::string bytes;
  };
  // Writes queued bytes up to the next pause; a close waits for the socket's own queue.
  void writeQueued();
  // Reads and decodes what has arrived; the messages are appended to `into`.
  void read(std::vector<Json>& into);

  platform::TcpClient tcp;
  const platform::crypto::Cipher& cipher;
  int number = 0;
  frame::Reader reader;
  std::deque<Write> queue;
  std::vector<Json> messages;
  int dropped = 0;
};

class LinkServer {
 public:
  using Handler = std::function<void(Peer& peer, const Json& message)>;
  using Log = std::function<void(std::string_view line)>;

  struct Options {
    std::string name{};  // for the log
    int port = 0;        // 0: a free port
    bool greet = false;  // push "connected" to every new link
    Log log{};           // one line per link and per message received
  };

  // nullptr when the port cannot be bound or the link key or vector has the wrong size.
  static std::unique_ptr<LinkServer> create(Options options);

  const std::string& name() const { return options.name; }
  int port() const { return listener.port(); }

  // Replaces (or adds) the handler of an action; an empty handler removes it.
  void on(const std::string& action, Handler handler);

  // Accepts new links, reads and answers what has arrived, writes what is queued.
  void poll();

  const std::vector<std::unique_ptr<Peer>>& peers() const { return links; }
  Peer* lastPeer() const { return links.empty() ? nullptr : links.back().get(); }
  void pushAll(const Json& message);

  // Every message received on any link, in arrival order.
  const std::vector<Json>& received() const { return messages; }
  std::vector<Json> received(std::string_view action) const;

 private:
  LinkServer(Options options, platform::TcpListener listener, platform::crypto::Cipher cipher);
  void accept();
  void answer(Peer& peer, const Json& message);

  Options options;
  platform::TcpListener listener;
  platform::crypto::Cipher cipher;
  std::map<std::string, Handler, std::less<>> handlers;
  std::vector<std::unique_ptr<Peer>> links;
  std::vector<Json> messages;
};

}  // namespace support
