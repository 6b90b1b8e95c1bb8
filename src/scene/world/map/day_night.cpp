// The day and night switch: the server's actors of the new time of day and
// the night lights of the shown outdoor maps.
#include "data/data.h"
#include "module/net/client.h"
#include "platform/console.h"
#include "scene/world/map/map_manager.h"

namespace {

namespace console = platform::console;

void fadeHud(std::string_view mode) {
  if (const auto& fade = mapManagerSlots().fadeHud) fade(mode);
}

}  // namespace

void map_manager::checkForDayNightChange(const std::string& mode) {
  Data& d = data();
  WorldActor* player = d.actors.player.get();
  if (player == nullptr || player->stop || d.battleNow) return;
  if (mode != "day" && mode != "night") {
    console::print("checkForDayNightChange: no time of day \"" + mode + "\"");
    return;
  }
  const auto& link = client::socket();
  if (!link) return;
  d.inDayNightChange = true;
  player->stop = true;
  fadeHud("out");
  dayNightReply = link->functionList().bind("dayNightChange",
                                            [this, mode](Json& reply) { dayNightChanged(mode, reply); });
  link->send({{"action", "dayNightChange"}, {"space", "world"}});
}

void map_manager::dayNightChanged(const std::string& mode, const Json& reply) {
  dayNightReply.reset();
  Data& d = data();
  // Set here, not only by the loaders: a reply that loads nothing would
  // otherwise leave the tick asking again every second.
  d.dayTime = mode;
  const Json* fresh = json::find(reply, "freshActorData");
  const auto& reload = mapManagerSlots().reloadActors;
  if (fresh != nullptr && fresh->is_object()) {
    if (reload) reload(*fresh, json::getObject(reply, "loadAlways"));
  } else {
    console::print("dayNightChange reply without freshActorData: the actors stay as they are");
  }
  for (const MapId id : getLoadedMaps()) showLights(id, mode == "night");
  d.inDayNightChange = false;
  if (WorldActor* player = d.actors.player.get()) player->stop = false;
  fadeHud("in");
}
