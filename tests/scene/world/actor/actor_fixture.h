#pragma once
// The fixture of the actor's tests: the map fixture's world with map 1
// loaded, the fixture sprites' sheets downloaded, the player's record and
// the catalogs the constructor reads.
#include <string>

#include "data/data.h"
#include "platform/console.h"
#include "platform/files.h"
#include "scene/world/actor/actor.h"
#include "scene/world/actor/actor_registry.h"
#include "scene/world/map/map_fixture.h"
#include "support/png.h"

class ActorTest : public MapManager {
 protected:
  void SetUp() override {
    MapManager::SetUp();
    world.addSprite(116, 16, 16).addSprite(124, 24, 24).addSprite(148, 48, 48);
    d.spriteCatalog = world.table("catalogSprite");
    d.customizationCatalog = world.table("catalogCustomization");
    d.evoCatalog = world.table("catalogEvo");
    d.playerData = world.player();
    d.playerData["localization"] = {{"map_id", 1}, {"x", 10}, {"y", 8}, {"direction", 2}, {"user_id", 7}};
    for (const auto& [id, entry] : d.spriteCatalog.items()) writeSheet(id, entry);
    manager().loadMap(1);
  }
  void TearDown() override {
    actorSlots() = {};
    MapManager::TearDown();
  }

  // A 4 x 4 sheet of the sprite's frames, as the download leaves it.
  void writeSheet(const std::string& id, const Json& entry) {
    const int w = static_cast<int>(json::getInt(entry, "sprite_width"));
    const int h = static_cast<int>(json::getInt(entry, "sprite_height"));
    const auto folder = documents.path() / "world/actor";
    ASSERT_TRUE(platform::files::createFolder(folder));
    ASSERT_TRUE(platform::files::writeText(folder / (id + "_ver_1.png"),
                                           support::solidPng(4 * w, 4 * h, {200, 40, 40, 255})));
  }

  std::unique_ptr<actor> make(ActorOptions options) { return actor::create(std::move(options)); }
  const platform::Group& row(int level, int y) const {
    return *d.mapManager->loadedMaps.at(1)
                .rowGroups[static_cast<size_t>(level) - 1][static_cast<size_t>(y) - 1];
  }

  platform::console::Capture console;
};
