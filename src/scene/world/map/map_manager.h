#pragma once
// The map manager: the world plane and the maps laid out in it.
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/screens.h"
#include "data/world_actor.h"
#include "data/world_records.h"
#include "module/net/socket_manager.h"
#include "platform/display.h"
#include "platform/handle.h"
#include "platform/path_finder.h"
#include "platform/transition.h"

namespace platform {
struct ImageSheet;
}

// What the manager built of one map.
struct MapDisplay {
  int width = 0;
  int height = 0;
  // The level groups (at the map's offset) and each level's row groups (index row - 1).
  std::array<platform::Handle<platform::Group>, 3> levelGroups{};
  std::array<std::vector<platform::Handle<platform::Group>>, 3> rowGroups{};
  platform::Handle<platform::Group> lightLayer;
  std::array<platform::Handle<platform::Image>, 3> images{};
  std::vector<platform::Handle<platform::Sprite>> sprites;
  platform::Handle<platform::Image> lightTop;
  platform::Handle<platform::Image> lightBottom;
  std::shared_ptr<const platform::ImageSheet> overlaySheet;
  // Levels 1 to 3: blocked by the map and by actors, and by the map only.
  std::vector<platform::PathGrid> grid;
  std::vector<platform::PathGrid> gridActorLess;
};

struct MapManagerOptions {};

// Where a full load puts the camera: with all three of `camOnNpc`, `camOnX`
// and `camOnY` a jump to that target (as `moveCameraTo` names it), else the
// player.
struct CameraOptions {
  std::optional<std::string> camOnNpc{};
  std::optional<double> camOnX{};
  std::optional<double> camOnY{};
  bool follow = false;
};

// The camera glide's duration in ms; nothing for the one worked out from
// the distance ("auto", "" or none), 0 for a jump.
using CameraTime = std::optional<double>;

// A window of tiles on a map, inclusive, or the whole map.
struct ViewWindow {
  int x1 = 0;
  int x2 = 0;
  int y1 = 0;
  int y2 = 0;
  bool whole = false;
  bool operator==(const ViewWindow&) const = default;
};

class map_manager;

// What a full map change is asked for, as each caller passes it.
struct ChangeMapOptions {
  bool directArrival = false;  // placed on its tile, no walk out of a door
  CameraOptions camera{};
  std::function<void()> callback{};
  long long toHouse = 0;  // a player's house, 0 for none
  Json toHouseUserId{};   // that house's owner
  bool calledFromEvent = false;
  bool inOutChange = false;
  Json onlineOff{};  // a script's value, passed on to the server
  bool dontSaveLastOutside = false;
};

// The house chooser a lift opens: the friends whose houses it offers, and
// what a choice (the owner's user id) or a cancel does.
struct HouseChooserOptions {
  Json contacts = Json::array();
  std::function<void(const Json& userId)> onSelect{};
  std::function<void()> onCancel{};
};

// What later parts of the world fill: the player's creation on a full load
// (with the load's `inOutChange`) and the follower's after it, the HUD's
// fade, the actor loader the day and night switch reloads through, and the
// lift's house chooser. Empty slots are skipped; without a chooser a lift is
// cancelled.
struct MapManagerSlots {
  std::function<void(map_manager&, bool inOutChange)> createPlayer;
  // The follower made again beside the player just created.
  std::function<void()> recreateFollower;
  std::function<void(std::string_view mode)> fadeHud;  // "in" or "out"
  // The actors of the new time of day from a `freshActorData` bundle and
  // its `loadAlways`: other players and wild evos stay.
  std::function<void(const Json& fresh, const Json& always)> reloadActors;
  std::function<std::shared_ptr<Menu>(HouseChooserOptions)> housePopup;
};
MapManagerSlots& mapManagerSlots();

// The map and its neighbours by "connect" records with a rectangle, in list
// order, each once.
std::vector<MapId> connectedMaps(MapId id);
// The first "connect" record of a map that leads to `target`.
std::optional<std::size_t> firstConnect(MapId id, MapId target);
// Map ids as the messages list them.
Json idList(const std::vector<MapId>& maps);

// Whether `getMoreGameData` asks even for a map whose matrices are held.
enum class Refresh { always, whenMissing };

// The world plane: the maps laid side by side at their offsets in one tile
// plane, their level images, depth rows, animations and night lights, their
// path grids and transition entries, and the black cover of map changes.
class map_manager {
 public:
  static constexpr int layerCount = 15;

  static std::unique_ptr<map_manager> create(MapManagerOptions options = {},
                                             platform::Group* parent = nullptr);
  ~map_manager();
  map_manager(const map_manager&) = delete;
  map_manager& operator=(const map_manager&) = delete;

  // Builds a placed map (its `mapPos` entry holds the offset): display,
  // grids and transition entries. False for a map that cannot be placed.
  bool callImages(MapId id);
  // Places `neighbour` next to `base` through the base's transition `index`;
  // moves its display when it is built. False when the pair cannot be found.
  bool positionMap(MapId base, MapId neighbour, std::size_t index);
  // Fetches the map's collision data and duel zones, then continues.
  void getMoreGameData(MapId id, MapId comeFromMapId, Refresh refresh, std::function<void()> continuation);
  // Requests the map's collision data, places it next to `base` and builds it.
  void appendMap(MapId id, MapId base, std::function<void()> callback);
  // The full load of a map and its direct neighbours, with the cover on
  // (the caller turns it off); the player is created and the camera placed.
  void loadMap(MapId id, const CameraOptions& camera = {}, std::function<void()> callback = {},
               bool inOutChange = false);
  void buildCollisionFreeMap(MapId id);
  void setTransitions(MapId id);
  // The ids of the maps whose level-1 image shows.
  std::vector<MapId> getLoadedMaps() const;
  // The plane point at the centre of the screen.
  platform::Point getCameraPosition() const;
  // Centres the view on the actor and follows it; nullptr clears the focus
  // and leaves the view. The actor already followed changes nothing.
  void setCameraFocus(WorldActor* actor);
  // Centres the view on the followed actor at once, on whole plane pixels.
  void snapToFocus();
  // Glides (or with time 0 jumps) the view to the target: "player",
  // "follower", a character's id on the player's map, or "" for the tile
  // (plusX, plusY) of the player's map; otherwise the offsets in tiles are
  // added to the actor's place. With `follow` and a target the camera then
  // follows it. The callback runs at the end, also when the target is missing.
  void moveCameraTo(const std::string& target, CameraTime time, double plusX, double plusY, bool follow,
                    std::function<void()> callback = {});
  // Switches to "day" or "night" while the player is free and no battle
  // runs: the player waits, the server sends the actors of that time of
  // day, and the shown outdoor maps' lights go on or off.
  void checkForDayNightChange(const std::string& mode);
  // Diagnostic: the tiles within 30 columns and 20 rows of the player's tile
  // (as its `localization` holds it), per shown map; where the window crosses
  // the edge of the player's map its border is marked with test squares.
  std::map<MapId, ViewWindow> getViewArea();
  // Shows (night) or hides (day) the light images of a shown outdoor map.
  void showLights(MapId id, bool night);
  // The full change into a map behind the cover: its collision data, the
  // old maps left, the new one loaded and entered, the player arriving.
  void changeMap(MapId id, ChangeMapOptions options = {});
  // The change through the door last stepped on (`transitionNum` of the
  // player's map); a lift into a house asks for the house first.
  void insideMapChange();
  // The player has walked over the edge into the neighbour `id`.
  void enterConnectedMap(MapId id);
  // The neighbours of `id` shown, appended one by one and entered; the maps
  // that are no neighbours unloaded 3000 ms later, or at once when instant.
  void handleMapFade(MapId id, bool instant, std::optional<MapId> previous = std::nullopt);
  // Unloads one map, or every loaded map; a full change through a door
  // with `dont_unload` only hides them.
  void unloadMap(std::optional<MapId> id = std::nullopt);
  void showImages(MapId id);
  // Hides a map (or every map) and clears its actors; it stays built and placed.
  void hideImages(std::optional<MapId> id = std::nullopt);
  // Removes every map's display, empties `loadedMaps` and `mapPos`, then `remove`.
  void clearAllMaps();
  // Removes everything the manager made and clears `mapManager` of the record.
  void remove();

  double scale = 1;
  platform::Handle<platform::Group> group;
  platform::Handle<platform::Group> innerGroup;
  platform::Handle<platform::Group> hudGroup;
  platform::Handle<platform::Group> buttonsGroup;
  std::array<platform::Handle<platform::Group>, layerCount> layerList{};  // layer n at n - 1
  platform::Handle<platform::Rect> blackFront;
  bool eventControlled = false;  // of the cover: a script holds it on
  std::map<MapId, MapDisplay> loadedMaps;
  bool firstStart = true;
  platform::Handle<WorldActor> cameraFocus;  // the actor the camera follows, if any
  std::shared_ptr<Menu> housePopup;          // the lift's house chooser while it is open

 private:
  map_manager() = default;
  // Removes the display the manager made and its reply handler.
  void release();
  // The groups an unloaded map left in the plane, taken again when it is built.
  struct KeptGroups {
    std::array<platform::Handle<platform::Group>, 3> levelGroups{};
    std::array<std::vector<platform::Handle<platform::Group>>, 3> rowGroups{};
    platform::Handle<platform::Group> lightLayer;
  };
  // The change waiting for an edge crossing's entry to be answered.
  struct WaitingChange {
    MapId id = 0;
    ChangeMapOptions options{};
  };

  void buildLevels(MapId id, MapDisplay& map, TilePos offset, const std::string& version,
                   const KeptGroups& kept);
  void buildAnimations(MapId id, MapDisplay& map, const Json& entry);
  void buildLights(MapId id, MapDisplay& map, TilePos offset, const Json& entry);
  void moveDisplay(MapDisplay& map, TilePos offset);
  // The map and its direct neighbours by "connect" records, the new ones placed.
  std::vector<MapId> gatherNeighbours(MapId id);
  // The screen centre in plane units.
  platform::Point screenCentre() const;
  // Moves the view so that the plane point lies at the screen centre.
  void centreOn(platform::Point point);
  void placeCamera(const CameraOptions& camera);
  void dayNightChanged(const std::string& mode, const Json& reply);
  // Map changes and edges.
  void cancelPendingUnload();
  bool keepsMaps() const;
  void unloadOne(MapId id);
  void unloadPhase(const std::vector<MapId>& maps);
  void appendQueued(MapId id, std::vector<MapId> queue, std::function<void()> entry);
  void sendEdgeEntry(MapId id, MapId previous, const std::vector<MapId>& mapsToLoad);
  void edgeEntered(const Json& reply);
  // The map-name banner.
  static void showMapName(MapId id);
  void leaveForChange(MapId id, const ChangeMapOptions& options, MapId oldMapId);
  void enterAfterLoad(MapId id, const ChangeMapOptions& options, MapId oldMapId);
  void enterAnswered(MapId id, const ChangeMapOptions& options, const Json& reply);
  void arrive(MapId id, const ChangeMapOptions& options);
  void chooseHouse(long long house, MapId target);
  void houseChosen(const WorldActor* door, long long house, MapId target, const Json& owner);
  void houseCancelled();

  HandlerToken dayNightReply;
  HandlerToken collisionReply;
  HandlerToken leaveReply;
  HandlerToken enterReply;
  HandlerToken housesReply;
  std::map<MapId, KeptGroups> keptGroups;
  bool edgeEntryPending = false;  // an edge crossing waits for its appends or its entry
  std::optional<WaitingChange> waitingChange;
  platform::ScopedTransition cameraGlide;
};
