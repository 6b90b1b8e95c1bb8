// The bottom dialog box with a name tag and answers, and a speech bubble over
// a marker, drawn headless by SDL; saved as <build>/screenshots/textbox.png
// for a person to look at, and checked at chosen pixels.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>

#include "data/data.h"
#include "module/pixelFont/call_fonts.h"
#include "module/textbox/textboxClass.h"
#include "module/textbox/textboxManager.h"
#include "platform/display.h"
#include "shot_fixture.h"

namespace {

constexpr Rgb ink{34, 32, 52};
constexpr Rgb paper{255, 255, 255};
constexpr Rgb tagBlue{63, 111, 178};
constexpr Rgb boxBlue{34, 64, 110};

class TextboxShot : public ShotScene {
 protected:
  void SetUp() override {
    startShot(480, 320, 2, 2);
    call_fonts::load();
  }
  void TearDown() override {
    bubble.reset();
    textboxManager::remove();
    ShotScene::TearDown();
  }
  // How many content pixels inside the object's screen box match.
  int count(const platform::DisplayObject& object, const std::function<bool(Rgb)>& matches) const {
    const platform::Bounds b = object.contentBounds();
    if (b.empty()) return 0;
    int found = 0;
    for (int y = std::max(0, static_cast<int>(b.yMin)); y < std::min(320, static_cast<int>(b.yMax)); ++y)
      for (int x = std::max(0, static_cast<int>(b.xMin)); x < std::min(480, static_cast<int>(b.xMax)); ++x)
        found += matches(pixel(x + 0.5, y + 0.5)) ? 1 : 0;
    return found;
  }
  static double area(const platform::DisplayObject& object) {
    const platform::Bounds b = object.contentBounds();
    return b.width() * b.height();
  }

  std::unique_ptr<textboxClass> bubble;
};

TEST_F(TextboxShot, TheDialogBoxAndABubbleOverAMarkerLookRight) {
  platform::Rect* back = platform::newRect(nullptr, 240, 160, 480, 320);
  back->setFillColor(0.35, 0.6, 0.35);
  // The map layer, scaled to layout units, with a marker standing for an actor.
  platform::Group* map = platform::newGroup(nullptr);
  map->xScale = map->yScale = 2;
  platform::Rect* marker = platform::newRect(map, 90, 50, 10, 14);
  marker->setFillColor(0.8, 0.1, 0.1);
  bubble = textboxClass::create({}, map);
  bubble->baseX = 90;
  bubble->baseY = 40;
  bubble->loadText({.text = "Hello there! Nice to/nmeet you."});
  textboxManager::loadText({.text = "Welcome to the lab!/nWill you take an evo?",
                            .name = "Professor",
                            .actionData = DialogActionData{"Yes", "No"}});
  textboxClassBasic& box = *textboxManager::box();
  for (int i = 0; i < 900 && !(box.textFinished && bubble->textFinished); ++i) frames(1);
  ASSERT_TRUE(box.textFinished && bubble->textFinished);

  const auto shots = std::filesystem::path(VEXMORA_RESOURCE_DIR).parent_path() / "screenshots";
  std::filesystem::create_directories(shots);
  capture("textbox", 1, nullptr, shots);

  // The box spans the bottom 80 content pixels; its right end is plain panel.
  EXPECT_EQ(pixel(470, 300), boxBlue);
  EXPECT_EQ(pixel(470, 319), ink);
  EXPECT_EQ(pixel(470, 150), (Rgb{89, 153, 89})) << "the backdrop above the answers";
  // The name tag stands on the answers, its name drawn in light letters.
  ASSERT_TRUE(box.button1 && box.nameBox);
  EXPECT_GT(count(*box.nameBox, [](Rgb c) { return c == tagBlue; }), area(*box.nameBox) / 4);
  EXPECT_GT(count(*box.nameBox, [](Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; }), 10);
  EXPECT_LT(box.nameBox->contentBounds().yMax, box.button1->groupNormal->contentBounds().yMin + 1);
  // Two answer frames side by side, each half the screen wide, with their answers.
  const auto light = [](Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; };
  // The box fonts' ink, darker than every frame colour but the outline.
  const auto dark = [](Rgb c) { return c.r < 90 && c.g < 90 && c.b < 90 && !(c == ink); };
  for (const decisionButtons* button : {box.button1.get(), box.button2.get()}) {
    const platform::DisplayObject& frame = *button->groupNormal;
    EXPECT_EQ(frame.contentBounds().width(), 240);
    EXPECT_GT(count(frame, [](Rgb c) { return c == paper; }), area(frame) / 3);
    EXPECT_GT(count(frame, [](Rgb c) { return c == ink; }), 100);
    EXPECT_GT(count(frame, dark), 10);
  }

  // The bubble: a body above the marker, its tail's tip just over the marker's origin.
  const platform::DisplayObject& image = *bubble->textbox;
  EXPECT_GT(count(image, [](Rgb c) { return c == paper; }), area(image) / 2);
  const platform::Point tip = bubble->textbox->localToContent(0, -1.5);
  EXPECT_EQ(pixel(tip.x, tip.y), ink);
  EXPECT_LT(image.contentBounds().yMax, marker->contentBounds().yMin);
  int letters = 0;
  for (const auto& line : bubble->theText->activeLines)
    for (const auto& letter : line.letters) letters += count(*letter, light) > 0 ? 1 : 0;
  EXPECT_GT(letters, 20);
}

}  // namespace
