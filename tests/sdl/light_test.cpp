// The developer light tool over the entered world, drawn headless by SDL.
#include "scene/world/light.h"

#include "data/data.h"
#include "platform/files.h"
#include "world_shot_fixture.h"

namespace {

// Runs the light tool on a map without lamps and follows the result from the mask file on disk to
// the darkened screen. Entering the world has to succeed first, because the test reads the map
// from the loaded store. showLights then writes the mask and sets up the overlay that lightsOf
// returns.
class LightTool : public WorldShotScene {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(enterWorld()); }
};

// Layers, rows and columns all count from 1, with the upper bound included. The search stops at
// the first cell with code 3, 12 or 13.
bool hasLamps(const GeoMap& geo) {
  for (int layer = 1; layer <= GeoMap::layerCount; ++layer)
    for (int y = 1; y <= geo.size().height; ++y)
      for (int x = 1; x <= geo.size().width; ++x)
        if (const int code = geo.cell(layer, x, y); code == 3 || code == 12 || code == 13) return true;
  return false;
}

}  // namespace

TEST_F(LightTool, AMapWithoutLampsGetsThePlainRectangleAsItsMask) {
  const GeoMap* geo = data().geoStore.map(1, false);
  ASSERT_NE(geo, nullptr);
  ASSERT_FALSE(hasLamps(*geo));
  ASSERT_TRUE(light::showLights(1));

  const auto file = h.documents() / "lightmasks/lightmask_1.png";
  SDL_Surface* mask = loadArgb(file);
  ASSERT_NE(mask, nullptr);
  // Each tile takes 16 mask pixels, so a map 20 tiles wide would need a mask 320 wide.
  EXPECT_EQ(mask->w, geo->size().width * 16);
  EXPECT_EQ(mask->h, geo->size().height * 16);
  EXPECT_EQ(argbAt(mask, 0, 0), (Rgb{255, 255, 255}));
  EXPECT_EQ(argbAt(mask, mask->w - 1, mask->h - 1), (Rgb{255, 255, 255}));
  SDL_FreeSurface(mask);

  const light::MapLights* lights = light::lightsOf(1);
  ASSERT_NE(lights, nullptr);
  ASSERT_TRUE(lights->overlay);
  ASSERT_TRUE(lights->overlay->mask);
  EXPECT_EQ(lights->overlay->mask->path, file.string());
  EXPECT_EQ(lights->overlay->fill.b, 0.114);
  EXPECT_TRUE(lights->lightEffects.empty());
  // The overlay darkens the map around the player, at the screen's centre.
  lights->overlay->isVisible = false;
  // The same pixel is taken twice with only the overlay's visibility changed, so the drop in
  // brightness can come from nothing else.
  capture("without_overlay");
  const Rgb before = pixel(240, 150);
  lights->overlay->isVisible = true;
  capture("with_overlay");
  const Rgb after = pixel(240, 150);
  EXPECT_LT(after.r + after.g + after.b, before.r + before.g + before.b);
}
