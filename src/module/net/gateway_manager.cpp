/*
 * Leads the player from the gateway to a game server. connect opens the gateway link; its greeting
 * asks for the server data, and onServerData then picks the register screen, a direct login or the
 * server list. connectToServer opens the game link through client::connect, and onLogin turns its
 * result code into the next step. One State holds the gateway link, its loss flags and weak
 * pointers to open screens, while server records and lastServerId live in data(). lastServerId has
 * to be set before connectToServer, which otherwise falls back to registration.
 */
#include "module/net/gateway_manager.h"

#include <array>
#include <utility>

#include "app/settings.h"
#include "data/data.h"
#include "module/assets/loadsave.h"
#include "module/hooks.h"
#include "module/net/client.h"
#include "module/net/socket_manager.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/image_info.h"
#include "platform/runtime.h"
#include "platform/utf8.h"
#include "scene/world/startup.h"

namespace gateway_manager {
namespace {

namespace console = platform::console;
using Link = std::shared_ptr<socket_manager>;

struct State {
  // Null before the first connect, after a loss that is not reopened and after a game login;
  // onGatewayLoss takes null as "nothing to do".
  Link socket;
  bool refresh = false;       // of the call that opened the current link
  bool reopenOnLoss = false;  // the application was resumed while the link was open
  // The three screens are held weakly: one that has already gone just fails to lock in removeMenu,
  // so closing it elsewhere needs no word to this module.
  std::weak_ptr<Menu> registerScreen;
  std::weak_ptr<hooks::ServerListPanel> pannelServerList;
  std::weak_ptr<Menu> alreadyConnectedPopup;
  platform::Subscription resumeListener;
};

State& state() {
  static State instance;
  return instance;
}

// ---- texts ----

struct LocaleCode {
  std::string_view code;
  // Spellings in lower case, because localeCode lowers the device value before it compares.
  // Shorter rows are padded with empty entries, which the search skips.
  std::array<std::string_view, 5> values;
};

// Whole values are compared, never prefixes: "pt" gives PT-PT and "pt-br" gives PT-BR, but "de-at"
// finds no row. English has no row either; it is the fallback of presetLanguage.
constexpr std::array<LocaleCode, 11> localeTable{{
    {"DE", {"de", "de-de", "de_de", "deutsch", "german"}},
    {"ES", {"es", "es-es", "es_es", "español", "spanish"}},
    {"FR", {"fr", "fr-fr", "fr_fr", "français", "french"}},
    {"IT", {"it", "it-it", "it_it", "italiano", "italian"}},
    {"NL", {"nl", "nl-nl", "nl_nl", "nederlands", "dutch"}},
    {"PT-PT", {"pt", "pt-pt", "pt_pt", "português", ""}},
    {"PT-BR", {"pt-br", "pt_br", "portuguêsbrasil", "", ""}},
    {"RU", {"ru", "ru-ru", "ru_ru", "русский", "russian"}},
    {"SV", {"sv", "sv-sv", "sv_sv", "svenska", "swedish"}},
    {"PL", {"pl", "pl-pl", "pl_pl", "polski", "polish"}},
    {"TR", {"tr", "tr-tr", "tr_tr", "türkçe", "turkish"}},
}};

// Lowers the value once and returns the code of the first row that lists it: "DE_de" becomes
// "de_de" and gives "DE". An empty or unlisted value gives nullopt, which lets the caller keep its
// earlier guess.
std::optional<std::string_view> localeCode(std::string_view deviceValue) {
  if (deviceValue.empty()) return std::nullopt;
  const std::string value = platform::utf8::lower(deviceValue);
  for (const LocaleCode& entry : localeTable)
    for (std::string_view candidate : entry.values)
      if (!candidate.empty() && candidate == value) return entry.code;
  return std::nullopt;
}

struct AlreadyLoggedInText {
  std::string_view language, title, message, button;
};

// The English row has to stay first, since alreadyLoggedIn falls back to front(). A new language
// needs its code spelled as in localeTable and the <platform> mark in its message.
constexpr std::array<AlreadyLoggedInText, 12> alreadyLoggedInTable{{
    {"EN-US", "ALREADY LOGGED IN?",
     "You're already logged in on <platform>. If you log in here, you will be automatically logged out on "
     "the other device.",
     "LOG IN"},
    {"DE", "BEREITS EINGELOGGT?",
     "Du bist bereits auf <platform> angemeldet. Wenn du dich hier anmeldest, erfolgt auf dem anderen Gerät "
     "automatisch eine Abmeldung.",
     "EINLOGGEN"},
    {"ES", "¿YA CONECTADO?",
     "Ya estás conectado en <platform>. Si te conectas aquí, se te desconectará automáticamente en el otro "
     "dispositivo.",
     "INICIAR SESIÓN"},
    {"FR", "DÉJÀ CONNECTÉ?",
     "Vous êtes déjà connecté sur <platform>. Si vous vous connectez ici, vous serez automatiquement "
     "déconnecté sur l'autre appareil.",
     "CONNEXION"},
    {"IT", "GIÀ CONNESSO?",
     "Sei già connesso su <platform>. Se ti connetti qui, verrai automaticamente disconnesso sull'altro "
     "dispositivo.",
     "ACCEDI"},
    {"NL", "AL INGELOGD?",
     "Je bent al ingelogd op <platform>. Als je hier inlogt, wordt je automatisch uitgelogd op het andere "
     "apparaat.",
     "INLOGGEN"},
    {"PT-PT", "JÁ CONECTADO?",
     "Já estás conectado no <platform>. Se te conectares aqui, serás automaticamente desconectado no outro "
     "dispositivo.",
     "ENTRAR"},
    {"PT-BR", "JÁ LOGADO?",
     "Você já está logado em <platform>. Se você fizer login aqui, será automaticamente desconectado no "
     "outro dispositivo.",
     "ENTRAR"},
    {"RU", "УЖЕ ВОШЛИ В СИСТЕМУ?",
     "Вы уже вошли в систему на <platform>. Если вы войдете здесь, на другом устройстве выход из системы "
     "произойдет автоматически.",
     "ВХОД"},
    {"SV", "REDAN INLOGGAD?",
     "Du är redan inloggad på <platform>. Om du loggar in här kommer du automatiskt att loggas ut på den "
     "andra enheten.",
     "LOGGA IN"},
    {"PL", "JUŻ ZALOGOWANY?",
     "Jesteś już zalogowany na <platform>. Jeśli zalogujesz się tutaj, zostaniesz automatycznie wylogowany "
     "na innym urządzeniu.",
     "ZALOGUJ"},
    {"TR", "ZATEN GİRİŞ YAPILDI MI?",
     "<platform> üzerinde zaten giriş yaptınız. Burada giriş yaparsanız, diğer cihazda otomatik olarak "
     "çıkış yapılır.",
     "GİRİŞ YAP"},
}};

// The platform the server names goes into a popup line: cut to a name's length before layout.
constexpr size_t platformNameLength = 40;

// ---- helpers ----

// A flag as servers send it: true, or a number other than 0.
bool isSet(const Json& message, std::string_view key) {
  // A missing key and a value that is neither boolean nor readable as a number both count as not
  // set.
  const Json* value = json::find(message, key);
  if (value == nullptr) return false;
  if (value->is_boolean()) return value->get<bool>();
  const auto number = json::asNumber(*value);
  return number && *number != 0;
}

// Returns a copy, and an empty object for a missing field or one of another type, so callers can
// store it and loop over it without a check.
Json objectField(const Json& message, std::string_view key) {
  const Json* value = json::find(message, key);
  return value != nullptr && value->is_object() ? *value : Json::object();
}

// The pointer leads into data().serverData: don't keep it past a reply that replaces the list. An
// entry that is not an object counts as unknown.
const Json* serverRecord(const std::string& serverId) {
  const Json* record = json::find(data().serverData, serverId);
  return record != nullptr && record->is_object() ? record : nullptr;
}

void removeMenu(const std::weak_ptr<Menu>& menu) {
  if (const auto open = menu.lock()) open->remove();
}

// The old screen goes first so that two never stack. liveSocket may open a new link here, in
// refresh mode, so the reply on that link does not open this screen a second time.
void openRegisterScreen() {
  removeMenu(state().registerScreen);
  state().registerScreen = hooks::openRegister(liveSocket());
}

void removeOwnScreens() {
  removeMenu(state().registerScreen);
  removeMenu(state().pannelServerList);
}

// The server list in mode "connect" with a background and no way to close it.
void openConnectServerList() {
  removeMenu(state().pannelServerList);
  state().pannelServerList =
      hooks::openServerList({.mode = "connect", .hasBackground = true, .preventClose = true});
}

// A status box the player can act on when the road to a server breaks off.
void showConnectionError(std::function<void()> retry) {
  hooks::showStatusBox({.modus = "reconnect",
                        .text = "SERVER CONNECTION ERROR",
                        .textLower3 = "Please try again later.",
                        .buttonCallback = std::move(retry)});
}

// The retry of a broken road: it connects without refresh, so the reply chooses the next screen
// again instead of only redrawing rows.
void reopenGateway() {
  removeOwnScreens();
  hooks::showStatusBox({.text = "CONNECTING"});
  connect(false);
}

void showRegistrationBackdrop() {
  Data& d = data();
  // A second registration in the same run would otherwise leave the earlier backdrop on the stage.
  if (auto* old = d.afterRegisterGroup.get()) old->removeSelf();
  constexpr std::string_view imagePath = "menu/register/background.png";
  auto* group = platform::runtime().stage().add<platform::Group>();
  group->xScale = d.scaleN;
  group->yScale = d.scaleN;
  const auto file = platform::files::path(platform::Folder::resource, imagePath);
  // The image is laid out at its own pixel size; when that can't be read, the display size stands
  // in and the console says so.
  const auto size = file ? platform::image_info::pngSize(*file) : std::nullopt;
  if (!size) console::print("Image not found: " + std::string(imagePath));
  const double width = size ? size->width : d.displayWidth;
  const double height = size ? size->height : d.displayHeight;
  auto* image = group->add<platform::Image>(std::string(imagePath), width, height);
  image->anchorX = 0;
  image->anchorY = 0;
  // With the anchors at 0 this centres the image: on a display 320 wide, an image 480 wide starts
  // at 160 - 240 = -80 and overhangs by 80 on both sides.
  image->x = d.displayWidth / 2 - width / 2;
  image->y = d.displayHeight / 2 - height / 2;
  d.afterRegisterGroup = group;
  d.afterRegisterBackground = image;
}

// ---- gateway handlers ----

void onConnected() {
  Json request = {{"action", "getServerData"},
                  {"deviceId", data().deviceName()},
                  {"presetLanguage", data().presetLanguage},
                  {"country", platform::utf8::lower(platform::os::facts().country)}};
  if (state().socket) state().socket->send(request);
}

// Stores the reply, then either refreshes what is open or chooses the next screen. `refresh` is
// the value captured when the handlers were installed, not the current one in State.
void onServerData(const Json& message, bool refresh) {
  Data& d = data();
  // Replaces the whole list, so servers absent from the reply disappear, and a reply without a
  // usable list empties it.
  d.serverData = objectField(message, "serverData");
  d.lastServerId = json::getString(message, "lastServerId");
  if (refresh) {
    // The register screen gets the current link to send on, since liveSocket may have replaced the
    // one it was opened with.
    if (const auto& setSocket = hooks::slots().registerScreen.setSocket) setSocket(state().socket);
    if (const auto& redraw = hooks::slots().serverList.onUserCountUpdate)
      for (const auto& [id, record] : d.serverData.items()) redraw(record);
    // A refresh ends here, so a player who is reading the list or filling in the form is not moved
    // to another screen.
    return;
  }
  if (isSet(message, "startRegister")) {
    // The preferred server takes the place of the last one, because connectToServer reads
    // lastServerId once the registration is through.
    d.lastServerId = json::getString(message, "preferedServerId");
    openRegisterScreen();
  } else if (serverRecord(d.lastServerId) != nullptr) {
    // A direct login needs a last server that is still in the list; an empty or vanished id leads
    // to the server list instead.
    connectToServer();
  } else {
    openConnectServerList();
  }
}

void onUserCount(const Json& message) {
  const std::string serverId = json::getString(message, "serverId");
  // Unknown ids are dropped before the write below, as indexing with a new id would add a record
  // that holds nothing but a user count.
  if (serverRecord(serverId) == nullptr) return;
  data().serverData[serverId]["userCount"] = json::getNumber(message, "userCount");
  if (const auto& redraw = hooks::slots().serverList.onUserCountUpdate) redraw(message);
}

// Has the rows built anew in whichever list is open: the panel opened here comes first, and only
// without it is the one in the settings asked for.
void recallServerBoxes() {
  if (const auto panel = state().pannelServerList.lock()) {
    panel->recallBoxes();
  } else if (const auto& settingsPanel = hooks::slots().serverList.settingsPanel) {
    if (hooks::ServerListPanel* open = settingsPanel()) open->recallBoxes();
  }
}

// Takes two forms of push: a full record under "serverData", which may add a server, or a bare id
// with "serverStatus", which changes one field of a known server.
void onServerStatus(const Json& message) {
  Data& d = data();
  const Json* record = json::find(message, "serverData");
  if (record != nullptr && record->is_object()) {
    const std::string serverId = json::getString(*record, "serverId");
    // A record without an id can't be filed, and before the first list has arrived there is
    // nothing to update.
    if (d.serverData.empty() || serverId.empty()) return;
    // Has to be read before the assignment below, which makes the id known. Only a new server
    // needs the boxes rebuilt; for a known one the status update at the end is enough.
    const bool known = serverRecord(serverId) != nullptr;
    d.serverData[serverId] = *record;
    if (!known) recallServerBoxes();
  } else {
    const std::string serverId = json::getString(message, "serverId");
    if (serverRecord(serverId) == nullptr) return;
    d.serverData[serverId]["status"] = json::getString(message, "serverStatus");
  }
  hooks::call(hooks::slots().serverList.onServerStatusUpdate);
}

// The flag is set in memory and on disk before the login starts. The backdrop goes up before the
// register screen comes down, so the stage is not bare between them.
void onRegistered() {
  data().onRegister = true;
  loadsave::saveTable({{"onRegister", true}}, "onRegister.json");
  showRegistrationBackdrop();
  removeMenu(state().registerScreen);
  connectToServer();
}

void onBlocked() {
  hooks::showStatusBox({.modus = "reconnect",
                        .text = "RESTRICTED ACCESS!",
                        .textLower3 = "Please try again later.",
                        .buttonCallback = [] {
                          hooks::removeStatusBox();
                          connect(false);
                        }});
}

// Lasting, so a success that arrives after the player closed the code step
// still logs in.
void onLoginCompleteDevice(const Json& message) {
  const hooks::RegisterScreen& screen = hooks::slots().registerScreen;
  // Lifted whatever the result, since after a refusal the player has to be able to type again.
  hooks::call(screen.removeLoginTouchBlock);
  const std::string result = json::getString(message, "result_msg");
  // Only these two results keep the register screen open, handing the reason to its code step; any
  // other goes on to the login.
  if (result == "token_wrong" || result == "token_expired") {
    if (screen.codeRefused) screen.codeRefused(result);
    return;
  }
  removeMenu(state().registerScreen);
  connectToServer();
}

// `refresh` is captured by value, so a list reused by onGatewayLoss keeps the behaviour it was
// opened with. "connected" has to be among the handlers, as it sends the request that the rest of
// the flow waits for.
void installGatewayHandlers(FunctionList& handlers, bool refresh) {
  handlers.set("connected", [](Json&) { onConnected(); });
  handlers.set("getServerData", [refresh](Json& message) { onServerData(message, refresh); });
  handlers.set("serverTimeUpdate", [](Json& message) {
    if (const auto& redraw = hooks::slots().serverList.onServerTimeUpdate) redraw(message);
  });
  handlers.set("updateServerUserCount", [](Json& message) { onUserCount(message); });
  handlers.set("serverStatusUpdate", [](Json& message) { onServerStatus(message); });
  handlers.set("registerUser", [](Json&) { onRegistered(); });
  handlers.set("blocked", [](Json&) { onBlocked(); });
  handlers.set("loginCompleteDevice", [](Json& message) { onLoginCompleteDevice(message); });
}

// True while a game link exists and is not removed; onGatewayLoss then stays silent, because
// losing the gateway no longer stops the player.
bool gameLoginUnderWay() {
  const auto& game = client::socket();
  return game && !game->removed();
}

// Declared ahead because the two need each other: openGatewayLink registers it as the loss
// callback, and it calls openGatewayLink to reopen.
void onGatewayLoss();

// connect passes null and fills the link's list afterwards; a reopening passes the old link's
// list, so the handlers are not installed again.
Link openGatewayLink(std::shared_ptr<FunctionList> handlers) {
  return socket_manager::createSocket({.host = settings().gatewayHost,
                                       .port = settings().gatewayPort,
                                       .onDisconnect = onGatewayLoss,
                                       .functionList = std::move(handlers)});
}

// A link lost after a resume opens again once, with the same handlers. A
// link lost otherwise leaves a box to act on, unless it only refreshed the
// list or a game login has taken over.
void onGatewayLoss() {
  State& s = state();
  // The link was already let go on purpose, for example by onLoggedIn, so its loss concerns
  // nobody.
  if (!s.socket) return;
  // Reads and clears the flag in one step: if the reopened link is lost too, without another
  // resume, the box below appears instead of an endless series of attempts.
  if (std::exchange(s.reopenOnLoss, false)) {
    s.socket = openGatewayLink(s.socket->sharedFunctionList());
    return;
  }
  // Dropped before the box is shown, so socket() gives null meanwhile and the retry has no old
  // link to close.
  s.socket.reset();
  if (s.refresh || gameLoginUnderWay()) return;
  showConnectionError(reopenGateway);
}

void listenForResume() {
  State& s = state();
  // connect runs many times, but one listener is enough: it looks up the current link when the
  // event comes.
  if (s.resumeListener->isActive()) return;
  s.resumeListener = platform::runtime().addSystemListener([](const platform::SystemEvent& event) {
    // Without a link a resume leaves no mark, so the flag can't apply to a link opened later.
    if (event.type == platform::SystemEventType::ApplicationResume && state().socket)
      state().reopenOnLoss = true;
  });
}

// ---- game login ----

std::string storeUrl() {
  const std::string& platform = data().platform;
  if (platform == "ios") return settings().storeUrlIos;
  if (platform == "android") return settings().storeUrlAndroid;
  return settings().storeUrlDesktop;
}

// Goes out on the game link, not the gateway link, and is dropped when there is none. Serves both
// "loginUser" and "disconnectPlayer", which differ only in the action.
void sendLoginRequest(const std::string& action, const std::string& serverId) {
  const Data& d = data();
  Json request = {{"action", action},
                  {"serverId", serverId},
                  {"deviceId", d.deviceName()},
                  {"ver", d.clientVer},
                  {"platform", d.platform}};
  if (const auto& link = client::socket()) link->send(request);
}

void showAlreadyLoggedIn(const Json& message) {
  const PopupTexts texts =
      alreadyLoggedIn(json::getString(message, "language", "EN-US"), json::getString(message, "platform"));
  // A repeated login result replaces the popup instead of stacking a second one, which matters as
  // preventRemove is set on it.
  removeMenu(state().alreadyConnectedPopup);
  const std::string serverId = json::getString(message, "serverId");
  state().alreadyConnectedPopup = hooks::newPopup({
      .title = texts.title,
      .message = texts.message,
      .displayedLinesNum = 5,
      .messageAdjustY = -1,
      .height = 96,
      .centerButtonText = texts.button,
      .centerButtonFunction =
          [serverId] {
            // The server id is copied into the callback, because the message is gone by the time
            // the player presses the button.
            removeMenu(state().alreadyConnectedPopup);
            sendLoginRequest("disconnectPlayer", serverId);
          },
      .preventRemove = true,
  });
}

// Gives no way on but the store, whose address is looked up at the press of the button.
void showUpdateDemand() {
  hooks::removeStatusBox();
  hooks::newPopup({
      .title = "UPDATE AVAILABLE!",
      .message = "A new version is available! Please update your game.",
      .centerButtonText = "UPDATE NOW",
      .centerButtonFunction = [] { platform::os::openUrl(storeUrl()); },
      .preventRemove = true,
      .preventTouchBlocker = true,
  });
}

void onLoggedIn(const std::string& serverId) {
  State& s = state();
  // Closed quietly and then dropped, so a late loss callback finds no link and shows no error over
  // the game.
  if (s.socket) s.socket->closeWithoutNotice();
  s.socket.reset();
  hooks::call(hooks::slots().world.removeHud);
  Data& d = data();
  // Recorded before startup::startup, which comes last so that it runs on the finished login
  // state.
  d.currentServerId = d.lastServerId;
  // A logout that the server forced is over once the player is in again.
  d.forcedDisconnect = false;
  startup::startup(serverId);
}

void onLogin(const Json& message, const std::string& serverId) {
  // A missing code becomes -2 and lands in the default branch; it must differ from -1, which
  // demands an update.
  switch (json::getInt(message, "resultCode", -2)) {
    case 1:
      onLoggedIn(serverId);
      break;
    // The server doesn't let this device in without a registration, so the form opens in place of
    // the status box.
    case 0:
      hooks::removeStatusBox();
      openRegisterScreen();
      break;
    case 2:
      showAlreadyLoggedIn(message);
      break;
    case -1:
      showUpdateDemand();
      break;
    default:
      console::print("Login: unknown result " + json::getString(message, "resultCode", "(none)"));
      // The game link failed here, so the retry is client::reconnect and not the way back through
      // the gateway.
      showConnectionError(client::reconnect);
  }
}

// The server id is copied into the handlers, so a later change of lastServerId can't redirect a
// login under way.
void installLoginHandlers(FunctionList& handlers, const std::string& serverId) {
  handlers.set("connected", [serverId](Json&) {
    if (data().infoBox) data().infoBox->setText("LOGIN");
    // The greeting proves that the link works, so the count of attempts starts again from zero.
    client::setReconnectCount(0);
    sendLoginRequest("loginUser", serverId);
  });
  handlers.set("login", [serverId](Json& message) { onLogin(message, serverId); });
  handlers.set("serverFull", [](Json&) {
    hooks::removeStatusBox();
    openConnectServerList();
  });
}

}  // namespace

void connect(bool refresh) {
  // Worked out on the first connect only; a language already set is kept.
  if (data().presetLanguage.empty()) data().presetLanguage = presetLanguage(platform::os::facts());
  State& s = state();
  // The old link is closed before the flags change, and clearing reopenOnLoss keeps a resume seen
  // by that link from acting on the new one.
  if (s.socket) s.socket->closeWithoutNotice();
  s.refresh = refresh;
  s.reopenOnLoss = false;
  s.socket = openGatewayLink(nullptr);
  installGatewayHandlers(s.socket->functionList(), refresh);
  listenForResume();
}

// Needs lastServerId and its record in data(). Without an id it opens the registration; with an id
// but no record it shows an error whose button asks the gateway for a fresh list.
void connectToServer() {
  const Data& d = data();
  if (d.lastServerId.empty()) {
    openRegisterScreen();
    return;
  }
  removeMenu(state().pannelServerList);
  hooks::showStatusBox({.text = "CONNECTING"});
  const Json* record = serverRecord(d.lastServerId);
  if (record == nullptr) {
    console::print("No server record for " + d.lastServerId);
    showConnectionError(reopenGateway);
    return;
  }
  // The id inside the record wins over the key it was found under, which serves when the record
  // names none.
  const std::string serverId = json::getString(*record, "serverId", d.lastServerId);
  client::connect(*record, [serverId] {
    // The handlers belong to the game link, so they are installed from the callback, where
    // client::socket() is looked up afresh.
    if (const auto& link = client::socket()) installLoginHandlers(link->functionList(), serverId);
  });
}

std::shared_ptr<socket_manager> socket() {
  return state().socket;
}

std::shared_ptr<socket_manager> liveSocket() {
  // Opens with refresh, so the new link's reply doesn't take the player off the screen that asked
  // for it.
  if (!state().socket || state().socket->closed()) connect(true);
  return state().socket;
}

// Later matches overwrite earlier ones: a UI language "de" with the identifier "pt_BR" gives "DE"
// first and then "PT-BR".
std::string presetLanguage(const platform::os::Facts& facts) {
  std::string_view code = "EN-US";
  if (const auto fromUi = localeCode(facts.uiLanguage)) code = *fromUi;
  if (const auto fromIdentifier = localeCode(facts.localeIdentifier)) code = *fromIdentifier;
  // No row of the table gives "EN-US", so this value still standing means that both lookups
  // failed.
  if (code == "EN-US")
    if (const auto fromLanguage = localeCode(facts.localeLanguage)) code = *fromLanguage;
  return std::string(code);
}

PopupTexts alreadyLoggedIn(std::string_view language, std::string_view platform) {
  // Starts on the English row and moves only on an exact match, capitals included: "DE" finds
  // German, "de" stays English.
  const AlreadyLoggedInText* texts = &alreadyLoggedInTable.front();
  for (const AlreadyLoggedInText& entry : alreadyLoggedInTable)
    if (entry.language == language) texts = &entry;
  // "android" with the language "DE" gives "Du bist bereits auf ANDROID angemeldet."
  const std::string shownPlatform =
      platform::utf8::upper(platform::utf8::bounded(platform, platformNameLength));
  return {.title = std::string(texts->title),
          .message = platform::utf8::replaceAll(texts->message, "<platform>", shownPlatform),
          .button = std::string(texts->button)};
}

// The link is closed first, as the assignment drops the last hold on it here. Screens are only
// forgotten, not removed from the stage.
void reset() {
  State& s = state();
  if (s.socket) s.socket->closeWithoutNotice();
  s = State{};
}

}  // namespace gateway_manager
