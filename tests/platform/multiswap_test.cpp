#include "platform/multiswap.h"

#include <gtest/gtest.h>

#include <vector>

using namespace platform;

namespace {

// Keys red, a second red and green; their new colours blue, white and a half-clear grey.
Multiswap threeKeys() {
  Multiswap swap;
  swap.keys[0] = {1, 0, 0, 1};
  swap.keys[1] = {1, 0, 0, 1};
  swap.keys[2] = {0, 128 / 255.0, 0, 1};
  swap.colors[0] = {0, 0, 1, 1};
  swap.colors[1] = {1, 1, 1, 1};
  swap.colors[2] = {0.5, 0.5, 0.5, 0.5};
  return swap;
}

}  // namespace

TEST(Multiswap, APixelNearAKeyTakesThePairedColourOfTheFirstKeyThatMatches) {
  struct Case {
    std::uint32_t pixel;
    std::uint32_t expected;
  };
  const Case cases[] = {
      {0xffff0000, 0xff0000ff},  // red: the first of the two red keys wins
      {0x80fd0202, 0xff0000ff},  // within 0.01 on each channel, alpha from the new colour
      {0xfffc0000, 0xfffc0000},  // 3/255 off: more than 0.01
      {0xff008000, 0x80808080},  // green: its grey, half clear
      {0xff123456, 0xff123456},  // no key
      {0x00ff0000, 0x00ff0000},  // clear pixels stay clear
  };
  std::vector<std::uint32_t> pixels;
  for (const Case& c : cases) pixels.push_back(c.pixel);
  recolour(pixels, threeKeys());
  for (size_t i = 0; i < pixels.size(); ++i) EXPECT_EQ(pixels[i], cases[i].expected) << "case " << i;
}

TEST(Multiswap, UnsetKeysAreWhiteAndTurnWhiteOpaque) {
  std::vector<std::uint32_t> pixels = {0x80ffffff, 0xff000000};
  recolour(pixels, Multiswap{});
  EXPECT_EQ(pixels, (std::vector<std::uint32_t>{0xffffffff, 0xff000000}));
}
