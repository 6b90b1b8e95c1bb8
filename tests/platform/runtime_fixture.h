#pragma once
#include <gtest/gtest.h>

#include "platform/console.h"
#include "platform/null/null_renderer.h"
#include "platform/runtime.h"

// A fresh runtime on the manual clock for every test.
class RuntimeTest : public ::testing::Test {
 protected:
  platform::Runtime& rt = platform::resetRuntime();
  platform::Group& stage = rt.stage();

  void frames(int n) {
    for (int i = 0; i < n; ++i) rt.step();
  }
};
