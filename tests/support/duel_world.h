#pragma once
// The real client entered below the fixture's wild evo against the test
// servers, with the battle installed, its music on a silent audio and the
// stand-in HUD: the world the duel tests start their duels in.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "data/data.h"
#include "module/pixelFont/call_fonts.h"
#include "module/sound/music.h"
#include "platform/null/null_audio.h"
#include "platform/runtime.h"
#include "scene/battle/battle.h"
#include "scene/world/actor/actor.h"
#include "support/duel_server.h"
#include "support/harness.h"
#include "support/link_server.h"
#include "support/stand_in_hud.h"
#include "support/world_entry.h"

class DuelWorld : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(h.ready());
    loaded = music::load(audio);
    call_fonts::load();
    actor_module::load();
    battle::install();
    beforeEntry();
    entry.emplace(support::WorldEntryOptions{
        .createPlayer = support::createRealPlayer,
        .freshActorData = h.servers().world().freshActorData(h.servers().currentTime())});
    ASSERT_TRUE(h.boot());
    ASSERT_TRUE(h.runUntil([&] { return entry->entries() == 1; }, 3000));
    data().headUpDisplay = hud;
  }
  void TearDown() override {
    data().headUpDisplay.reset();
    entry.reset();
    loaded = {};
    support::resetSession();
  }
  // What a test puts in place once the battle is installed, before the world is entered.
  virtual void beforeEntry() {}

  support::Peer& peer() { return *h.servers().game().lastPeer(); }
  support::DuelHost& host() { return h.servers().duels(); }
  void tapOn(const platform::DisplayObject& object) {
    const platform::Bounds b = object.contentBounds();
    tapAt((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
  }
  void tapAt(double x, double y) {
    platform::runtime().input().touch(platform::TouchPhase::Began, x, y);
    h.step();
    platform::runtime().input().touch(platform::TouchPhase::Ended, x, y);
    h.runFrames(2);
  }

  platform::NullAudio audio{[](const std::string&) { return std::optional<double>(20000); }};
  music::Loaded loaded;
  support::Harness h{{.world = support::belowTheWildEvo()}};
  std::optional<support::WorldEntryStandIn> entry;
  std::shared_ptr<support::StandInHud> hud = std::make_shared<support::StandInHud>();
};
