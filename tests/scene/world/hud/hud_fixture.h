#pragma once
// The HUD over the player's map: the player at (10, 8) facing left, the HUD
// in the map manager's HUD group and faded in, the game server on loopback,
// a stand-in summon box, and a key listener made after the HUD's that notes
// every key the HUD passes on.
#include <memory>
#include <string>
#include <vector>

#include "platform/input.h"
#include "platform/runtime.h"
#include "scene/world/actor/interactionBubbles.h"
#include "scene/world/actor/step_fixture.h"
#include "scene/world/hud/hud.h"
#include "scene/world/map/map_manager.h"

class StandInSummonBox : public SummonBox {
 public:
  explicit StandInSummonBox(platform::Group& parent) : own(platform::newGroup(&parent)) {}
  platform::Group* group() const override { return own.get(); }
  void fade(std::string_view mode) override { calls.push_back("fade " + std::string(mode)); }
  void updateIcon() override { calls.emplace_back("updateIcon"); }
  void remove() override {}
  std::vector<std::string> calls;

 private:
  platform::Handle<platform::Group> own;
};

class HudTest : public StepCheck {
 protected:
  void SetUp() override {
    StepCheck::SetUp();
    connect();
    interactionBubbles::install();
    hud::install();
    hudSlots().newSummonBox = [this](platform::Group& parent) {
      auto box = std::make_unique<StandInSummonBox>(parent);
      summon = box.get();
      return box;
    };
    made = hud::create({}, d.mapManager->hudGroup.get());
    d.headUpDisplay = made;
    made->fade("in");
    after = rt.addKeyListener([this](const platform::KeyEvent& event) {
      passed.push_back(event.keyName);
      return true;
    });
    frames(2);
  }
  void TearDown() override {
    after.reset();
    if (made) made->remove();
    made.reset();
    hudSlots() = {};
    hooks::resetSlots();
    StepCheck::TearDown();
  }

  // One key event, delivered in the next frame; true when the HUD passed it on.
  bool key(platform::KeyPhase phase, const std::string& name) {
    const size_t before = passed.size();
    rt.input().key({.phase = phase, .keyName = name});
    rt.step();
    return passed.size() > before;
  }
  bool down(const std::string& name) { return key(platform::KeyPhase::Down, name); }
  bool up(const std::string& name) { return key(platform::KeyPhase::Up, name); }

  std::shared_ptr<hud> made;
  StandInSummonBox* summon = nullptr;
  platform::Subscription after;
  std::vector<std::string> passed;
};
