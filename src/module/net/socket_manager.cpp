/*
 * Turns received bytes into calls of named handlers, and outgoing messages into encrypted frames.
 * On a poll the connection appends to the reader's buffer, the reader cuts and decodes one frame
 * at a time, and the handler map picks the handler by the message's action. That map has shared
 * ownership and can pass from one link to a later one. Removing or quietly closing a link sets a
 * flag, which the dispatch loop and the poll test after a handler has run, because a handler may
 * close the link it was called from.
 */
#include "module/net/socket_manager.h"

#include <algorithm>

#include "app/settings.h"
#include "platform/console.h"
#include "platform/guard.h"
#include "platform/runtime.h"

namespace console = platform::console;
using platform::crypto::Cipher;

namespace frame {

// A failed encryption gives an empty string without even a delimiter, so the other side sees no
// broken frame.
std::string encode(const Cipher& cipher, std::string_view jsonText) {
  const auto encrypted = cipher.encrypt(jsonText);
  if (!encrypted) return {};
  std::string framed = platform::crypto::base64Encode(*encrypted);
  framed += delimiter;
  return framed;
}

// Frames already cut are erased here, once before a read, so cutting several frames does not move
// the remaining bytes each time. The scan mark is at or past the start, so the subtraction cannot
// wrap: start 40 and scanned 52 become 0 and 12.
std::string& Reader::input() {
  if (start > 0) {
    data.erase(0, start);
    scanned -= start;
    start = 0;
  }
  return data;
}

std::optional<Frame> Reader::next(const Cipher& cipher) {
  const size_t at = data.find(delimiter, scanned);
  if (at == std::string::npos) {
    // A delimiter split over two reads begins at most delimiter.size() - 1 bytes from the end.
    const size_t tail = delimiter.size() - 1;
    // The next search resumes where a split delimiter could begin. The delimiter has 13 bytes, so
    // with 100 bytes buffered and none found, it resumes at 88. The start is the lower bound, so
    // frames already cut are not searched again.
    scanned = std::max(start, data.size() > tail ? data.size() - tail : 0);
    return std::nullopt;
  }
  const std::string_view body = std::string_view(data).substr(start, at - start);
  // Moved on before decoding, so a frame that fails to decode is still consumed and cannot block
  // the ones behind it.
  start = at + delimiter.size();
  scanned = start;
  Frame frame;
  frame.bodySize = body.size();
  const auto encrypted = platform::crypto::base64Decode(body);
  const auto text = encrypted ? cipher.decrypt(*encrypted) : std::nullopt;
  // A frame without a message means a bad body, unlike nullopt, which means no complete frame and
  // ends the caller's loop.
  if (!text) return frame;
  frame.textSize = text->size();
  auto message = json::parse(*text);
  if (message && message->is_object()) frame.message = std::move(message);
  return frame;
}

}  // namespace frame

namespace {

constexpr size_t shownKeys = 20;

// Size and key names only: a message may carry a token or an e-mail address.
std::string describeShape(const Json& message, size_t textSize) {
  std::string text = std::to_string(textSize) + " bytes, keys:";
  size_t shown = 0;
  for (const auto& item : message.items()) {
    // The count rises after the comparison: 20 keys are all named, and a 21st ends the list with
    // dots.
    if (shown++ == shownKeys) {
      text += " ...";
      break;
    }
    text += (shown == 1 ? " " : ", ") + item.key();
  }
  return text;
}

platform::Millis nowMs() {
  return static_cast<platform::Millis>(platform::runtime().clock().now());
}

}  // namespace

HandlerToken::HandlerToken(std::weak_ptr<FunctionList> list, std::string action, std::uint64_t id)
    : list(std::move(list)), action(std::move(action)), id(id) {}

// The moved-from token keeps id 0. Stored ids start at 1, so it can no longer match an entry.
HandlerToken::HandlerToken(HandlerToken&& other) noexcept
    : list(std::move(other.list)), action(std::move(other.action)), id(std::exchange(other.id, 0)) {}

// The old handler is released before the new values come in. When the same action is bound again,
// the map already holds the newer id, so this reset leaves the new entry alone.
HandlerToken& HandlerToken::operator=(HandlerToken&& other) noexcept {
  if (this != &other) {
    reset();
    list = std::move(other.list);
    action = std::move(other.action);
    id = std::exchange(other.id, 0);
  }
  return *this;
}

void HandlerToken::reset() {
  if (auto owner = list.lock()) owner->eraseIfCurrent(action, id);
  list.reset();
}

// The constructor is private, so every list is born in a shared_ptr, which bind needs for
// weak_from_this.
std::shared_ptr<FunctionList> FunctionList::create() {
  return std::shared_ptr<FunctionList>(new FunctionList);
}

// Ids only go up within a list and are not reused after an erase, so an old token cannot mistake a
// later handler for its own.
std::uint64_t FunctionList::store(std::string action, Handler handler) {
  const std::uint64_t id = ++lastId;
  entries[std::move(action)] =
      Entry{.id = id, .handler = std::make_shared<const Handler>(std::move(handler))};
  return id;
}

void FunctionList::set(std::string action, Handler handler) {
  store(std::move(action), std::move(handler));
}

HandlerToken FunctionList::bind(std::string action, Handler handler) {
  const std::uint64_t id = store(action, std::move(handler));
  return HandlerToken(weak_from_this(), std::move(action), id);
}

void FunctionList::erase(std::string_view action) {
  if (auto it = entries.find(action); it != entries.end()) entries.erase(it);
}

bool FunctionList::has(std::string_view action) const {
  return entries.find(action) != entries.end();
}

void FunctionList::eraseIfCurrent(const std::string& action, std::uint64_t id) {
  if (auto it = entries.find(action); it != entries.end() && it->second.id == id) entries.erase(it);
}

void FunctionList::dispatch(Json& message, size_t textSize) {
  const Json* field = json::find(message, "action");
  const auto action = field ? json::asString(*field) : std::nullopt;
  if (!action) {
    console::print("Unknown message: " + describeShape(message, textSize));
    return;
  }
  const auto it = entries.find(*action);
  if (it == entries.end()) {
    console::print("Unknown action: " + *action);
    return;
  }
  // This copy keeps the running handler alive if it erases or replaces its own entry.
  const std::shared_ptr<const Handler> handler = it->second.handler;
  platform::guarded("handler of " + *action, [&] { (*handler)(message); });
}

namespace {

// What a link that has gone no longer acts on.
void dropRest(frame::Reader& reader, const Cipher& cipher) {
  size_t dropped = 0;
  while (reader.next(cipher)) ++dropped;
  if (dropped > 0) console::print("Socket closed: " + std::to_string(dropped) + " received frames dropped");
}

}  // namespace

void dispatchFrames(frame::Reader& reader, const Cipher& cipher, FunctionList& functionList,
                    const std::function<bool()>& stopped) {
  while (auto frame = reader.next(cipher)) {
    if (!frame->message) {
      console::print("Socket dropped a frame that does not decode (" + std::to_string(frame->bodySize) +
                     " bytes)");
      continue;
    }
    functionList.dispatch(*frame->message, frame->textSize);
    // Tested after each dispatched message, so a handler that closes the link is the last one to
    // run.
    if (stopped && stopped()) return dropRest(reader, cipher);
  }
}

socket_manager::socket_manager(Options& options)
    : host(std::move(options.host)),
      port(options.port),
      localhost(options.localhost),
      onDisconnect(std::move(options.onDisconnect)) {
  // A map handed over keeps its handlers, so they also serve the new link.
  handlers = options.functionList ? std::move(options.functionList) : FunctionList::create();
  // Without a cipher no connection is made, and the first poll then removes the link.
  cipher = Cipher::create(settings().linkKey, settings().linkIv);
  if (!cipher) console::print("Socket cipher: the key must be 32 characters and the vector 16");
}

socket_manager::~socket_manager() = default;

std::shared_ptr<socket_manager> socket_manager::createSocket(Options options) {
  std::shared_ptr<socket_manager> link(new socket_manager(options));
  // The map belongs to the link, so a strong pointer in this handler would form a cycle and keep
  // both alive.
  link->handlers->set("longMessageSuccess", [weak = std::weak_ptr<socket_manager>(link)](Json&) {
    if (auto owner = weak.lock()) owner->longMessageMode = false;
  });
  link->connect();
  link->framePoll = platform::runtime().addFrameListener([weak = std::weak_ptr<socket_manager>(link)](auto&) {
    if (auto owner = weak.lock()) owner->poll();
  });
  return link;
}

void socket_manager::connect() {
  if (localhost) host = "localhost";
  if (cipher) tcp = platform::TcpClient::connect(host, port, nowMs(), settings().connectTimeoutMs);
}

// An existing connection implies a cipher, since connect makes one only with the other; that is
// why the cipher is used below without a test.
void socket_manager::send(Json& message) {
  if (isRemoved || closedQuietly || !tcp || platform::isEnded(tcp->state())) {
    if (!warnedClosed)
      console::print("Socket closed, message not sent: " + json::getString(message, "action"));
    warnedClosed = true;
    return;
  }
  if (!message.is_object()) {
    console::print("Socket send: the message is not a JSON object");
    return;
  }
  // Counted only past the checks above: the first accepted message gets 1, and a refused one uses
  // up no number. It must be set before the text is made, or it would not be sent.
  message["packCount"] = ++sent;
  const std::string text = json::dump(message);
  // The mode stays on until a "longMessageSuccess" message arrives; a shorter message does not end
  // it.
  if (text.size() > longMessageLimit) longMessageMode = true;
  tcp->send(frame::encode(*cipher, text));
}

void socket_manager::poll() {
  if (isRemoved || closedQuietly) return;
  const auto self = shared_from_this();  // a handler or the hook may drop the owner's reference
  if (!tcp) {
    remove();
    return;
  }
  // The state is kept while the bytes of this read are dispatched, so frames that came in just
  // before the connection ended still reach their handlers.
  const platform::TcpState state = tcp->poll(nowMs(), reader.input());
  dispatchFrames(reader, *cipher, *handlers, [this] { return closed(); });
  if (closed()) return;
  if (platform::isEnded(state)) {
    console::print("Socket " + host + ":" + std::to_string(port) + " " +
                   std::string(platform::describe(state)));
    remove();
  } else if (overBufferCap()) {
    console::print("Socket buffer over its limit: " + std::to_string(reader.pending().size()) +
                   " bytes without a frame delimiter");
    remove();
  }
}

bool socket_manager::overBufferCap() const {
  // Measured after dispatch, so only the unfinished rest counts, however many whole frames arrived
  // together.
  return static_cast<long long>(reader.pending().size()) > settings().receiveBufferCap;
}

void socket_manager::remove() {
  if (isRemoved) return;
  const auto self = weak_from_this().lock();  // the hook may drop the owner's reference
  // Set before the hook runs, so a hook that calls remove again returns at once.
  isRemoved = true;
  framePoll.reset();
  if (tcp) tcp->close();
  console::print("Socket removed");
  if (onDisconnect) {
    // A copy is called, so the hook may replace or clear onDisconnect while it runs.
    const auto hook = onDisconnect;
    hook();
  }
}

// The frame listener stays in place, but its polls return at their first check.
void socket_manager::closeWithoutNotice() {
  closedQuietly = true;
  if (tcp) tcp->close();
}
