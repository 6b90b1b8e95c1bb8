// The fixture bundle of map 1 through the world entry against the test
// servers, drawn headless by SDL: characters, a trigger, a wild evo, a heal
// station whose countdown each keep-alive lowers, and a drop; a character's
// bubble press; and the hour change that swaps the characters.
// VEXMORA_WORLD_SHOTS names a folder where copies go for a person to look at.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "data/data.h"
#include "module/pixelFont/call_fonts.h"
#include "platform/runtime.h"
#include "scene/world/actor/actor.h"
#include "scene/world/actor/actor_registry.h"
#include "scene/world/actor/interactionBubbles.h"
#include "world_shot_fixture.h"

namespace {

// Checks map 1 in two ways: through the actors registered in data(), and through the pixels they
// leave in a capture. SetUp fixes the server clock at noon before the world is entered, because
// the fresh actor data is built from that clock. The single test then moves the clock on twice,
// first a little for the countdown and then by eight hours for the character swap, running frames
// each time so the client can catch up. Bubble presses are recorded in started instead of opening
// anything.
constexpr long long noon = 1767225600 + 12 * 3600;  // 2026-01-01 12:00 UTC

class WorldActorsShot : public WorldShotScene {
 protected:
  void SetUp() override {
    ASSERT_TRUE(h.ready());
    h.servers().setServerTime(noon);
    call_fonts::load();  // the client's toolkit loads them; the name tag and the countdown are drawn in them
    actor_module::load();
    // Records the press as the character's number and the bubble type, such as "11 dialog". The
    // lambda holds this fixture's address, so TearDown has to clear the slots.
    interactionBubbles::interactionSlots().startAction = [this](actor& target, const std::string& type) {
      started.push_back(target.npcNum + " " + type);
    };
    enterWorld(
        {.createPlayer = [](map_manager&,
                            bool inOutChange) { actor_module::createPlayer({.inOutChange = inOutChange}); },
         .freshActorData = h.servers().world().freshActorData(h.servers().currentTime())});
  }
  void TearDown() override {
    // The slots are shared state reached through a function, so the callback is dropped before the
    // fixture it points to goes away.
    interactionBubbles::interactionSlots() = {};
    WorldShotScene::TearDown();
  }
  // Lists only ids whose slot resolves to an actor; an entry without one is left out.
  static std::vector<long long> characters() {
    std::vector<long long> ids;
    for (const auto& [id, slot] : data().actors.characters[1])
      if (actor_registry::of(slot) != nullptr) ids.push_back(id);
    return ids;
  }
  static actor* station() { return actor_registry::of(data().actors.healStation[1][1]); }
  // The shot's pixels inside a content box.
  std::vector<Rgb> area(const platform::Bounds& box) const {
    std::vector<Rgb> pixels;
    // Clamps the box to the 480 x 320 screen, with the right and bottom ends excluded. A box from
    // x -5 to 20 gives columns 0 to 19, and one wholly off the screen gives an empty list.
    for (int y = std::max(0, static_cast<int>(box.yMin)); y < std::min(320, static_cast<int>(box.yMax)); ++y)
      for (int x = std::max(0, static_cast<int>(box.xMin)); x < std::min(480, static_cast<int>(box.xMax));
           ++x)
        pixels.push_back(pixel(x, y));
    return pixels;
  }
  static std::string countdown() { return station()->overhead->healStationTime->text; }
  void tap(const headButtons& button) {
    // The box is copied before the touch, since a press can remove the button; nothing reads the
    // button afterwards. Began and Ended each get a frame of their own.
    const platform::Bounds box = button.touchArea()->contentBounds();
    const double x = (box.xMin + box.xMax) / 2;
    const double y = (box.yMin + box.yMax) / 2;
    platform::runtime().input().touch(platform::TouchPhase::Began, x, y, 1);
    h.runFrames(1);
    platform::runtime().input().touch(platform::TouchPhase::Ended, x, y, 1);
    h.runFrames(1);
  }

  std::vector<std::string> started;
};

}  // namespace

TEST_F(WorldActorsShot, TheBundleFillsMapOneAndTheHourChangeSwapsItsCharacters) {
  Data& d = data();
  // The characters present at noon. After the evening change below, 11 and 12 are gone and 31 has
  // come.
  EXPECT_EQ(characters(), (std::vector<long long>{11, 12, 13, 14, 15, 61, 62, 70, 71, 72, 73,
                                                  74, 85, 86, 90, 91, 92, 93, 94, 95, 120}));
  // Tested with contains first, because indexing a missing key in a standard map would create it.
  ASSERT_TRUE(d.trigger[1].contains(40));
  EXPECT_EQ(d.trigger[1][40]->currentTile.size(), 6u);
  actor* evo = actor_registry::of(d.wildMon["1"]["3"]);
  ASSERT_NE(evo, nullptr);
  EXPECT_EQ(evo->partId, 1);
  ASSERT_NE(actor_registry::of(d.actors.randomDrops[1][1][1]), nullptr);
  ASSERT_NE(station(), nullptr);
  ASSERT_TRUE(station()->overhead->onlineNameText);
  EXPECT_EQ(station()->overhead->onlineNameText->text, "<Ann & Bo>");
  capture("actors_of_map_1", 2, "VEXMORA_WORLD_SHOTS");
  // Each look is drawn where it stands: hidden, its pixels change.
  const std::vector<std::pair<const char*, platform::DisplayObject*>> looks = {
      {"character 11", actor_registry::of(d.actors.characters[1][11])->group()},
      {"character 12", actor_registry::of(d.actors.characters[1][12])->group()},
      {"wild evo", evo->group()},
      {"drop", actor_registry::of(d.actors.randomDrops[1][1][1])->group()},
      {"heal station", station()->group()},
      {"owner's name", station()->overhead->onlineNameGroup.get()},
      {"countdown", station()->overhead->healStationTime->getGroup()}};
  std::vector<std::vector<Rgb>> drawn;
  // The pixels are copied now, as the next capture replaces the picture that pixel reads. An empty
  // area stops the test with the look's name.
  for (const auto& [name, look] : looks) {
    ASSERT_NE(look, nullptr) << name;
    drawn.push_back(area(look->contentBounds()));
    ASSERT_FALSE(drawn.back().empty()) << name << " lies on the screen";
  }
  // All looks are hidden together, so one second capture serves for every comparison. One
  // differing pixel in its area is enough for a look to pass.
  for (const auto& [name, look] : looks) look->isVisible = false;
  capture("actors_of_map_1_hidden", 2);
  for (size_t i = 0; i < looks.size(); ++i)
    EXPECT_NE(area(looks[i].second->contentBounds()), drawn[i]) << looks[i].first;
  for (const auto& [name, look] : looks) look->isVisible = true;

  const std::string before = countdown();
  // 13:55 is 835 seconds, which is 15 minutes less the 65 the server clock moves here. The frames
  // after it leave time for a keep-alive to bring the new time.
  h.servers().setServerTime(noon + 65);
  h.runFrames(120);
  EXPECT_NE(countdown(), before);
  EXPECT_EQ(countdown(), "13:55");

  actor& talker = *actor_registry::of(d.actors.characters[1][11]);
  interactionBubbles::callInteractionBubbles(talker, {"dialog"});
  h.runFrames(1);
  tap(*talker.headButtons.at(0));
  EXPECT_EQ(started, (std::vector<std::string>{"11 dialog"}));
  EXPECT_TRUE(talker.headButtons.empty());

  h.servers().setServerTime(noon + 8 * 3600);
  // Waits for the complete list, so both the departures and the arrival must have happened.
  ASSERT_TRUE(h.runUntil(
      [&] {
        return characters() == std::vector<long long>{13, 14, 15, 31, 61, 62, 70, 71, 72, 73,
                                                      74, 85, 86, 90, 91, 92, 93, 94, 95, 120};
      },
      3000));
  // Same pointer as before the change: the swap must leave the wild evo's actor in place, and the
  // trigger with its six tiles.
  EXPECT_EQ(actor_registry::of(d.wildMon["1"]["3"]), evo);
  EXPECT_EQ(d.trigger[1][40]->currentTile.size(), 6u);
}
