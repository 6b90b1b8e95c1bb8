#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json.h"
#include "platform/tcp.h"
#include "support/duel_server.h"
#include "support/http_server.h"
#include "support/link_server.h"
#include "support/script_server.h"
#include "support/shop_fixture.h"
#include "support/storage_server.h"
#include "support/world.h"

// The scripted servers of a first start, with the default handlers of their
// happy roads, serving one fixture world: the gateway, the game server, the
// asset servers (live and development) and the file server, plus a listener
// the internet probe can reach. Tests replace or extend any handler.
namespace support {

struct ServerPorts {
  int gateway = 0;  // 0 everywhere: free ports chosen by the system
  int game = 0;
  int assetLive = 0;
  int assetDev = 0;
  int file = 0;
  int probe = 0;

  // The layout of the client's --port-base P: P, P+1, ..., P+5.
  static ServerPorts fromBase(int base);
  // The client's default ports for the gateway and the asset servers, free ports for the rest.
  static ServerPorts clientDefaults();
};

struct TestServerOptions {
  ServerPorts ports{};
  // Every device counts as registered, with the first live server as its last.
  bool knownDevices = false;
  HttpScheme fileScheme = HttpScheme::https;
  std::filesystem::path certificateFile{};  // empty: a temporary file
  LinkServer::Log log{};
};

class TestServers {
 public:
  // The code "loginCompleteDevice" accepts.
  static constexpr std::string_view verificationCode = "123456";
  // The code "loginCompleteDevice" finds expired; every other code is wrong.
  static constexpr std::string_view expiredCode = "654321";
  static constexpr std::string_view liveServerId = "LIV01";
  static constexpr std::string_view devServerId = "DEV01";
  static constexpr std::string_view downloadToken = "fixture-download-token";

  // nullptr when a port cannot be bound (the reason goes to options.log).
  static std::unique_ptr<TestServers> start(TestServerOptions options, World world = World::standard());

  LinkServer& gateway() { return *gatewayServer; }
  LinkServer& game() { return *gameServer; }
  LinkServer& assetLive() { return *assetLiveServer; }
  LinkServer& assetDev() { return *assetDevServer; }
  HttpServer& files() { return *fileServer; }
  int probePort() const { return probe->port(); }
  World& world() { return fixture; }
  // The character scripts the game server runs (the fixture's trigger area 40 has one).
  ScriptServer& scripts() { return scriptServer; }
  // The duels the game server runs (the fixture's wild evo starts one).
  DuelHost& duels() { return duelHost; }

  // The server clock that "keepAlive" answers carry (seconds, UTC).
  void setServerTime(long long timestamp) { timestamp_ = timestamp; }
  // Advances the clock by itself with the wall time (the standalone program).
  void followWallTime() { wallTime = true; }
  Json currentTime() const;

  // The server list of "getServerData": one live and one development server.
  Json serverData() const;
  // Devices that registered or logged in by code, with their last server.
  bool knowsDevice(const std::string& deviceId) const;
  // Files the file server answers by "file-name" in place of the fixture world's own.
  void addDownload(const std::string& fileName, std::string bytes) { downloads[fileName] = std::move(bytes); }

  // The next full change's "uEnterMap" answer carries this ban record.
  void jailNextEntry(Json userBan) { nextBan = std::move(userBan); }
  // The friends whose houses "uGetFriendHouses" answers.
  static Json friendHouses();

  // ---- the party the game server keeps ("getUserParty", "userUpdateEvoIndexParty", "updateEvoMoveIndex") ----
  const Json& party() const { return serverParty; }
  // The "uUpdateFollowerId" answers carry the party as `partyRes` from now on.
  void answerFollowerWithParty(bool on) { followerWithParty = on; }

  // ---- the inventory the game server keeps ("getUserInventory", "userCreateEgg") ----
  const Json& inventory() const { return serverInventory; }
  // The "getUserInventory" answers from now on wait that many polls; none: they are withheld.
  void delayInventory(std::optional<int> polls) { inventoryDelay = polls; }

  // ---- purchases, exchanges and sales ("purchaseItem", "sellItem") ----
  ShopDesk& shops() { return shopDesk; }

  // ---- the growth view's requests ("userUpdateEvoGrowth", "userRemoveSkill", "userInsertDivOrov") ----
  // Learning and unlearning are answered (the default) or left without a word.
  void answerGrowth(bool on) { growthAnswered = on; }

  // ---- the storage the game server keeps ("getUserStorage", "userUpdateEvoIndex", "getUserEvo") ----
  StorageState& storage() { return *storageState; }

  // One round: every server accepts, reads, answers and writes what is ready.
  void poll();

 private:
  TestServers(TestServerOptions options, World world)
      : options(std::move(options)), fixture(std::move(world)) {}
  bool listen();
  void installGateway();
  void installGame();
  void installScripts();
  void installDuels();
  void installAssets(LinkServer& server);
  void installFiles();
  void installParty();
  void installInventory();
  void answerDelayedInventory();
  void installGrowth();
  void installAttackOrder();
  void remember(const std::string& deviceId, std::string_view serverId);

  TestServerOptions options;
  World fixture;
  std::unique_ptr<LinkServer> gatewayServer;
  std::unique_ptr<LinkServer> gameServer;
  std::unique_ptr<LinkServer> assetLiveServer;
  std::unique_ptr<LinkServer> assetDevServer;
  std::unique_ptr<HttpServer> fileServer;
  std::optional<platform::TcpListener> probe;
  std::map<std::string, std::string> devices;  // device id to its last server id
  std::map<std::string, std::string> downloads;
  Json nextBan;
  ScriptServer scriptServer;
  DuelHost duelHost;
  long long timestamp_ = 1767254400;  // 2026-01-01 08:00 UTC
  bool wallTime = false;
  Json serverParty = Json::array();
  std::shared_ptr<StorageState> storageState = std::make_shared<StorageState>();
  bool followerWithParty = false;
  Json serverInventory = Json::array();
  std::optional<int> inventoryDelay = 0;
  struct DelayedReply {
    int peerId = 0;
    int pollsLeft = 0;
  };
  std::vector<DelayedReply> delayedInventory;
  bool growthAnswered = true;
  ShopDesk shopDesk;
};

}  // namespace support
