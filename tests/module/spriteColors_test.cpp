// The avatar palettes and the skin recolouring sets.
#include "module/spriteColors.h"

#include <gtest/gtest.h>

#include "platform/console.h"

namespace {

using platform::Color;

// Palette entries are fractions, so the 0 to 255 parts are divided by 255.0; dividing by a whole
// 255 would turn everything below 255 into 0.
Color rgb(int r, int g, int b) {
  return {r / 255.0, g / 255.0, b / 255.0, 1};
}

TEST(SpriteColors, PalettesAreFractionsNumberedFromOne) {
  EXPECT_EQ(spriteColors::body()[0], rgb(253, 212, 197));
  EXPECT_EQ(spriteColors::eyes()[8], rgb(175, 64, 100));
  EXPECT_EQ(spriteColors::hair()[7], rgb(53, 108, 182));
  EXPECT_EQ(spriteColors::hairNames()[7], "blue");
  // colorAt counts from 1 while the arrays count from 0, so number 3 is eyes()[2]. Numbers 0, 10
  // and -1 give no colour.
  EXPECT_EQ(spriteColors::colorAt(spriteColors::eyes(), 3), rgb(84, 42, 26));
  for (const long long outside : {0LL, 10LL, -1LL})
    EXPECT_FALSE(spriteColors::colorAt(spriteColors::hair(), outside));
}

TEST(SpriteColors, OnlyTheBodyHasShadeSetsAndEveryAskIsSaid) {
  platform::console::Capture console;
  const auto set = spriteColors::getColors("body", 3);
  ASSERT_TRUE(set);
  EXPECT_EQ(set->keys[1], (spriteColors::Rgb255{202, 117, 101}));
  EXPECT_EQ(set->shades[0], (spriteColors::Rgb255{231, 176, 138}));
  EXPECT_EQ(set->shades[2], (spriteColors::Rgb255{90, 57, 47}));
  EXPECT_EQ(spriteColors::getColors("body", 8)->shades[1], (spriteColors::Rgb255{171, 88, 80}));
  EXPECT_FALSE(spriteColors::getColors("body", 9));
  // Hair has no shade set, yet the ask is still logged. The capture has to exist before the first
  // call to catch both lines.
  EXPECT_FALSE(spriteColors::getColors("hair", 1));
  EXPECT_TRUE(console.contains("get colors: body 3"));
  EXPECT_TRUE(console.contains("get colors: hair 1"));
}

}  // namespace
