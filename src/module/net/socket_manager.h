#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/crypto.h"
#include "platform/json.h"
#include "platform/listeners.h"
#include "platform/tcp.h"

// The frame format of every link, both directions, shared with the servers:
// base64 of the AES-256-CBC encryption of the JSON text, then the delimiter.
namespace frame {

inline constexpr std::string_view delimiter = "__PHPAONO03__";

std::string encode(const platform::crypto::Cipher& cipher, std::string_view jsonText);

struct Frame {
  size_t bodySize = 0;
  size_t textSize = 0;          // bytes of the decrypted JSON text
  std::optional<Json> message;  // empty when the body is not a JSON object
};

// Cuts complete frames from the front of what a link has received.
class Reader {
 public:
  // Where the next received bytes are appended.
  std::string& input();
  // The next complete frame, already cut from the buffer; nullopt when none is complete.
  std::optional<Frame> next(const platform::crypto::Cipher& cipher);
  // Received bytes not yet cut into frames.
  std::string_view pending() const { return std::string_view(data).substr(start); }

 private:
  std::string data;
  size_t start = 0;    // bytes before it are frames already cut
  size_t scanned = 0;  // no delimiter begins before it
};

}  // namespace frame

// A handler is called with the decoded message; it may move parts out of it.
using Handler = std::function<void(Json& message)>;

class FunctionList;

// Unregisters its handler when it goes, but only while the map still holds
// that very handler: a later registration for the action is left alone.
class [[nodiscard]] HandlerToken {
 public:
  HandlerToken() = default;
  HandlerToken(HandlerToken&& other) noexcept;
  HandlerToken& operator=(HandlerToken&& other) noexcept;
  HandlerToken(const HandlerToken&) = delete;
  HandlerToken& operator=(const HandlerToken&) = delete;
  ~HandlerToken() { reset(); }

  void reset();

 private:
  friend class FunctionList;
  HandlerToken(std::weak_ptr<FunctionList> list, std::string action, std::uint64_t id);
  std::weak_ptr<FunctionList> list;
  std::string action;
  std::uint64_t id = 0;
};

// The handler map of a link, action name to handler; one handler per action,
// the latest registration wins.
class FunctionList : public std::enable_shared_from_this<FunctionList> {
 public:
  static std::shared_ptr<FunctionList> create();

  // Stores a lasting handler, replacing any earlier one of the action.
  void set(std::string action, Handler handler);
  // Stores a handler for as long as the returned token lives.
  HandlerToken bind(std::string action, Handler handler);
  void erase(std::string_view action);
  bool has(std::string_view action) const;

  // Calls the action's handler, looked up now, or writes "Unknown action: "
  // with the action, or "Unknown message: " with the message's size and keys.
  // A handler that throws is reported on the console; nothing escapes.
  void dispatch(Json& message, size_t textSize);

 private:
  FunctionList() = default;
  friend class HandlerToken;
  struct Entry {
    std::uint64_t id = 0;
    std::shared_ptr<const Handler> handler;  // shared, so a handler may replace itself while it runs
  };
  std::uint64_t store(std::string action, Handler handler);
  void eraseIfCurrent(const std::string& action, std::uint64_t id);

  std::map<std::string, Entry, std::less<>> entries;
  std::uint64_t lastId = 0;
};

// Cuts every complete frame from the reader and dispatches it in arrival
// order; a frame that does not decode is dropped with a console line giving its size.
// Once `stopped` holds after a handler (its link was removed or closed), the
// frames left are dropped with one console line giving their count.
void dispatchFrames(frame::Reader& reader, const platform::crypto::Cipher& cipher, FunctionList& functionList,
                    const std::function<bool()>& stopped = {});

// One TCP link to a server (gateway, game server or asset server).
class socket_manager : public std::enable_shared_from_this<socket_manager> {
 public:
  // A JSON text longer than this many bytes puts the link into long-message mode.
  static constexpr size_t longMessageLimit = 100000;

  struct Options {
    std::string host{};
    int port = 0;
    bool localhost = false;  // development switch: connect to "localhost" instead of `host`
    std::function<void()> onDisconnect{};
    // A handler map handed over from an earlier link; a fresh one when empty.
    std::shared_ptr<FunctionList> functionList{};
  };

  // Starts the connect and returns at once. A connect that fails or does not
  // complete within the connect time limit shows up at a poll, which removes
  // the link. What is sent before the connect completes is written once it does.
  static std::shared_ptr<socket_manager> createSocket(Options options);

  ~socket_manager();
  socket_manager(const socket_manager&) = delete;
  socket_manager& operator=(const socket_manager&) = delete;

  // Numbers the message (its `packCount` is written into the caller's
  // message), frames it and queues it for writing. On a removed or closed link
  // nothing is sent and one console line per link says so.
  void send(Json& message);
  void send(Json&& message) { send(message); }

  // Stops the poll, closes the link, writes "Socket removed" and calls
  // onDisconnect. Only the first call does anything.
  void remove();
  // Closes the connection only: no console line, no onDisconnect; polls find nothing more.
  void closeWithoutNotice();

  // Reads what has arrived, dispatches every complete frame in arrival order,
  // then removes the link if its connection has ended. The runtime calls it
  // once per frame from the frame after the link's creation until `remove`.
  void poll();

  FunctionList& functionList() { return *handlers; }
  std::shared_ptr<FunctionList> sharedFunctionList() const { return handlers; }
  int packCount() const { return sent; }
  bool longMessage() const { return longMessageMode; }
  bool removed() const { return isRemoved; }
  // Removed or closed quietly: nothing sent on it goes out any more.
  bool closed() const { return isRemoved || closedQuietly; }
  // Received bytes not yet cut into frames.
  std::string_view buffer() const { return reader.pending(); }

  std::string host;
  int port = 0;
  bool localhost = false;
  std::function<void()> onDisconnect;

 private:
  explicit socket_manager(Options& options);
  void connect();
  bool overBufferCap() const;

  std::optional<platform::crypto::Cipher> cipher;
  std::optional<platform::TcpClient> tcp;
  std::shared_ptr<FunctionList> handlers;
  platform::Subscription framePoll;
  frame::Reader reader;
  int sent = 0;
  bool longMessageMode = false;
  bool isRemoved = false;
  bool closedQuietly = false;
  bool warnedClosed = false;
};
