// The fixture world downloaded by the real client: every map's geo, read by
// the tile checker, agrees with the join reply's collision matrices, and the
// layer images have the map's size.
#include <gtest/gtest.h>

#include "data/data.h"
#include "module/hooks.h"
#include "module/net/client.h"
#include "module/net/socket_manager.h"
#include "platform/files.h"
#include "platform/image_info.h"
#include "scene/world/map/checker.h"
#include "scene/world/startup_entry.h"
#include "support/harness.h"

namespace {

// Boots a real client until it would enter the world, then compares what it downloaded with the
// tables the test servers hold. The enter slot only raises a flag here, so the tests work on
// stored data and files. One test walks through every map, level and tile, the other sends a
// single request over the open socket. SetUp must fill the slots before it boots, as the wait ends
// only when the enter slot is called.
class DownloadedWorld : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(h.ready());
    hooks::slots().world.roadChoice = startup::roadChoice;
    startup::entrySlots().enter = [this] { entered = true; };
    ASSERT_TRUE(h.boot());
    ASSERT_TRUE(h.runUntil([&] { return entered; }, 3000));
  }
  support::Harness h;
  bool entered = false;
};

}  // namespace

TEST_F(DownloadedWorld, EveryLevelOfEveryMapIsFreeExactlyOnAWalkersPlainSteps) {
  ASSERT_TRUE(data().liveVersion);
  TileActor walker;
  const Json& maps = h.servers().world().table("mapList");
  ASSERT_EQ(maps.size(), 4u);
  for (const auto& [key, entry] : maps.items()) {
    // Map ids are the keys of a JSON object and so arrive as text.
    const MapId id = std::stoll(key);
    const auto size = mapSize(id);
    ASSERT_TRUE(size) << key;
    for (int level = 1; level <= 3; ++level) {
      const auto matrix = data().collisionStore.matrix(id, level);
      ASSERT_NE(matrix, nullptr);
      int free = 0;
      for (int y = 1; y <= size->height; ++y)
        for (int x = 1; x <= size->width; ++x) {
          const int code = checker::getDirectional(x, y, level, id, checker::Mode::plain, &walker, 1).code;
          // The matrix holds 0 where a plain walker may step and 1 elsewhere. ASSERT ends the test
          // at the first tile that differs.
          ASSERT_EQ(matrix->at(x, y), support::walkerSteps(code) ? 0 : 1)
              << "map " << key << " level " << level << " at " << x << "," << y << " code " << code;
          free += matrix->at(x, y) == 0;
        }
      // Level 1 must have at least one free tile; levels 2 and 3 may be blocked throughout.
      EXPECT_TRUE(level > 1 || free > 0) << key;
      const auto image = platform::image_info::pngSize(
          h.documents() / ("world/map_live/" + key + "_layer" + std::to_string(level) + "_ver_1.png"));
      ASSERT_TRUE(image) << key;
      // A tile is 16 pixels wide and high, so a map of 20 by 10 tiles needs an image of 320 by
      // 160.
      EXPECT_EQ(*image, (platform::ImageSize{static_cast<std::uint32_t>(size->width * 16),
                                             static_cast<std::uint32_t>(size->height * 16)}));
    }
  }
  for (const char* file : {"1_overlay_ver_1.png", "1_sprite2_ver_1.png", "1_lights_top_ver_1.png",
                           "1_lights_bottom_ver_1.png", "4_lights_top_ver_1.png"})
    EXPECT_TRUE(platform::files::isFile(h.documents() / "world/map_live" / file)) << file;
  for (const char* file : {"1_sprite1_ver_1.png", "3_lights_top_ver_1.png"})
    EXPECT_FALSE(platform::files::isFile(h.documents() / "world/map_live" / file)) << file;
  EXPECT_FALSE(h.console().contains("Geo data of map"));
  EXPECT_FALSE(h.console().contains("Transition "));
}

TEST_F(DownloadedWorld, TheGameServerAnswersACollisionRequestWithTheMapsMatricesAndZones) {
  Json reply;
  // Declared after reply, so the token is destroyed before the variable its handler writes to.
  const HandlerToken answered =
      client::socket()->functionList().bind("getMoreGameData", [&](Json& message) { reply = message; });
  client::socket()->send(
      {{"action", "getMoreGameData"}, {"space", "world"}, {"mapId", 1}, {"comeFromMapId", 3}});
  ASSERT_TRUE(h.runUntil([&] { return !reply.is_null(); }));
  const Json& extras = h.servers().world().extras();
  // The expected object has the key "1" alone: the map asked for is answered, and not map 3, which
  // the player comes from.
  EXPECT_EQ(reply["collisionMap"], (Json{{"1", extras["collisionMap"]["1"]}}));
  EXPECT_EQ(reply["duelZones"], (Json{{"1", extras["duelZones"]["1"]}}));
  data().duelZones.merge(reply["duelZones"]);
  EXPECT_TRUE(data().duelZones.contains(1, 20, 16));
}
