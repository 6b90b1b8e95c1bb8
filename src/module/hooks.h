#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/screens.h"
#include "platform/json.h"

class socket_manager;
namespace platform {
class Group;
}

// The calls that the connection and start-up code makes into screens and
// world parts built by other modules. Each slot stays empty until its module
// fills it (the composition root or the module itself). Callers go through
// the functions at the end, which write a console line where the player
// would otherwise see nothing.
namespace hooks {

// ---- the status box (module/popups/infobox) ----
struct StatusBoxOptions {
  std::string modus = "connect";  // "connect", "reconnect" or "discord"
  std::string text{};
  std::string textLower{};
  std::string textLower3{};
  std::function<void()> buttonCallback{};   // "reconnect": its one button
  std::function<void()> buttonCallback1{};  // "discord": reconnect
  std::function<void()> buttonCallback2{};  // "discord": select server
  std::function<void()> buttonCallback3{};  // "discord": the community link
};

// ---- the popup (module/gui class_popup): the options the connection code uses ----
struct PopupOptions {
  std::string title{};
  std::string message{};
  int displayedLinesNum = 4;
  double messageAdjustY = 0;
  double width = 150;
  double height = 80;
  std::string centerButtonText{};
  std::function<void()> centerButtonFunction{};
  std::function<void()> onCancel{};
  bool preventRemove = false;
  bool preventTouchBlocker = false;
};

// ---- the server list (menu/register pannel_server_list) ----
struct ServerListOptions {
  std::string mode = "connect";  // "connect" or "select"
  bool hasBackground = false;
  bool preventClose = false;
};

class ServerListPanel : public Menu {
 public:
  virtual void recallBoxes() = 0;
};

// One heal station's countdown as the tick redraws it.
struct HealStationClock {
  double startTime = 0;  // seconds
  double runTime = 0;
  std::function<void(const std::string& label)> setLabel{};
};

// The speech bubble of the character that searches a duel opponent.
class WaitingBubble {
 public:
  virtual ~WaitingBubble() = default;
  virtual bool revealFinished() const = 0;
  virtual std::string text() const = 0;
  // Keeps the reveal speed as the bubble's backup, unless one is kept already.
  virtual void backupSpeed() = 0;
  virtual void setSpeed(double framesPerLetter) = 0;
  virtual void pauseButton() = 0;
  virtual void setText(const std::string& text) = 0;
};

struct Toolkit {
  std::function<std::shared_ptr<StatusBox>(const StatusBoxOptions&)> newInfobox;
  // The popup lists itself on `menus` of the record.
  std::function<std::shared_ptr<Menu>(const PopupOptions&)> newPopup;
  // The notification badges' handlers on the given game link.
  std::function<void(socket_manager& link)> recallFunctions;
};

// The title and registration screen (menu/register).
struct RegisterScreen {
  // The gateway link the screen sends on.
  std::function<void(std::shared_ptr<socket_manager> link)> setSocket;
  // Opens the screen, which lists itself on `menus`.
  std::function<std::shared_ptr<Menu>()> init;
  // The blocker the screen lays over itself while the e-mail login completes.
  std::function<void()> removeLoginTouchBlock;
  // A code the gateway refused ("token_wrong" or "token_expired"), for the
  // code step while it is open.
  std::function<void(const std::string& result)> codeRefused;
};

struct ServerList {
  std::function<std::shared_ptr<ServerListPanel>(const ServerListOptions&)> init;
  // The row functions that redraw the server rows on screen.
  std::function<void(const Json& recordOrPush)> onUserCountUpdate;
  std::function<void()> onServerStatusUpdate;
  std::function<void(const Json& push)> onServerTimeUpdate;
  // `panelServerList` of the open settings window, or nullptr.
  std::function<ServerListPanel*()> settingsPanel;
};

// The map manager, HUD, actors, battle and dialog boxes. Each call does
// nothing when its object does not exist.
struct World {
  std::function<void()> finishBattle;  // the battle screen's `finish` without "continueAfterDuel"
  std::function<void()> removeHud;     // `remove` of the HUD, which clears `headUpDisplay`
  std::function<void()> hideTypingPreview;
  std::function<void()> hideDialogBox;  // `hideBox` of the dialog box
  std::function<void()> removeTextbox;  // the world's shared speech bubble
  std::function<void()> closeZoom;      // a script zoom
  std::function<void()> removeServerRestart;
  std::function<void()> removeSurfClock;    // the lap clock, its title and the best time
  std::function<void()> removeSurfButtons;  // the button group and the surf key listener
  std::function<void()> removeCountDown;
  std::function<void()> removeBanTimer;
  // `clearAllMaps` of the map manager, after clearing its black cover's `eventControlled`.
  std::function<void()> clearAllMaps;
  std::function<void()> initActorActionSocketFunctions;
  // `clear` of the actor loader and of the wild-evo loader.
  std::function<void()> clearActors;
  std::function<void()> removePlayerActors;  // the player's and the follower's actors
  // The road choice that leads from the join reply into the world.
  std::function<void()> roadChoice;
};

// What the keep-alive tick reaches beyond the ticker slots of the record.
struct Tick {
  std::function<bool()> hasMapManager;
  std::function<void(const std::string& dayTime)> checkForDayNightChange;
  std::function<void()> updateTabletTime;   // the HUD's tablet, when it shows its clock
  std::function<void()> updateBanTimeLeft;  // the ban banner
  // The bubble of that character on the player's current map, or nullptr.
  std::function<WaitingBubble*(long long actorId)> waitingBubble;
  std::function<void()> updateEggTimers;  // the bag's egg boxes, when the egg tab shows
  std::function<std::vector<HealStationClock>()> healStations;
};

// ---- the growth view's dialogs (menu/mon_detail) ----
struct SkillUnlearnOptions {
  std::string abilityName{};
  std::function<void()> centerButtonFunction{};  // the player confirmed
  std::function<void()> onRemove{};              // however it closes
};
struct EvolutionOptions {
  Json newMonData{};  // the evolved record
  Json newMonId{};
  Json oldMonId{};
  Json monData{};                    // the record before
  std::function<void()> callback{};  // once, after its closing message; not when removed from outside
};

// What the evo detail panel reaches in screens built elsewhere.
struct EvoPanel {
  // `new` of itemInfoPopup with `fertility`: the popup that explains fertility.
  std::function<void()> openFertilityInfo;
  // `storage` of the storage screen's cell module (MonBoxStorage): {party, storage}, each by store_index.
  std::function<Json()> monBoxStorage;
  // `new` of skill_unlearn_popup: the confirmation, listed on `menus`.
  std::function<std::shared_ptr<Menu>(const SkillUnlearnOptions& options)> newSkillUnlearnPopup;
  // `init` of evolution: the cut-scene from the old species to the new one.
  std::function<void(const EvolutionOptions& options)> evolution;
  // Puts an evolved record into the storage lists at that store_index.
  std::function<void(long long storeIndex, const Json& evo)> replaceStorageEvo;
  // `setView` of the open storage screen's panelStorage: its grid drawn again.
  std::function<void()> redrawStorageGrid;
};

// ---- the item and trade parts the evo screens show (menu/inventory, menu/trade) ----
struct FundsPanelOptions {
  double xPosition = 0;
  double yPosition = 0;
  double anchorX = 0;
  double anchorY = 0;
};

// The D-Aroz and Roduv balances of the inventory in a small panel.
class FundsPanel {
 public:
  virtual ~FundsPanel() = default;
  virtual void remove() = 0;
};

struct TradeInfoOptions {
  Json uniqueId{};  // the evo asked about
  Json untradeableData{};
  Json itemId{};  // the item asked about (the bag's trade picker)
};

struct ItemParts {
  std::function<std::unique_ptr<FundsPanel>(const FundsPanelOptions&, platform::Group& parent)> panelFunds;
  // The popup on the 72-hour trade lock; it lists itself on `menus`.
  std::function<void(const TradeInfoOptions&)> tradeInfoPopup;
};

// ---- the tablet's apps whose screens are built elsewhere (menu/vezuzera) ----
struct TabletApps {
  // Opens the screen, which calls onRemoveCallback when it closes; `tablet` is its vezuzeraRef.
  using Open = std::function<std::shared_ptr<Menu>(Menu& tablet, std::function<void()> onRemoveCallback)>;
  Open jobs;
  Open league;
  Open map;
  Open customization;  // the wardrobe in bag mode on the clothes
  Open contacts;
  Open settings;
};

// ---- the world map screen (menu/map), opened by the cards that show a player ----
struct WorldMapOptions {
  bool blockRescueButton = true;
  Json userId{};  // the player shown; no second marker when it is the own id
  Json userCustomization{};
  Json userMapId{};
  Json userX{};
  Json userY{};
  Json lastOutsideMap{};
  Json lastOutsideTransition{};
  std::function<void()> onRemoveCallback{};
};
struct WorldMap {
  // The screen, listed on `menus`; it calls onRemoveCallback when it closes.
  std::function<std::shared_ptr<Menu>(WorldMapOptions options)> open;
};

struct Slots {
  Toolkit toolkit;
  RegisterScreen registerScreen;
  ServerList serverList;
  World world;
  Tick tick;
  EvoPanel evoPanel;
  ItemParts itemParts;
  TabletApps tabletApps;
  WorldMap worldMap;
};

Slots& slots();
// Every slot empty again (tests).
void resetSlots();

// ---- calls with their fallbacks ----

// Removes the status box on screen and shows a new one in its place.
void showStatusBox(const StatusBoxOptions& options);
void removeStatusBox();
// The popup, or nothing (with a console line) while no popup can be shown.
std::shared_ptr<Menu> newPopup(const PopupOptions& options);
std::shared_ptr<Menu> openRegister(std::shared_ptr<socket_manager> link);
std::shared_ptr<ServerListPanel> openServerList(const ServerListOptions& options);
// The funds panel in `parent`, or nullptr (with a console line) while there is none.
std::unique_ptr<FundsPanel> newPanelFunds(const FundsPanelOptions& options, platform::Group& parent);
void openTradeInfoPopup(const TradeInfoOptions& options);
// Calls the slot when it is filled.
void call(const std::function<void()>& slot);
// The same, with a console line naming what is missing when it is empty.
void call(const std::function<void()>& slot, std::string_view missing);
// Calls a slot that takes arguments when it is filled.
template <class Slot, class... Args>
void callSlot(const Slot& slot, Args&&... args) {
  if (slot) slot(std::forward<Args>(args)...);
}

}  // namespace hooks
