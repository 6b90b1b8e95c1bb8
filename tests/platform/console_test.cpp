#include "platform/console.h"

#include <gtest/gtest.h>

TEST(Console, NestedCapturesSeeLinesAndUnwindInAnyOrder) {
  platform::console::Capture outer;
  {
    auto inner = std::make_unique<platform::console::Capture>();
    platform::console::print("Unknown action: foo");
    EXPECT_TRUE(inner->contains("Unknown action: "));
  }
  platform::console::print("second");
  EXPECT_EQ(outer.lines().size(), 2u);
  EXPECT_EQ(outer.count("second"), 1u);
}
