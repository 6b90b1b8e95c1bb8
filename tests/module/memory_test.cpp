/*
 * Checks the memory readout with the null window: the two texts it draws and the console lines it
 * prints. One test builds the texts and refreshes by hand, the other only starts the timer and
 * counts console lines as frames pass.
 */
#include "module/memory.h"

#include <gtest/gtest.h>

#include "platform/display.h"
#include "platform/runtime_fixture.h"
#include "platform/services.h"

namespace {

class MemoryOverlay : public RuntimeTest {
 protected:
  void SetUp() override { platform::resetServices(); }
  const platform::Text& line(size_t index) const {
    return dynamic_cast<const platform::Text&>(stage.child(index));
  }
};

TEST_F(MemoryOverlay, ShowsTheHeapInKilobytesAndTheTexturesInMegabytes) {
  memory::show();
  platform::newRect(nullptr, 0, 0, 10, 10);  // something made later, in front
  platform::console::Capture console;
  memory::refresh();
  // The rectangle and the two texts. The texts are older than the rectangle, yet they are children
  // 1 and 2, so refresh has moved them back in front of it.
  ASSERT_EQ(stage.numChildren(), 3u);
  const auto& heap = line(1);
  const auto& textures = line(2);
  EXPECT_EQ(heap.x, 1000);
  EXPECT_EQ(heap.y, 30);
  EXPECT_EQ(textures.y, 60);
  EXPECT_EQ(heap.fontSize, 28);
  EXPECT_TRUE(heap.text().starts_with("MemUsage: ")) << heap.text();
  EXPECT_TRUE(heap.text().ends_with(" KB ")) << heap.text();
  EXPECT_EQ(textures.text(), "TexMem: 0 MB");  // the null window holds no textures
  ASSERT_EQ(console.lines().size(), 2u);
  EXPECT_EQ(console.lines()[0], "MemUsage:\t" + heap.text());
  EXPECT_EQ(console.lines()[1], "textureMemoryUsed:\t0\t MB");
}

TEST_F(MemoryOverlay, TheStarterRefreshesEverySecondAlsoWithoutTheTexts) {
  platform::console::Capture console;
  memory::starter();
  // At 60 frames a second the first refresh falls due at frame 60: none after 59 frames, one after
  // 61, two after 121.
  frames(59);
  EXPECT_EQ(console.count("MemUsage:"), 0u);
  frames(2);
  EXPECT_EQ(console.count("MemUsage:"), 1u);
  frames(60);
  EXPECT_EQ(console.count("textureMemoryUsed:"), 2u);
}

}  // namespace
