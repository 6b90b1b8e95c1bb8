/*
 * Runs the server side of the links from poll(): it accepts connections, continues queued writes,
 * decodes what has arrived, records it and hands it to the handler of its action. Outgoing frames,
 * pauses, closes and resets share one queue per peer, which keeps them in the order they were
 * asked for. Peers hold a reference to the server's cipher and must not outlive the server.
 */
#include "support/link_server.h"

#include <exception>

#include "app/settings.h"

namespace support {

Peer::Peer(platform::TcpClient tcp, const platform::crypto::Cipher& cipher, int id)
    : tcp(std::move(tcp)), cipher(cipher), number(id) {}

void Peer::send(const Json& message) {
  sendRaw(frame::encode(cipher, json::dump(message)));
}

void Peer::sendSplit(const Json& message, const std::vector<size_t>& pieces) {
  const std::string bytes = frame::encode(cipher, json::dump(message));
  size_t at = 0;
  // A frame of 10 bytes with sizes 3 and 4 goes out as 3, 4 and 3 bytes with a pause between them.
  // Sizes past the end of the frame are ignored.
  for (size_t size : pieces) {
    if (at >= bytes.size()) break;
    queue.push_back({.step = Step::Bytes, .bytes = bytes.substr(at, size)});
    queue.push_back({.step = Step::Pause, .bytes = {}});
    at += size;
  }
  if (at < bytes.size()) queue.push_back({.step = Step::Bytes, .bytes = bytes.substr(at)});
  writeQueued();
}

void Peer::sendRaw(std::string bytes) {
  queue.push_back({.step = Step::Bytes, .bytes = std::move(bytes)});
  writeQueued();
}

void Peer::close() {
  queue.push_back({.step = Step::Close, .bytes = {}});
  writeQueued();
}

void Peer::reset() {
  queue.push_back({.step = Step::Reset, .bytes = {}});
  writeQueued();
}

void Peer::writeQueued() {
  while (!queue.empty()) {
    Write& next = queue.front();
    if (next.step == Step::Bytes) {
      tcp.send(next.bytes);
    } else if (next.step == Step::Pause) {
      // Popped before returning, or the queue would stop at this pause for good. The next call,
      // from poll() or another send, goes on behind it.
      queue.pop_front();
      return;
    } else if (tcp.queuedBytes() > 0) {
      return;  // the close waits until what came before it has gone out
    } else if (next.step == Step::Close) {
      tcp.close();
    } else {
      tcp.reset();
    }
    queue.pop_front();
  }
}

void Peer::read(std::vector<Json>& into) {
  tcp.poll(0, reader.input());
  while (auto frame = reader.next(cipher)) {
    // A frame that yields no message is counted and skipped, and the link keeps reading.
    if (!frame->message) {
      ++dropped;
      continue;
    }
    // The copy has to come first, since the next line moves the message away.
    messages.push_back(*frame->message);
    into.push_back(std::move(*frame->message));
  }
}

std::unique_ptr<LinkServer> LinkServer::create(Options options) {
  auto cipher = platform::crypto::Cipher::create(settings().linkKey, settings().linkIv);
  auto listener = platform::TcpListener::listen(options.port);
  if (!cipher || !listener) return nullptr;
  return std::unique_ptr<LinkServer>(new LinkServer(std::move(options), std::move(*listener), *cipher));
}

LinkServer::LinkServer(Options options, platform::TcpListener listener, platform::crypto::Cipher cipher)
    : options(std::move(options)), listener(std::move(listener)), cipher(std::move(cipher)) {}

void LinkServer::on(const std::string& action, Handler handler) {
  if (handler) {
    handlers[action] = std::move(handler);
  } else {
    handlers.erase(action);
  }
}

void LinkServer::poll() {
  accept();
  for (auto& link : links) {
    Peer& peer = *link;
    peer.writeQueued();
    std::vector<Json> arrived;
    peer.read(arrived);
    for (Json& message : arrived) {
      if (options.log) options.log(options.name + ": " + json::getString(message, "action", "(no action)"));
      // Recorded before it is answered, so a handler already finds its own message in received().
      messages.push_back(message);
      answer(peer, message);
    }
  }
}

void LinkServer::accept() {
  while (auto tcp = listener.accept()) {
    // Links are not removed when they close, so the ids, counted from 1, stay unique and Peer
    // pointers stay valid as the list grows.
    links.push_back(std::make_unique<Peer>(std::move(*tcp), cipher, static_cast<int>(links.size()) + 1));
    if (options.log) options.log(options.name + ": link " + std::to_string(links.size()) + " opened");
    if (options.greet) links.back()->send({{"action", "connected"}});
  }
}

void LinkServer::answer(Peer& peer, const Json& message) {
  const auto it = handlers.find(json::getString(message, "action"));
  if (it == handlers.end()) return;
  const Handler handler = it->second;  // a handler may replace itself
  // A handler that throws loses its own answer, while the remaining messages and links are still
  // served.
  try {
    handler(peer, message);
  } catch (const std::exception& error) {
    if (options.log) options.log(options.name + ": handler failed: " + error.what());
  }
}

void LinkServer::pushAll(const Json& message) {
  for (auto& peer : links)
    if (peer->open()) peer->send(message);
}

std::vector<Json> LinkServer::received(std::string_view action) const {
  std::vector<Json> found;
  for (const auto& message : messages)
    if (json::getString(message, "action") == action) found.push_back(message);
  return found;
}

}  // namespace support
