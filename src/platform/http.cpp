/*
 * Runs HTTP downloads on one curl multi handle, driven by the frame loop. get() starts a transfer
 * and files it under a new id; poll() moves the transfers on, gathers the finished ones and
 * delivers their began, progress and ended events. receiveBody() runs inside curl's perform calls
 * and only stores bytes and counts, so handlers are called from poll() alone. A finished answer
 * that redirects puts the same transfer back on the multi handle with its new URL. A Transfer owns
 * its curl handle, header list and part file, and is detached from the multi handle before it is
 * destroyed.
 */
#include "platform/http.h"

#include <curl/curl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <exception>
#include <map>
#include <mutex>
#include <utility>

#include "platform/console.h"
#include "platform/idle_work.h"
#include "platform/runtime.h"

namespace platform {
namespace {

void initCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool tokenCharacter(unsigned char c) {
  // The parameter is unsigned because isalnum is undefined for negative values.
  return std::isalnum(c) ||
         std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos;
}

bool validHeader(const std::string& name, const std::string& value) {
  if (name.empty()) return false;
  for (unsigned char c : name)
    if (!tokenCharacter(c)) return false;
  // A line break in a value would end the header and begin another, and a NUL would cut the C
  // string given to curl. The explicit length 3 keeps that NUL in the search set.
  return value.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos;
}

// The scheme and host of an absolute URL, lower case; empty parts when it does not parse.
struct Origin {
  std::string scheme;
  std::string host;
};

Origin originOf(const std::string& url) {
  Origin origin;
  CURLU* parsed = curl_url();
  if (parsed == nullptr) return origin;
  if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
    for (auto [part, into] :
         {std::pair{CURLUPART_SCHEME, &origin.scheme}, std::pair{CURLUPART_HOST, &origin.host}}) {
      char* text = nullptr;
      if (curl_url_get(parsed, part, &text, 0) == CURLUE_OK) *into = text;
      // The text is curl's allocation and has to go back through curl_free, which accepts the null
      // left by a failed get.
      curl_free(text);
      std::transform(into->begin(), into->end(), into->begin(),
                     [](unsigned char c) { return std::tolower(c); });
    }
  }
  curl_url_cleanup(parsed);
  return origin;
}

constexpr long maxRedirects = 5;

}  // namespace

std::string_view phaseName(HttpPhase phase) {
  switch (phase) {
    case HttpPhase::began:
      return "began";
    case HttpPhase::progress:
      return "progress";
    case HttpPhase::ended:
      return "ended";
  }
  return "";
}

// For a download to a file, "response" holds only the file's name without its folder; otherwise it
// holds the body.
Json describe(const HttpEvent& event) {
  return {{"requestId", event.requestId},
          {"phase", phaseName(event.phase)},
          {"isError", event.isError},
          {"error", event.error},
          {"status", event.status},
          {"bytesTransferred", event.bytesTransferred},
          {"bytesEstimated", event.bytesEstimated},
          {"url", event.url},
          {"response", event.file.empty() ? event.body : event.file.filename().string()}};
}

namespace {

// One running request: its curl handle and where its body goes.
struct Transfer {
  int id = 0;
  HttpRequest request;
  CURL* easy = nullptr;
  // True while the easy handle is on the multi handle; detach() relies on it.
  bool attached = false;
  curl_slist* headers = nullptr;
  std::FILE* out = nullptr;
  // Set while a part file may need deleting; cleared once it has become the target.
  std::string partFile;
  std::string body;
  long long received = 0;
  // The value of received at the last event, so a poll without new bytes sends no progress.
  long long reported = 0;
  std::string currentUrl;  // the request's URL, or the redirect target being fetched
  long redirects = 0;
  bool began = false;
  bool done = false;
  CURLcode result = CURLE_OK;
  // A reason found by this code; it takes precedence over curl's own result and text.
  std::string failure;
  // curl writes into this array during the transfer, so a Transfer must keep its address; the map
  // therefore holds it by unique_ptr.
  char errorText[CURL_ERROR_SIZE] = {};

  // Also the clean-up for cancelled and half-started transfers. The header list is freed after the
  // easy handle, which still refers to it.
  ~Transfer() {
    if (out != nullptr) std::fclose(out);
    if (!partFile.empty()) ::unlink(partFile.c_str());
    if (easy != nullptr) curl_easy_cleanup(easy);
    curl_slist_free_all(headers);
  }

  bool failed() const { return !failure.empty() || result != CURLE_OK; }

  std::string errorMessage() const {
    if (!failure.empty()) return failure;
    return errorText[0] != '\0' ? errorText : curl_easy_strerror(result);
  }

  HttpEvent event(HttpPhase phase) const {
    HttpEvent e{.requestId = id,
                .phase = phase,
                .bytesTransferred = received,
                .url = request.url,
                .file = request.file};
    // A start that failed early has no handle to ask, so status and size keep their defaults.
    if (easy == nullptr) return e;
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    // curl gives -1 when the server names no length, and that value passes on as bytesEstimated.
    curl_off_t length = -1;
    curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    e.status = static_cast<int>(status);
    e.bytesEstimated = length;
    return e;
  }

  // Closes the body and, for a file, puts it in place.
  void complete() {
    if (out == nullptr) return;
    // The data must reach the disk before the rename, or a crash could leave a target with missing
    // contents. The file is closed whether or not the flush worked.
    const bool flushed = std::fflush(out) == 0 && ::fsync(::fileno(out)) == 0;
    const bool closed = std::fclose(out) == 0;
    out = nullptr;
    if (!failed() && !(flushed && closed && std::rename(partFile.c_str(), request.file.c_str()) == 0))
      failure = "cannot write " + request.file.string();
    // After a failure the name stays set, and the destructor deletes the part file.
    if (!failed()) partFile.clear();
  }

  HttpEvent ended() {
    // Comes first because putting the file in place can still turn a good transfer into a failed
    // one. A status such as 404 is no failure here: isError stays false and the handler has to
    // look at status.
    complete();
    HttpEvent e = event(HttpPhase::ended);
    e.isError = failed();
    if (e.isError) e.error = errorMessage();
    if (!e.isError && request.file.empty()) e.body = std::move(body);
    return e;
  }
};

// The redirect target of the answer whose body is arriving, or "".
std::string redirectTarget(CURL* easy) {
  long status = 0;
  curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
  char* target = nullptr;
  // The string belongs to the easy handle, so it is copied into the result before the handle is
  // used again.
  curl_easy_getinfo(easy, CURLINFO_REDIRECT_URL, &target);
  return status >= 300 && status < 400 && target != nullptr ? target : "";
}

// The answer whose body is arriving redirects (its target is known only at its end).
bool redirecting(CURL* easy) {
  long status = 0;
  curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
  curl_header* location = nullptr;
  // Index 0 asks for the first such header and -1 for the last answer on this handle. A 304
  // without Location is therefore an ordinary answer.
  return status >= 300 && status < 400 &&
         curl_easy_header(easy, "Location", 0, CURLH_HEADER, -1, &location) == CURLHE_OK;
}

size_t receiveBody(char* data, size_t size, size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const size_t n = size * count;
  if (redirecting(transfer.easy)) return n;  // the body of a redirect is not the file
  // With maxBytes 100 and 90 received, a chunk of 16 would make 106 and is refused whole; exactly
  // 100 passes.
  if (transfer.received + static_cast<long long>(n) > transfer.request.maxBytes) {
    transfer.failure = "download larger than " + std::to_string(transfer.request.maxBytes) + " bytes";
    // Any return other than n makes curl abort the transfer; failure is set beforehand so that the
    // event names the real cause.
    return 0;
  }
  if (transfer.out != nullptr) {
    if (std::fwrite(data, 1, n, transfer.out) != n) {
      transfer.failure = "cannot write " + transfer.request.file.string();
      return 0;
    }
  } else {
    transfer.body.append(data, n);
  }
  transfer.received += static_cast<long long>(n);
  return n;
}

}  // namespace

struct HttpClient::Impl {
  HttpOptions options;
  CURLM* multi = nullptr;
  // Host names and TLS sessions shared by the transfers: a file after the
  // first skips the look-up and the full handshake even on a new connection.
  CURLSH* share = nullptr;
  std::map<int, std::unique_ptr<Transfer>> transfers;
  // Ids only grow, so the map's order is the order in which requests started.
  int nextId = 1;
  // True while poll() runs; a handler that calls poll() again gets an immediate return.
  bool polling = false;
  Subscription framePoll;
  Subscription idleWork;

  // Moves the transfers on while the frame loop waits, blocking up to `most`
  // for their sockets; their events wait for the next poll.
  bool work(std::chrono::milliseconds most) {
    if (transfers.empty()) return false;
    int running = 0;
    // Returns early when a socket is ready, so the full time passes only when nothing arrives.
    curl_multi_poll(multi, nullptr, 0, static_cast<int>(most.count()), nullptr);
    // Bodies may arrive and transfers may finish here; curl queues the finish messages until
    // collectFinished() reads them.
    curl_multi_perform(multi, &running);
    return true;
  }

  // Why the transfer cannot start, or "" when it runs.
  std::string start(Transfer& t) {
    for (const auto& [name, value] : t.request.headers) {
      if (!validHeader(name, value)) return "invalid request header " + name;
      // "Name;" is how curl is told to send a header with an empty value; "Name:" would remove the
      // header instead.
      t.headers = curl_slist_append(t.headers, (name + (value.empty() ? ";" : ": " + value)).c_str());
    }
    if (!t.request.file.empty()) {
      // Named apart from the target, so a target name of the longest length still downloads.
      std::string part = (t.request.file.parent_path() / ".part-XXXXXX").string();
      const int fd = ::mkstemp(part.data());
      if (fd < 0) return "cannot write " + t.request.file.string();
      // Recorded at once, so that from here on an early return leaves the deletion to the
      // destructor.
      t.partFile = part;
      t.out = ::fdopen(fd, "wb");
      if (t.out == nullptr) {
        ::close(fd);
        return "cannot write " + t.request.file.string();
      }
    }
    t.easy = curl_easy_init();
    if (t.easy == nullptr) return "cannot start a transfer";
    t.currentUrl = t.request.url;
    configure(t);
    if (curl_multi_add_handle(multi, t.easy) != CURLM_OK) return "cannot start a transfer";
    t.attached = true;
    return "";
  }

  void configure(Transfer& t) const {
    CURL* e = t.easy;
    curl_easy_setopt(e, CURLOPT_URL, t.request.url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are followed here, by the rule of follow().
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!options.caFile.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, options.caFile.c_str());
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, options.connectTimeoutMs);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
    // A transfer is given up when it stays below 1 byte a second for this long. Whole seconds
    // only: 2500 ms becomes 2, and 400 ms would become 0, which turns the check off, so it is
    // raised to 1. There is no limit on the total time.
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, std::max(1L, options.stallTimeoutMs / 1000));
    curl_easy_setopt(e, CURLOPT_USERAGENT, "vexmora");
    // curl keeps the pointer and does not copy the list, so it has to live as long as the handle
    // uses it.
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, receiveBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorText);
    // The way back from a finished easy handle to its Transfer in collectFinished().
    curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
    if (share != nullptr) curl_easy_setopt(e, CURLOPT_SHARE, share);
  }

  void detach(Transfer& t) {
    if (t.attached) curl_multi_remove_handle(multi, t.easy);
    t.attached = false;
  }

  // Why a redirect may not be followed, or "". It may keep the scheme or go
  // from http to https; the request's own headers (a token among them) go to
  // the host of the request only.
  static std::string refusal(const Transfer& t, const Origin& from, const Origin& to) {
    // Counts the redirects already followed: with 0 to 4 another one is allowed, with 5 the sixth
    // is refused.
    if (t.redirects >= maxRedirects) return "more than " + std::to_string(maxRedirects) + " redirects";
    if (to.scheme != "http" && to.scheme != "https") return "redirect to an unsupported scheme";
    if (from.scheme == "https" && to.scheme == "http") return "redirect from https to http refused";
    return "";
  }

  // Starts the transfer again at its redirect target; false when it ends here.
  bool follow(Transfer& t) {
    if (t.failed()) return false;
    std::string target = redirectTarget(t.easy);
    if (target.empty()) return false;
    const Origin to = originOf(target);
    // The scheme is compared with the hop just finished, not with the first URL, so a chain that
    // has reached https cannot drop back to http.
    t.failure = refusal(t, originOf(t.currentUrl), to);
    if (t.failed()) return false;
    ++t.redirects;
    // Headers dropped here are not set again, so they stay off even if a later hop returns to the
    // first host.
    if (to.host != originOf(t.request.url).host) curl_easy_setopt(t.easy, CURLOPT_HTTPHEADER, nullptr);
    t.currentUrl = std::move(target);
    curl_easy_setopt(t.easy, CURLOPT_URL, t.currentUrl.c_str());
    t.attached = curl_multi_add_handle(multi, t.easy) == CURLM_OK;
    if (!t.attached) t.failure = "cannot start a transfer";
    return t.attached;
  }

  void collectFinished() {
    std::vector<Transfer*> finished;
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      Transfer* t = nullptr;
      curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &t);
      if (t == nullptr) continue;
      // Copied before detach(), because removing the handle from the multi handle invalidates the
      // message.
      t->result = message->data.result;
      detach(*t);
      finished.push_back(t);
    }
    // Runs after the queue is drained, since follow() puts handles back on the multi handle. A
    // transfer that goes on to its redirect target stays not done.
    for (Transfer* t : finished) t->done = !follow(*t);
  }

  Transfer* find(int id) {
    const auto it = transfers.find(id);
    return it == transfers.end() ? nullptr : it->second.get();
  }

  // Calls the request's handler; an exception stays here.
  static void emit(std::function<void(const HttpEvent&)> handler, const HttpEvent& event) {
    // The handler is held by value: it may cancel its own request, which destroys the Transfer and
    // the function stored there while this copy still runs.
    if (!handler) return;
    try {
      handler(event);
    } catch (const std::exception& error) {
      console::print("HTTP event handler failed: " + std::string(error.what()));
    } catch (...) {
      console::print("HTTP event handler failed");
    }
  }

  // Delivers what happened to one transfer since the last poll. The transfer
  // is looked up again after every handler, which may have cancelled it.
  void deliver(int id) {
    Transfer* t = find(id);
    // Sent at the first body bytes, or at the end of a successful empty answer. A transfer that
    // fails before any byte gets only ended.
    if (t != nullptr && !t->began && (t->received > 0 || (t->done && !t->failed()))) {
      t->began = true;
      t->reported = t->received;
      emit(t->request.onEvent, t->event(HttpPhase::began));
      t = find(id);
    }
    // If 500 bytes had arrived at began and 800 are there at a later poll, progress reports 800. A
    // body that arrives whole within one poll gives began and ended with no progress between.
    if (t != nullptr && t->began && t->received != t->reported) {
      t->reported = t->received;
      emit(t->request.onEvent, t->event(HttpPhase::progress));
      t = find(id);
    }
    if (t != nullptr && t->done) {
      const HttpEvent event = t->ended();
      auto handler = std::move(t->request.onEvent);
      // Erased before the handler runs, so inside it the request no longer counts in pending() and
      // cancel() returns false. A downloaded file is already in place by then.
      transfers.erase(id);
      emit(std::move(handler), event);
    }
  }
};

HttpClient::HttpClient(HttpOptions options) : impl(std::make_unique<Impl>()) {
  initCurlOnce();
  impl->options = std::move(options);
  impl->multi = curl_multi_init();
  impl->share = curl_share_init();
  // Sharing is only a gain in speed, so transfers run without it. No lock functions are set, so
  // the client and its transfers must stay on one thread.
  if (impl->share != nullptr) {
    curl_share_setopt(impl->share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
    curl_share_setopt(impl->share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
  }
}

HttpClient::~HttpClient() {
  // The order matters: easy handles leave the multi handle before they are freed, and the share
  // goes last because curl will not free one still in use.
  for (auto& [id, transfer] : impl->transfers) impl->detach(*transfer);
  impl->transfers.clear();
  curl_multi_cleanup(impl->multi);
  if (impl->share != nullptr) curl_share_cleanup(impl->share);
}

int HttpClient::get(HttpRequest request) {
  const int id = impl->nextId++;
  auto transfer = std::make_unique<Transfer>();
  transfer->id = id;
  transfer->request = std::move(request);
  transfer->failure = impl->multi == nullptr ? "cannot start a transfer" : impl->start(*transfer);
  // A failed start is not reported here: the caller still gets an id, and the next poll() delivers
  // ended with the reason. So no handler runs inside get().
  transfer->done = !transfer->failure.empty();
  impl->transfers.emplace(id, std::move(transfer));
  return id;
}

bool HttpClient::cancel(int requestId) {
  Transfer* t = impl->find(requestId);
  if (t == nullptr) return false;
  impl->detach(*t);
  // No event follows a cancel; the destructor removes the part file.
  impl->transfers.erase(requestId);
  return true;
}

void HttpClient::poll() {
  if (impl->polling || impl->transfers.empty()) return;
  impl->polling = true;
  int running = 0;
  curl_multi_perform(impl->multi, &running);
  impl->collectFinished();
  // The ids are copied because handlers may start or cancel requests while events go out. A
  // request started by a handler waits for the next poll, and a cancelled id is simply not found.
  std::vector<int> ids;
  for (const auto& [id, transfer] : impl->transfers) ids.push_back(id);
  for (int id : ids) impl->deliver(id);
  impl->polling = false;
}

void HttpClient::pollEachFrame(Runtime& runtime) {
  // Events go out only from the frame listener; the idle work just moves bytes while the loop
  // waits. Both callbacks point at this client, so their subscriptions are kept with it.
  impl->framePoll = runtime.addFrameListener([this](const FrameEvent&) { poll(); });
  impl->idleWork = addIdleWork([this](std::chrono::milliseconds most) { return impl->work(most); });
}

size_t HttpClient::pending() const {
  // Includes requests whose start failed, until their ended event is delivered.
  return impl->transfers.size();
}

}  // namespace platform
