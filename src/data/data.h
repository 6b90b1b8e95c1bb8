#pragma once
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/checkName.h"
#include "data/device.h"
#include "data/headUpDisplay.h"
#include "data/random.h"
#include "data/screens.h"
#include "data/sound.h"
#include "data/tileList.h"
#include "data/world_actor.h"
#include "data/world_records.h"
#include "data/world_stores.h"
#include "platform/handle.h"
#include "platform/json.h"
#include "platform/listeners.h"
#include "platform/path_finder.h"
#include "platform/shapes.h"
#include "platform/timer.h"

namespace platform {
struct ImageSheet;
}
class map_manager;
class scrollView;

// What getTimeFromTimestamps gives: minutes, seconds as two digits, and the
// milliseconds as written (three digits, fewer below one second).
struct TimeParts {
  long long minutes = 0;
  std::string seconds;
  std::string milliseconds;
  bool operator==(const TimeParts&) const = default;
};

// The wild evo a duel was asked with; the request is fresh until the timer ends it.
struct WildDuelCall {
  Json userId{};
  platform::ScopedTimer expiry{};
};

// A door asked to open, in the state it was asked in.
struct DoorCall {
  std::string actorId{};
  std::optional<long long> stateId{};
  bool operator==(const DoorCall&) const = default;
};

// Timers that a disconnect, a map change or a world start cancels together.
struct TimerList {
  std::vector<platform::TimerHandle> list;
  std::map<std::string, platform::TimerHandle> named;  // one-shot timers kept under a name
};

// The encounter cells of one map, built at world start-up: per level, 0
// where wild evos may walk and 1 elsewhere; row y, column x (1-based) at
// [y - 1][x - 1].
struct EncounterCells {
  std::map<int, std::vector<std::vector<int>>> levels;
  // 1 for a cell the levels do not hold.
  int at(int level, int x, int y) const {
    const auto found = levels.find(level);
    if (found == levels.end() || y < 1 || static_cast<size_t>(y) > found->second.size()) return 1;
    const std::vector<int>& row = found->second[static_cast<size_t>(y) - 1];
    return x >= 1 && static_cast<size_t>(x) <= row.size() ? row[static_cast<size_t>(x) - 1] : 1;
  }
};

using ActorPtr = std::unique_ptr<WorldActor>;

// Another player's avatar and follower.
struct MultiplayerActors {
  ActorPtr player;
  ActorPtr follower;
};

// The registry of the live actors. Each slot owns its actors (emptying it
// removes them); everything else refers to them by handle. The own avatar
// is where the player hears world sounds from and the camera's usual focus.
struct Actors {
  ActorPtr player;
  ActorPtr follower;
  std::map<MapId, std::map<long long, ActorPtr>> characters;   // characters and objects by actor id
  std::map<std::string, MultiplayerActors> multiplayer;        // by user id
  std::map<MapId, std::map<long long, ActorPtr>> healStation;  // by heal id
  std::map<MapId, std::map<long long, std::map<long long, ActorPtr>>> randomDrops;  // part id, index
  std::map<std::string, std::map<long long, ActorPtr>> furniture;                   // owner id, furniture id
  ActorPtr onlineArenaOpponent;

  // The character of that map, or nullptr.
  WorldActor* character(MapId map, long long id) const;
};

// The shared game-state record: one per process, alive for the whole run.
// Server records stay JSON and are read through the tolerant json:: readers;
// state the client computes with is typed.
struct Data {
  // ---- device ----
  std::string settingDir = "device_settings.json";
  DeviceSettings deviceSettings;
  std::optional<MonitorMap> monitors;  // desktops only
  std::optional<ConfigCalled> configCalled;
  double clientVer = 1.03;
  std::string deviceId;
  std::string platform;
  std::string environment;
  bool isMobile = false;
  // How requests name this device: the device id, a hyphen and the platform name.
  std::string deviceName() const { return deviceId + "-" + platform; }
  Json assetVersions = Json::object();

  // ---- display metrics (fixed for the run) ----
  double contentWidth = 0;
  double contentHeight = 0;
  double scaleN = 1;
  double displayWidth = 0;
  double displayHeight = 0;
  double displayCenterX = 0;
  double displayCenterY = 0;
  double displayMinX = 0;
  double displayMinY = 0;
  double distWidth = 0;
  double distHeight = 0;
  double scaleX = 0;
  double scaleY = 0;

  // ---- player ----
  Json playerData = Json::object();
  Json userInventory = Json::object();     // rows by item id
  Json userEggInventory = Json::object();  // rows by inventory id
  Json playerParty = Json::array();
  Json userBan;  // the current ban record, null when none

  // ---- gateway, login and session ----
  std::string presetLanguage;          // guessed from the locale, for every text before login
  Json termsAccepted = Json::array();  // the terms record of this device: [true] once accepted
  bool forcedDisconnect = false;       // the server ended the session
  bool rateLimitExceeded = false;
  bool secSwitch = false;    // flips every tick; clocks blink their colon with it
  bool liveVersion = false;  // a live server, not a development one

  // ---- catalogs and tunables from the login reply ----
  Json evoCatalog = Json::object();
  Json itemCatalog = Json::object();
  Json attackCatalog = Json::object();
  Json abilityCatalog = Json::object();
  Json customizationCatalog = Json::object();
  Json spriteCatalog = Json::object();
  Json questCatalog = Json::object();
  Json stateCatalog = Json::object();
  Json audioCatalog = Json::object();
  Json catalogUserTitle = Json::object();
  Json catalogDailyJobs = Json::object();
  Json mapList = Json::object();
  Json transitions = Json::object();
  DuelZones duelZones;
  Json currentTime = Json::object();  // the server clock of the last keep-alive answer
  double afkTime = 60;                // seconds
  double logoutTime = 300;

  // ---- world, as the server describes it ----
  Json mapParts = Json::object();
  std::map<MapId, std::map<long long, std::unique_ptr<EventTrigger>>> trigger;  // by map, then actor id
  Json collisionMap = Json::object();  // as the join reply sent it; the encounter grids read it
  Json encounterMap = Json::object();
  Json userList = Json::object();
  Json geo = Json::object();
  Json geoLive = Json::object();

  // ---- world, typed for the steps that read it ----
  GeoStore geoStore;               // of `geo` and `geoLive`, per map once read
  CollisionStore collisionStore;   // per map and level: the matrices actors mark, and copies as received
  std::map<MapId, MapPos> mapPos;  // the placed maps
  std::map<MapId, CollisionFreeLevels> collisionLessMap;
  TileList tileList;
  std::map<MapId, std::vector<platform::PathGrid>> gridLess;  // over collisionLessMap, levels 1 to 3
  // Tops of raised objects, all 1 when made and 0 where a top is; the
  // follower walks them (place_map). Both are made again at the next need.
  std::map<PlaceKey, std::shared_ptr<CollisionMatrix>> placeMap;
  std::map<PlaceKey, platform::PathGrid> gridPlace;
  std::shared_ptr<map_manager> mapManager;
  std::shared_ptr<HeadUpDisplay> headUpDisplay;  // while the HUD is on screen
  bool firstStep = false;                        // from a map load until the player's first plain step
  // Developer marks on tiles of the plane, by map (see addTestSprite).
  std::map<MapId, std::vector<platform::Handle<platform::Group>>> testSprite;

  // ---- gateway and login ----
  Json serverData = Json::object();  // serverRecord by server id
  std::string lastServerId;          // the server to log in to
  std::string currentServerId;       // the server of the running session
  bool onRegister = false;
  platform::Handle<platform::Group> afterRegisterGroup;
  platform::Handle<platform::Image> afterRegisterBackground;

  // ---- session ----
  std::shared_ptr<StatusBox> infoBox;
  std::vector<std::shared_ptr<Menu>> menus;  // in opening order
  // The idle check's full-screen touch catcher, kept in front of modal layers.
  platform::Handle<platform::DisplayObject> interactionHitbox;
  double lastInteractionTime = 0;  // seconds of the system clock at the last touch or key

  // ---- keyboard ----
  std::string keyboardLanguage;  // of the run: set at the first opening, changed by the space-bar swipe
  bool hotKeysOff = false;       // a keyboard is open: the world and the developer keys ignore keys
  bool isTyping = false;         // the chat keyboard is open

  // ---- world start-up: the rest of the join reply ----
  bool isStartingUp = false;
  std::optional<WildDuelCall> wildDuelSent;  // fresh for 2000 ms
  bool rageDuelSent = false;
  std::optional<DoorCall> doorCallSent;          // the last door asked to open, until the player's next step
  bool startActionTriggered = false;             // a contact script started by stepping awaits its first step
  bool startOver = false;                        // the world entry has loaded its first actors
  bool getPossibleUserInteractionsSent = false;  // a head-button request is pending
  bool getPossibleInteractionsSent = false;      // the action key's request is pending
  bool spectatorSent = false;                    // a spectator request is pending
  bool banned = false;
  platform::ScopedTimer keepAliveTimer;
  Json audioCatalogName = Json::object();  // audioCatalog keyed by audio_name
  Json rankRewards = Json::object();
  Json duelDoneList = Json::array();
  Json dailyJobs = Json::array();
  double nextDailyJobTime = 0;
  double nextMondayTimestamp = 0;
  double runSpeed = 0;
  double runDuration = 0;
  double runRechargeSpeed = 0;
  double runStartFromMinimum = 0;
  double runTime = 0;  // run stamina left
  double wildMonSpeed = 0;
  double solariumPrice = 0;
  double nameChangePrice = 0;
  double totalEvoAmount = 0;
  double maxDailyJobsAmount = 0;
  double actorDuelistSpeed = 0;
  double questIconVersion = 0;
  // Per map id text: the encounter cells of every level, and the path grid of
  // level 1 that wild evos search on.
  std::map<std::string, std::shared_ptr<const EncounterCells>> encounterMapGrid;
  std::map<std::string, platform::PathGrid> encounterGrid;

  // ---- keep-alive tick ----
  std::string dayTime;  // "day" or "night", as the actor loader last set it
  bool inDayNightChange = false;
  std::optional<long long> waitDuelActorId;
  std::string lastBagTab;
  // The idle check, and the ticker slots open screens fill while they show a countdown.
  std::function<void()> checkIfUserIsAFK;
  std::function<void()> monDetailXpIconTime;
  std::array<std::function<void()>, 5> monBoxXpBoost;  // party positions 1 to 5
  std::function<void()> dailyJobsResetTimerFunction;
  std::function<void()> weeklyRankResetTimerFunction;

  // ---- movement ----
  static constexpr int movementStop = -1;  // the player asked to stop
  int movement = 0;                        // 0, a direction 1 to 4, or movementStop
  bool nextStepNeed = false;
  int transitionNeed = 0;
  int transitionDirection = 0;
  int transitionNum = 0;
  long long transitionId = 0;
  long long nextMapTransId = 0;
  Json nextTransition;            // the record of the "connect" edge the player stands on
  std::optional<MapId> oldMapId;  // the player's map when the last full change began
  // The arrival's kind: "insideGo" and "elevator" create the player hidden.
  std::string nextTransAnimationType;
  TilePos nextTransPos;
  TilePos nextTransPosFollower;
  int swipeChargeMax = 720;
  std::optional<int> sitStartDirection;        // the direction the player last sat down in
  bool removeActiveInterActionOnMove = false;  // the player's next move removes the head buttons
  bool ghostMode = false;                      // developer switch: every step of the player is free
  bool spawnBlock = false;                     // the player stands on a follower spawn block
  bool spawnFollowerRequestSent = false;       // a summon request awaits its reply
  bool inSurfBoost = false;                    // the server's surf boost runs
  int fishCollected = 0;                       // the fish of the surf game's current run, 0 to 25

  // The surf game's boost button while it shows: what the run keys' press and release do to it.
  struct BoostButton {
    std::function<void()> press;
    std::function<void()> release;
  };
  std::optional<BoostButton> surfBoostButton;
  bool refreshPartyOnHudFadeIn = false;  // a duel ended: the HUD's next fade-in asks for the party
  // ---- hyperloop cars ----
  std::optional<MapId> hyperloopInMovement;  // the map of the car that departs or arrives
  bool hyperLoopAccelerating = false;        // a departure runs
  bool hyperLoopDeccelerating = false;       // an arrival runs
  // The per-frame handlers of the running departure and arrival; unloading
  // the car's map ends them.
  platform::Subscription accelerateHyperloop;
  platform::Subscription deccelerateHyperloop;

  // ---- jobs, league and contacts, as the pushes keep them ----
  std::function<void()> refreshDailyJobs;          // set by the open daily-job list: it redraws itself
  std::function<void()> leagueMenuOpenForRefresh;  // set by the open league screen: it opens itself again
  Json onlineUserList;  // online flag by user id text; null until a contact, league or ranking list came
  // The contact rows shown, by user id text; a user's row in the chat panel under the id and "_2".
  std::map<std::string, platform::Handle<ContactRow>> onlineBoxes;

  // ---- developer console ----
  std::vector<std::string> printMessages;  // the console lines since its capture began, oldest first
  platform::Handle<scrollView> console;    // its view, once made

  // ---- EVO screen ----
  std::optional<std::string> lastPanelRightView;  // the detail panel's tab last chosen; none while closed
  bool inEvolution = false;                       // an evolution cut-scene plays
  std::optional<int> afterEvolution;              // the evolved evo's level while its after-animation runs

  // ---- bag and shops (the wardrobe's list shares the row and the offset) ----
  std::optional<int> lastBagBox;         // the row selected last; none: the first
  std::optional<double> lastBagScrollY;  // the bag's scroll offset left on closing, taken by the next

  // ---- avatar screens ----
  Json temporaryCustomization;         // a copy of the player's look with one previewed part put on
  int customizationMenuDirection = 1;  // the facing the wardrobe's preview was last turned to
  std::string lastCustomizationTab;    // the wardrobe's tab last chosen

  // ---- battle ----
  bool battleNow = false;
  bool spectator = false;           // the battle is someone else's, watched
  bool spectatorLeaveSent = false;  // a spectator's leave request awaits its answer
  // ---- battle and trade pushes, battle start and developer keys ----
  int playerActorId = 0;                    // the viewed side: 1-based position in `user` of the duel
  int opponentActorId = 0;                  // the other side
  platform::TimerHandle battleCameraTimer;  // the battle camera's sway
  bool dialog = false;                      // a dialog is open; answering an invitation clears it
  std::shared_ptr<Menu> tradeMenu;          // the open trade screen
  std::shared_ptr<Menu> storageObject;      // the storage screen a developer key opened
  bool superRun = false;                    // the developer fast run is on
  // The server's run values while the fast run replaces them (kept after it ends).
  std::optional<double> runSpeedBackup;
  std::optional<double> runDurationBackup;
  std::optional<double> runRechargeSpeedBackup;
  // ---- the evo screens character scripts open (watched; `menus` owns them) ----
  std::weak_ptr<Menu> evoDetail;       // the evo offer screen
  std::weak_ptr<Menu> chooseFirstEvo;  // the starter choice

  // ---- world actors and sound ----
  Actors actors;
  // Wild evos by map id text, then spawn point id.
  std::map<std::string, std::map<std::string, ActorPtr>> wildMon;
  platform::Handle<WorldActor> activeInteraction;  // the actor whose head buttons are up
  // Sounds started under a channelKey, by key (the music module keeps it).
  std::map<std::string, SoundChannel> soundChannels;

  // ---- resources ----
  // Image sheets by image path, shared by every actor; the cache only grows.
  std::map<std::string, std::shared_ptr<const platform::ImageSheet>> sheets;
  TimerList timers;
  std::map<std::string, platform::TimerHandle> spawnTimers;  // by "<map id>_<spawn point>"
  BadWords badWords;
  Random random;

  // ---- helpers ----
  // The asset version record of a fresh install; with save, also written to
  // "assetVersions.json".
  void resetAssetVersions(bool save);
  // A length on the 280 by 200 reference grid in layout units.
  int getDistPositionX(double value) const;
  int getDistPositionY(double value) const;
  // The display size, centre and margins from the content size and scaleN.
  void resetDisplayInfo();

  // JSON values have no sharing or cycles, so a copy is a deep copy.
  static Json deepCopy(const Json& value) { return value; }
  // Cancels every timer in timers, listed or named, and empties it.
  void clearTimers();
  // Takes a menu off `menus` when it is listed there.
  void delistMenu(const Menu* menu);
  // Pause or resume every spawn timer.
  void pauseSpawnTimer();
  void playSpawnTimer();
  // The player's language code ("EN-US"), empty before login.
  std::string playerLanguage() const;
  // Fills the placeholder tags of a server text; an id that no catalog knows
  // shows as "Unknown".
  std::string convertText(std::string_view text) const;
  // True when the name contains no listed word.
  bool checkName(std::string_view name) const;
  // Builds the sheets of a preload list's sprite and avatar entries that
  // `sheets` lacks; other entries and missing images are skipped.
  void preloadSheets(const Json& list);
  // The system's facts as requests report them: platform name and version,
  // model and maker, and the content size with height and width crossed on
  // purpose (the servers read them so).
  Json deviceReport() const;
  // Rebuilds both inventories from the server's inventory rows.
  void loadInventoryData(const Json& rows);
  // Arrival tiles of the player and the follower after a transition rectangle.
  void setTransitionPos(const Json& transition);
  // A translucent square on a tile of a placed map in the world plane, by
  // kind 1 blue, 2 green, 3 grey-violet, else red; optionally labelled.
  void addTestSprite(int x, int y, int kind, MapId map, std::string_view label = {});
  // Removes the marks of the map, or of every map.
  void removeTestSprite(std::optional<MapId> map = std::nullopt);
  // Splits a time span in ms (end - start, or a duration) into what the surf
  // clock shows.
  static TimeParts getTimeFromTimestamps(long long start, long long end);
  static TimeParts getTimeFromTimestamps(long long duration);
  // A documents file holding a JSON text: the base64 of a record encrypted
  // under the json-file key. Nothing when it does not read.
  static std::optional<Json> convertFromJsonFile(std::string_view fileName);
  // Developer output of a record: one console line per entry, nested records
  // down to the depth limit.
  static void printList(const Json& table, int depthLimit = 2, std::string_view title = "",
                        std::string_view indent = "");
};

// The process's record.
Data& data();
// A fresh record (tests call it between cases).
void resetData();
