// Silhouettes and tinted copies on the null backend: what is captured, and
// how the object is left.
#include "module/shapeMaker.h"

#include <gtest/gtest.h>

#include "platform/console.h"
#include "platform/display.h"
#include "platform/null/null_capture.h"
#include "platform/runtime_fixture.h"
#include "platform/services.h"

namespace {

using platform::Color;
using platform::FillEffect;

// The object is the middle one of three children, partly transparent, in a group shifted by 30. A
// changed place among its siblings, a changed alpha or a leaked parent offset would therefore each
// show in the checks.
class ShapeMaker : public RuntimeTest {
 protected:
  void SetUp() override {
    platform::resetServices();
    parent = platform::newGroup(nullptr);
    parent->x = 30;
    platform::newRect(parent, 0, 0, 4, 4);
    object = platform::newRect(parent, 10, 5, 8, 6);
    object->setFillColor(0.2, 0.6, 0.4);
    object->alpha = 0.4;
    platform::newRect(parent, 0, 0, 4, 4);
  }
  void TearDown() override { platform::resetServices(); }

  const std::vector<platform::NullCapture::CaptureRecord>& captures() {
    return static_cast<platform::NullCapture&>(platform::screenCapture()).captures();
  }

  platform::Group* parent = nullptr;
  platform::Rect* object = nullptr;
};

TEST_F(ShapeMaker, WithoutAnObjectNothingIsMade) {
  // The stage may already have children, so the count is compared with the one before the calls.
  const size_t before = stage.numChildren();
  EXPECT_EQ(shapeMaker::create(nullptr), nullptr);
  EXPECT_EQ(shapeMaker::createColorShape(nullptr, "red"), nullptr);
  EXPECT_TRUE(captures().empty());
  EXPECT_EQ(stage.numChildren(), before);
}

TEST_F(ShapeMaker, TheObjectIsCapturedOpaqueAloneAndLeftBottomMostWithItsAlpha) {
  platform::Image* shape = shapeMaker::create(object);
  ASSERT_NE(shape, nullptr);
  EXPECT_EQ(shape->effect, FillEffect::White);
  ASSERT_EQ(captures().size(), 1u);
  const auto& captured = captures().back();
  // The picture is found through the capture's key, which the shape carries as its path.
  EXPECT_EQ(captured.key, shape->path);
  ASSERT_EQ(captured.draws.size(), 1u) << "the object alone, out of its parent";
  // Alpha is raised to 1 for the capture although the object has 0.4, so the copy does not inherit
  // the transparency.
  EXPECT_EQ(captured.draws[0].alpha, 1);
  EXPECT_EQ(captured.draws[0].color, (Color{0.2, 0.6, 0.4, 1}));
  // Away from its parent's offset: where it stands in a group of its own.
  EXPECT_EQ(captured.box, platform::Bounds::box(6, 2, 8, 6));
  EXPECT_EQ(shape->width, 8);
  EXPECT_EQ(shape->height, 6);
  EXPECT_EQ(shape->x, 10);
  EXPECT_EQ(shape->y, 5);
  EXPECT_EQ(shape->parent(), &stage);

  EXPECT_EQ(object->parent(), parent);
  // It started at index 1, between its siblings, and returns at index 0.
  EXPECT_EQ(parent->indexOf(*object), 0u);
  EXPECT_EQ(parent->numChildren(), 3u);
  EXPECT_EQ(object->alpha, 0.4);
  EXPECT_EQ(object->x, 10);
}

TEST_F(ShapeMaker, AColourShapeIsTheCopyTintedByItsColour) {
  const size_t before = stage.numChildren();
  struct Case {
    const char* name;
    Color tint;
  };
  for (const Case& c :
       {Case{"yellow", {1, 1, 0, 1}}, Case{"purple", {0.23, 0, 0.39, 1}}, Case{"red", {1, 0, 0, 1}}}) {
    platform::Image* shape = shapeMaker::createColorShape(object, c.name);
    ASSERT_NE(shape, nullptr) << c.name;
    EXPECT_EQ(shape->fill, c.tint) << c.name;
    EXPECT_EQ(shape->effect, FillEffect::None);
    // Each shape is left on the stage for the caller to remove; otherwise the count after the loop
    // would be three too high.
    shape->removeSelf();
  }
  EXPECT_EQ(parent->indexOf(*object), 0u);
  EXPECT_EQ(object->alpha, 0.4);
  EXPECT_EQ(stage.numChildren(), before) << "no group is left behind";

  platform::console::Capture console;
  platform::Image* plain = shapeMaker::createColorShape(object, "blue");
  ASSERT_NE(plain, nullptr);
  // An unknown colour still gives a shape, with the default fill, and is reported on the console.
  EXPECT_EQ(plain->fill, (Color{}));
  EXPECT_TRUE(console.contains("shapeMaker: unknown colour blue"));
}

TEST_F(ShapeMaker, AnObjectThatDrawsNothingGivesNothingAndStaysAsItWas) {
  platform::console::Capture console;
  object->isVisible = false;
  // The failed capture must still hand the object back to its parent with its alpha restored, as
  // after a successful one.
  EXPECT_EQ(shapeMaker::create(object), nullptr);
  EXPECT_EQ(object->parent(), parent);
  EXPECT_EQ(object->alpha, 0.4);
  EXPECT_TRUE(console.contains("newCapture: the object draws nothing"));
  // The stage itself gives null too.
  EXPECT_EQ(shapeMaker::create(&stage), nullptr);
}

}  // namespace
