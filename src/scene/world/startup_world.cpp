// The world entry's last steps: the map, the HUD and the start-up
// "uEnterMap" with its answer.
#include "scene/world/startup_world.h"

#include <memory>
#include <string>

#include "data/data.h"
#include "module/developer_console.h"
#include "module/gui/class_notification_display_text.h"
#include "module/gui/scrollView.h"
#include "module/hooks.h"
#include "module/net/client.h"
#include "module/net/socket_manager.h"
#include "module/sound/music.h"
#include "module/textbox/textboxClass.h"
#include "module/textbox/textbox_slots.h"
#include "platform/console.h"
#include "scene/world/actor/loadActor.h"
#include "scene/world/actor_factories.h"
#include "scene/world/hud/hud.h"
#include "scene/world/jail.h"
#include "scene/world/map/map_manager.h"
#include "scene/world/startup_entry.h"

namespace startup {
namespace {

namespace console = platform::console;

// Layers are counted from 1 here while layerList is indexed from 0, so makeWorldTextbox takes
// element 14 for layer 15.
constexpr int textboxLayer = 15;

// The replies awaited; each handler goes once its reply has come.
struct Pending {
  // Both tokens sit in a static, so a handler stays bound after the function that sent the request
  // has returned; dropping the token at the end of that function would leave the reply without its
  // handler.
  HandlerToken enterMap;
  HandlerToken follower;
};

Pending& pending() {
  static Pending replies;
  return replies;
}

// A missing key yields a shared null value, so a message field built from it is sent as null
// instead of being left out. Otherwise the reference points into `record`, which must outlive its
// use.
const Json& fieldOf(const Json& record, std::string_view key) {
  static const Json none;
  const Json* value = json::find(record, key);
  return value != nullptr ? *value : none;
}

Json localization() {
  return json::getObject(data().playerData, "localization");
}

Json misc() {
  return json::getObject(data().playerData, "misc");
}

// The localization copy is a temporary that lasts until mapIdOf has returned, so the reference
// from fieldOf is still good when it is read. An empty result means the record names no usable
// map.
std::optional<MapId> entryMap() {
  return mapIdOf(fieldOf(localization(), "map_id"));
}

// Reports the maps already loaded and the place held in the player's record. Without a map manager
// or a link it only prints a line, and then onEnterMap is not bound either.
void sendEnterMap() {
  const std::shared_ptr<map_manager> manager = data().mapManager;
  const auto& link = client::socket();
  if (!manager || !link) return console::print("World entry: no map or game link for uEnterMap");
  Json loaded = Json::array();
  for (const MapId id : manager->getLoadedMaps()) loaded.push_back(id);
  const Json place = localization();
  // Bound before the send, so the answer cannot come in while nobody listens for it.
  pending().enterMap = link->functionList().bind("uEnterMap", onEnterMap);
  link->send({{"action", "uEnterMap"},
              {"space", "world"},
              {"newMapId", fieldOf(place, "map_id")},
              {"loadedMaps", loaded},
              {"startup", true},
              {"toHouse", fieldOf(place, "in_house")},
              {"toHouseUserId", fieldOf(place, "in_house_user_id")},
              {"checkBan", true}});
}

// Called by loadMap once the map stands. The old HUD goes before the new one is built into the
// manager's hudGroup, and the server is told last, when HUD and camera are in place for the
// answer.
void onMapLoaded() {
  Data& d = data();
  const std::shared_ptr<map_manager> manager = d.mapManager;
  if (!manager) return;
  hooks::call(hooks::slots().world.removeHud);
  d.headUpDisplay = hud::create({}, manager->hudGroup.get());
  manager->setCameraFocus(d.actors.player.get());
  sendEnterMap();
}

void showAreaBanner(MapId map) {
  if (const Json* entry = mapEntry(map))
    class_notification_display_text::create(json::getString(*entry, "display_name"));
}

void loadActors(const Json& reply) {
  if (const Json* furniture = json::find(reply, "furniture")) actor_factories::callFurniture(*furniture);
  loadActor::loadBundle(json::getObject(reply, "freshActorData"), json::getObject(reply, "loadAlways"),
                        {.users = loadActor::Users::unknown});
}

// Turns the server's answer into a spawn order for the manageFollower slot. An answer without a
// spriteId spawns nothing, and an unfilled slot leaves a console line.
void onFollower(Json& answer) {
  pending().follower.reset();
  if (!json::has(answer, "spriteId")) return;
  const Json order = {{"action", "spawn"},
                      {"startMoving", true},
                      {"spriteId", fieldOf(answer, "spriteId")},
                      {"evoId", fieldOf(answer, "evoId")}};
  if (const auto& manage = worldEntrySlots().manageFollower) return manage(order);
  console::print("Not available yet: the follower");
}

void requestFollower() {
  const auto& link = client::socket();
  if (!link) return;
  pending().follower = link->functionList().bind("uSpawnFollowerRequest", onFollower);
  link->send({{"action", "uSpawnFollowerRequest"}, {"triggerChange", false}, {"space", "user"}});
}

// The box starts invisible with alpha 0. Without a map manager it is created with a null layer.
void makeWorldTextbox() {
  const std::shared_ptr<map_manager> manager = data().mapManager;
  platform::Group* layer = manager ? manager->layerList[textboxLayer - 1].get() : nullptr;
  textbox_slots::setWorldTextbox(textboxClass::create({.anchorX = 0.5, .anchorY = 1, .alpha = 0}, layer));
}

}  // namespace

WorldEntrySlots& worldEntrySlots() {
  static WorldEntrySlots slots;
  return slots;
}

// Starts a chain that goes on through callbacks: loadMap calls onMapLoaded, which sends
// "uEnterMap", and the reply runs onEnterMap. The console comes up first, so it is there even when
// the entry stops for want of a map.
void enter() {
  Data& d = data();
  if (json::getString(misc(), "other_data") == "showConsole") {
    developer_console::load();
    d.console = &developer_console::create();
  }
  const auto map = entryMap();
  if (!map) return console::print("World entry: the player's record names no map");
  // An existing manager is kept and used again; only the first entry creates one.
  if (!d.mapManager) d.mapManager = map_manager::create();
  d.mapManager->loadMap(*map, {}, onMapLoaded);
}

// The second half of the entry, run by the server's answer. The black cover is lifted only after
// the actors have been handed over for loading and the textbox and music are set, so the steps
// before it stay hidden.
void onEnterMap(Json& reply) {
  pending().enterMap.reset();
  Data& d = data();
  d.isStartingUp = false;
  // An empty object stands for no ban, and the same value later goes to startTriggerNpc.
  const Json ban = json::getObject(reply, "userBan");
  if (!ban.empty()) jail::arrive(ban);
  hooks::removeStatusBox();
  if (const Json* preload = json::find(reply, "preloadList")) d.preloadSheets(*preload);
  // A record without a map falls back to id 0, so the banner, music and script steps still get a
  // value.
  const MapId map = entryMap().value_or(0);
  showAreaBanner(map);
  loadActors(reply);
  d.startOver = true;
  if (isSet(misc(), "follower_spawned") && !d.banned) requestFollower();
  makeWorldTextbox();
  music::musicChange(map, {.noFade = true});
  if (platform::Rect* cover = d.mapManager ? d.mapManager->blackFront.get() : nullptr) cover->alpha = 0;
  // The player is released here only if no script was started; otherwise this function leaves the
  // player held.
  if (!jail::startTriggerNpc(map, ban)) jail::releasePlayer();
}

void installEnter() {
  entrySlots().enter = enter;
}

}  // namespace startup
