// The tablet guide's script and the tablet's variations of the player.
#include "support/tablet_fixture.h"

#include <utility>

#include "support/script_server.h"
#include "support/world.h"

namespace support {

void addTabletScripts(ScriptServer& scripts) {
  // Builds one waiting step; the order below closes the pedia before the menu it was opened from.
  const auto openMenu = [](const char* menu, bool open) {
    return ScriptNode{
        .step = {{"action", "specialNpc"}, {"actionType", "Open Menu"}, {"openMenu", menu}, {"open", open}},
        .waits = true};
  };
  scripts.add(tabletGuide, {.nodes = {openMenu("vezuzera", true), openMenu("pedia", true),
                                      openMenu("pedia", false), openMenu("vezuzera", false)}});
}

// Changes rows that exist already and adds none. Call it before TestServers::start, which copies
// the inventory out of the player's record.
World& withTabletBalances(World& world) {
  for (Json& row : world.player()["inventory"]) {
    const long long item = json::getInt(row, "item_id");
    if (item == 16) row["quantity"] = 1500;
    if (item == 17) row["quantity"] = 80;
  }
  return world;
}

// Appends to the player's list, numbering in the order of the pairs: "evolutionReady" gets 990,
// "contactNotification" 993. A second call would repeat the ids.
World& withAllNotifications(World& world) {
  Json& stored = world.player()["notification"];
  int id = 990;
  for (const auto& [type, target] : {std::pair{"evolutionReady", 2}, std::pair{"quest", 1},
                                     std::pair{"dailyJob", 1}, std::pair{"contactNotification", 45}})
    stored.push_back({{"notification_id", id++}, {"notification_type", type}, {"target_id", target}});
  return world;
}

}  // namespace support
