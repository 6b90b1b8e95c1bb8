// The world entered by the real client against the test servers, drawn
// headless by SDL: map 1 and its eastern neighbour side by side across the
// edge, and the night lights after the evening's day and night switch.
// VEXMORA_WORLD_SHOTS names a folder where copies go for a person to look at.
#include <cstdint>

#include "data/data.h"
#include "scene/world/map/map_manager.h"
#include "world_shot_fixture.h"

namespace {

constexpr long long evening = 1767225600 + 20 * 3600;  // 2026-01-01 20:00 UTC

class WorldShot : public WorldShotScene {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(enterWorld()); }

  // The colour the downloaded level images give a plane point of a map: the
  // highest level with ground there.
  Rgb drawnColour(MapId map, int planeX, int planeY) const {
    const MapPos& place = data().mapPos.at(map);
    const int x = planeX - place.x * 16;
    const int y = planeY - place.y * 16;
    for (int level = 3; level >= 1; --level) {
      SDL_Surface* image = loadArgb(h.documents() / ("world/map_live/" + std::to_string(map) + "_layer" +
                                                     std::to_string(level) + "_ver_1.png"));
      if (image == nullptr) continue;
      const std::uint32_t p = static_cast<const std::uint32_t*>(image->pixels)[y * (image->pitch / 4) + x];
      const Rgb colour = argbAt(image, x, y);
      SDL_FreeSurface(image);
      if (p >> 24 != 0) return colour;
    }
    return {};
  }
};

}  // namespace

TEST_F(WorldShot, MapOneAndItsEasternNeighbourMeetAtTheEdgeAndTheEveningLightsThemUp) {
  map_manager& m = *data().mapManager;
  EXPECT_EQ(data().mapPos.at(2).x, 30);
  EXPECT_EQ(data().mapPos.at(2).y, 0);
  // The view on the last column of map 1, row 8: the edge at plane x 480 runs through the screen.
  m.moveCameraTo("", 0, 30, 8, false);
  capture("world_edge", 2, "VEXMORA_WORLD_SHOTS");
  for (const int row : {3, 8, 13}) {
    const int y = (row - 1) * 16 + 8;
    for (const int column : {27, 29, 30}) {
      const int x = (column - 1) * 16 + 8;
      EXPECT_EQ(shown(x, y), drawnColour(1, x, y)) << "map 1 at " << column << "," << row;
    }
    for (const int column : {1, 2, 4}) {
      const int x = 480 + (column - 1) * 16 + 8;
      EXPECT_EQ(shown(x, y), drawnColour(2, x, y)) << "map 2 at " << column << "," << row;
    }
  }
  const Rgb dayGround = shown(27 * 16 + 8, 2 * 16 + 8);

  h.servers().setServerTime(evening);
  ASSERT_TRUE(h.runUntil(
      [&] { return !h.servers().game().received("dayNightChange").empty() && !data().inDayNightChange; }));
  h.runFrames(120);
  EXPECT_EQ(h.servers().game().received("dayNightChange").size(), 1u);
  const MapDisplay& one = m.loadedMaps.at(1);
  EXPECT_TRUE(one.lightTop->isVisible);
  EXPECT_TRUE(one.lightBottom->isVisible);
  capture("world_evening", 2, "VEXMORA_WORLD_SHOTS");
  EXPECT_NE(shown(27 * 16 + 8, 2 * 16 + 8), dayGround) << "the lights lie over map 1";
  EXPECT_EQ(shown(480 + 8, 2 * 16 + 8), drawnColour(2, 480 + 8, 2 * 16 + 8)) << "map 2 has none";
}
