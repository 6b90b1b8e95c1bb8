#include "module/assets/fileserver.h"

#include <algorithm>
#include <deque>
#include <memory>

#include "app/settings.h"
#include "data/data.h"
#include "module/assets/fileserver_detail.h"
#include "module/assets/loadsave.h"
#include "module/hooks.h"
#include "module/net/client.h"
#include "module/net/socket_manager.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/http.h"
#include "platform/runtime.h"
#include "platform/timer.h"

namespace fileserver {
namespace {

namespace files = platform::files;
namespace console = platform::console;
using platform::HttpEvent;
using platform::HttpPhase;

constexpr double processingDelayMs = 20;
// A refused download offers its restart only after this pause, so a player
// does not press on into the same limit.
constexpr double rateLimitPauseMs = 10000;
constexpr const char* processingTimer = "processingTimer";
constexpr const char* restartTimer = "assetRestartTimer";
constexpr const char* tryLater = "Please try again later.";

// A running request of one entry and its events not yet taken in. Several
// run at once; their events are taken in list order, so files are counted
// and shown as if fetched one at a time.
struct Fetch {
  int requestId = 0;
  std::deque<HttpEvent> events;
};

struct State {
  std::shared_ptr<socket_manager> socket;
  std::weak_ptr<socket_manager> session;  // the game link the download belongs to
  std::weak_ptr<StatusBox> box;           // the status box the download writes into
  platform::Subscription sessionWatch;
  platform::ScopedTimer replyTimer;
  bool awaitingReply = false;
  std::function<void()> callback;
  std::vector<DownloadEntry> downloadList;
  size_t finished = 0;                  // files finished in this download
  size_t started = 0;                   // entries whose request has started
  std::vector<std::string> downloaded;  // their names in the download folder
  std::unique_ptr<platform::HttpClient> http;
  std::deque<Fetch> fetches;  // in list order; the first is the entry `finished`
  bool stopped = false;
  bool geoLoaded = false;
};

State& state() {
  static State instance;
  return instance;
}

// Plain HTTP after a network error, per download host, and only where the
// build allows it for that host; it then lasts for the rest of the run.
struct Schemes {
  bool liveHttp = false;
  bool devHttp = false;
};

Schemes& schemes() {
  static Schemes instance;
  return instance;
}

bool& onHttp() {
  return data().liveVersion ? schemes().liveHttp : schemes().devHttp;
}

bool fallbackAllowed() {
  return data().liveVersion ? settings().httpFallbackLive : settings().httpFallbackDev;
}

std::string scheme() {
  return onHttp() ? "http" : "https";
}

std::string address() {
  const Settings& s = settings();
  const std::string& host = data().liveVersion ? s.downloadHostLive : s.downloadHostDev;
  const std::string port = s.downloadPort > 0 ? ":" + std::to_string(s.downloadPort) : "";
  return scheme() + "://" + host + port + "/data";
}

// ---- the status box ----

// The download's own box is still the one shown, or none is shown; a box
// another module put up stays as it is.
bool ownsBox() {
  return !data().infoBox || data().infoBox == state().box.lock();
}

void showOwnBox(const hooks::StatusBoxOptions& options) {
  hooks::showStatusBox(options);
  state().box = data().infoBox;
}

void statusText(const std::string& text, const std::string& lower3) {
  if (!ownsBox()) return;
  if (!data().infoBox) return showOwnBox({.text = text, .textLower3 = lower3});
  data().infoBox->setText(text);
  data().infoBox->setLowerText3(lower3);
}

void clear();

// The whole road again: a new game link, the login, the start-up and with it
// a new download with a new token.
void restart() {
  clear();
  client::reconnect();
}

// The box of a stopped download, in its reconnect form.
void offerRestart(const std::string& text) {
  if (ownsBox())
    showOwnBox({.modus = "reconnect", .text = text, .textLower3 = tryLater, .buttonCallback = restart});
}

// Cancels every running request; the next start is the entry after the finished ones.
void cancelFetches() {
  State& s = state();
  for (const Fetch& fetch : s.fetches)
    if (s.http) s.http->cancel(fetch.requestId);
  s.fetches.clear();
  s.started = s.finished;
}

void stop(const std::string& text, double pauseMs) {
  State& s = state();
  s.stopped = true;
  s.awaitingReply = false;
  s.replyTimer.reset();
  cancelFetches();
  statusText(text, tryLater);
  if (pauseMs <= 0) return offerRestart(text);
  data().timers.named[restartTimer] =
      platform::timer::performWithDelay(pauseMs, [text](const platform::TimerEvent&) { offerRestart(text); });
}

// ---- the link and the end ----

void closeLink() {
  State& s = state();
  s.awaitingReply = false;
  s.replyTimer.reset();
  if (s.socket) s.socket->remove();
  s.socket.reset();
}

// Everything back to the state before a download, the scheme and the geo data kept.
void clear() {
  State& s = state();
  closeLink();
  s.http.reset();
  s.session.reset();
  s.box.reset();
  s.sessionWatch.reset();
  s.callback = nullptr;
  s.downloadList.clear();
  s.finished = 0;
  s.started = 0;
  s.downloaded.clear();
  s.fetches.clear();
  s.stopped = false;
  for (const char* name : {processingTimer, restartTimer})
    if (const auto timer = data().timers.named.find(name); timer != data().timers.named.end())
      timer->second.cancel();
}

// True, with the download stopped for good, once the game link it began on is
// gone or replaced: what it would bring in belongs to a session that is over.
bool sessionLost() {
  const auto link = state().session.lock();
  if (link && !link->closed()) return false;
  if (link) console::print("Asset download stopped: its game session is over");
  clear();
  return true;
}

void finish() {
  auto callback = std::move(state().callback);
  clear();
  if (callback) callback();
}

void deleteDownloads() {
  for (const std::string& name : state().downloaded)
    if (const auto file = files::join(downloadFolder(), name, platform::NameKind::single))
      files::remove(*file);
}

// Leftovers of a download that did not finish.
void emptyDownloadFolder() {
  const auto entries = files::list(downloadFolder());
  for (const files::Entry& entry : entries.value_or(std::vector<files::Entry>{}))
    if (!entry.isFolder) files::remove(downloadFolder() / entry.name);
}

void processDownloads() {
  if (sessionLost()) return;
  detail::process(state().downloadList);
  deleteDownloads();
  finish();
}

// ---- the download events ----

void onNetworkError(const HttpEvent& event) {
  const std::string response = json::getString(platform::describe(event), "response");
  if (!onHttp() && fallbackAllowed()) {
    onHttp() = true;
    console::print("Network error - download failed https: " + response);
    // The requests after it went out on https too: they start again on http.
    cancelFetches();
    return downloader();
  }
  console::print("Network error - download failed " + scheme() + ": " + response);
  if (const auto& link = state().socket)
    link->send({{"action", "client_error"},
                {"data", {{"downloadMode", scheme()}, {"event", platform::describe(event)}}}});
  stop("DOWNLOAD FAILED", 0);
}

std::string progress() {
  const State& s = state();
  return std::to_string(s.finished) + "/" + std::to_string(s.downloadList.size());
}

void onFileEnded(const HttpEvent& event) {
  State& s = state();
  const std::string name = event.file.filename().string();
  if (event.status == 200) {
    s.downloaded.push_back(name);
  } else {
    // An error page is no bundle: its need keeps the version it had.
    console::print("Download refused with status " + std::to_string(event.status) + ": " + name);
    files::remove(event.file);
  }
  s.fetches.pop_front();
  if (++s.finished < s.downloadList.size()) return downloader();
  statusText("PROCESSING FILES...", "");
  data().timers.named[processingTimer] = platform::timer::performWithDelay(
      processingDelayMs, [](const platform::TimerEvent&) { processDownloads(); });
}

// One event of the first running entry.
void takeIn(const HttpEvent& event) {
  if (event.status == 429) return stop("Rate limit reached!", rateLimitPauseMs);
  if (event.isError) return onNetworkError(event);
  if (event.phase == HttpPhase::began) return statusText("DOWNLOADING FILES", progress());
  if (event.phase == HttpPhase::ended) onFileEnded(event);
}

// Takes in the waiting events of the first entry, then of the next, while each has some.
void takeInOrder() {
  State& s = state();
  while (!s.stopped && !s.fetches.empty() && !s.fetches.front().events.empty()) {
    const HttpEvent event = std::move(s.fetches.front().events.front());
    s.fetches.front().events.pop_front();
    takeIn(event);
  }
}

void onEvent(const HttpEvent& event) {
  State& s = state();
  // Progress says nothing a file's start and end do not.
  if (s.stopped || event.phase == HttpPhase::progress || sessionLost()) return;
  const auto running = std::find_if(s.fetches.begin(), s.fetches.end(),
                                    [&](const Fetch& f) { return f.requestId == event.requestId; });
  if (running == s.fetches.end()) return;
  running->events.push_back(event);
  takeInOrder();
}

// Starts the request of one entry of the download list.
void fetch(size_t index) {
  State& s = state();
  const DownloadEntry& entry = s.downloadList[index];
  std::vector<std::pair<std::string, std::string>> headers = {{"unique-token", entry.uniqueToken},
                                                              {"asset-type", entry.assetType}};
  if (entry.starterpack) headers.emplace_back("starterpack", "true");
  headers.emplace_back("file-name", entry.fileName);
  if (!entry.fileFormat.empty()) headers.emplace_back("file-format", entry.fileFormat);
  // Its events reach onEvent at a later poll, never inside get().
  const int id = s.http->get({.url = address(),
                              .headers = std::move(headers),
                              .file = downloadFolder() / entry.savedAs,
                              .onEvent = onEvent});
  s.fetches.push_back({.requestId = id, .events = {}});
}

// ---- the asset server ----

void onResponse(Json& message) {
  State& s = state();
  if (!s.awaitingReply || sessionLost()) return;
  s.awaitingReply = false;
  s.replyTimer.reset();
  const Json needed = json::getObject(message, "neededAssets");
  if (needed.empty()) return finish();
  s.downloadList = buildDownloadList(needed, json::getString(message, "uniqueToken"));
  if (s.downloadList.empty()) return finish();
  downloader();
}

// Before its reply the asset link is the download's only way on, so its
// loss, or a reply that does not come in time, stops the download.
void onAssetLinkLost() {
  if (!state().awaitingReply) return;
  console::print("Asset server: the link ended before its reply");
  stop("SERVER CONNECTION ERROR", 0);
}

void onReplyTimeout() {
  console::print("Asset server: no reply in time");
  closeLink();
  stop("SERVER CONNECTION ERROR", 0);
}

void sendRequest() {
  const Data& d = data();
  State& s = state();
  s.awaitingReply = true;
  s.replyTimer = platform::timer::performWithDelay(settings().assetReplyTimeoutMs,
                                                   [](const platform::TimerEvent&) { onReplyTimeout(); });
  s.socket->send({{"action", "requestAssets"},
                  {"liveVersion", d.liveVersion},
                  {"versions", d.assetVersions},
                  {"platform", d.platform},
                  {"env", d.environment},
                  {"deviceId", d.deviceName()}});
}

void loadAssetVersions() {
  auto record = loadsave::loadTable("assetVersions.json");
  if (record && record->is_object())
    data().assetVersions = std::move(*record);
  else
    data().resetAssetVersions(false);
}

bool forcedDownload() {
  return json::getString(json::getObject(data().playerData, "misc"), "other_data") == "forceDownload";
}

}  // namespace

void getGameAssets(std::function<void()> callback) {
  clear();
  const auto& game = client::socket();
  if (!game || game->closed()) {
    console::print("Asset download: no game session");
    return;
  }
  State& s = state();
  s.session = game;
  s.box = data().infoBox;
  s.sessionWatch = platform::runtime().addFrameListener([](const platform::FrameEvent&) { sessionLost(); });
  loadGeo();
  if (!files::createFolder(downloadFolder())) console::print("Cannot create the download folder");
  emptyDownloadFolder();
  s.http = std::make_unique<platform::HttpClient>(platform::HttpOptions{.caFile = settings().caFile});
  s.http->pollEachFrame(platform::runtime());
  connectToServer();
  s.callback = std::move(callback);
  loadAssetVersions();
  if (forcedDownload()) detail::forceDownload();
  sendRequest();
}

void connectToServer() {
  const Settings& s = settings();
  auto link = socket_manager::createSocket({.host = s.gatewayHost,
                                            .port = data().liveVersion ? s.assetPortLive : s.assetPortDev,
                                            .onDisconnect = onAssetLinkLost});
  link->functionList().set("requestAssetsResponse", onResponse);
  state().socket = std::move(link);
}

void downloader() {
  State& s = state();
  if (!s.http) return;
  const size_t most = static_cast<size_t>(std::max(1, settings().downloadTransfers));
  while (s.fetches.size() < most && s.started < s.downloadList.size()) fetch(s.started++);
}

void loadGeo() {
  State& s = state();
  if (std::exchange(s.geoLoaded, true)) return;
  using loadsave::Form;
  for (auto [name, target] :
       {std::pair{"world/geoData", &data().geo}, std::pair{"world/geoDataLive", &data().geoLive}}) {
    auto stored = loadsave::loadTable(name, platform::Folder::documents, Form::encrypted);
    *target = stored && stored->is_object() ? std::move(*stored) : Json::object();
  }
  data().geoStore.clear();
}

std::filesystem::path downloadFolder() {
  return files::folder(platform::Folder::documents) / "world" / "download";
}

void reset() {
  clear();
  state().geoLoaded = false;
  schemes() = Schemes{};
}

}  // namespace fileserver
