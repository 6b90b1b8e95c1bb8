/*
 * Checks how a window size becomes a scale and a virtual screen. Every load runs on a freshly
 * reset shared record, since boot::scale::load writes its results into data(). The later checks
 * read them back from there, while scaleFor gives the bare factor.
 */
#include "boot/scale.h"

#include <gtest/gtest.h>

#include "data/data.h"
#include "platform/console.h"

TEST(DisplayMetrics, ScaleAndVirtualScreenForCommonSizes) {
  // The expected scales agree with height / 300 + width / 1200 rounded to the nearest half: 1920 x
  // 1080 gives 3.6 + 1.6 = 5.2, so 5.
  const struct {
    double width, height, scaleN, displayWidth, displayHeight;
  } cases[] = {{1536, 864, 4, 384, 216},
               {1920, 1080, 5, 384, 216},
               {2400, 1080, 5.5, 2400 / 5.5, 1080 / 5.5},
               {1280, 720, 3.5, 1280 / 3.5, 720 / 3.5},
               {768, 432, 2, 384, 216}};
  for (const auto& c : cases) {
    resetData();
    boot::scale::load(c.width, c.height);
    const Data& d = data();
    EXPECT_DOUBLE_EQ(d.scaleN, c.scaleN) << c.width;
    EXPECT_DOUBLE_EQ(d.displayWidth, c.displayWidth) << c.width;
    EXPECT_DOUBLE_EQ(d.displayHeight, c.displayHeight) << c.width;
    EXPECT_DOUBLE_EQ(d.displayCenterX, c.displayWidth / 2);
    EXPECT_DOUBLE_EQ(d.displayCenterY, c.displayHeight / 2);
  }
}

TEST(DisplayMetrics, MarginsGridAndConsoleLine) {
  resetData();
  platform::console::Capture console;
  boot::scale::load(1536, 864);
  const Data& d = data();
  EXPECT_TRUE(console.contains("data.scaleN\t4"));
  EXPECT_DOUBLE_EQ(d.displayMinX, 416);
  EXPECT_DOUBLE_EQ(d.displayMinY, 64);
  EXPECT_DOUBLE_EQ(d.scaleX, 864.0 / 960);
  EXPECT_DOUBLE_EQ(d.scaleY, 1536.0 / 640);
  EXPECT_DOUBLE_EQ(d.distWidth, 1536.0 / 1120);
  // 100 * 1536 / 1120 is 137.14, which comes back as the whole number 137.
  EXPECT_EQ(d.getDistPositionX(100), 137);
  EXPECT_EQ(d.getDistPositionY(100), 108);
  EXPECT_EQ(d.getDistPositionX(0), 0);
}

TEST(DisplayMetrics, HalvesRoundUpAndTinyContentStillScales) {
  EXPECT_DOUBLE_EQ(boot::scale::scaleFor(1500, 1500), 6.5);  // 5 + 1.25: halfway, rounds up
  EXPECT_DOUBLE_EQ(boot::scale::scaleFor(2100, 1080), 5.5);  // 3.6 + 1.75 = 5.35
  resetData();
  boot::scale::load(10, 10);
  // The sum is about 0.04 and would round to 0; the floor of 0.5 keeps the division finite, so 10
  // / 0.5 = 20.
  EXPECT_DOUBLE_EQ(data().scaleN, 0.5);
  EXPECT_DOUBLE_EQ(data().displayWidth, 20);
}
