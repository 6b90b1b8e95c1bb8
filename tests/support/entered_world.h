#pragma once
// The real client entered into map 1 of the fixture world against the test
// servers: the real player, the fixture's actors of the "uEnterMap" answer.
#include <gtest/gtest.h>

#include <optional>

#include "scene/world/actor/actor.h"
#include "support/harness.h"
#include "support/world_entry.h"

class EnteredWorld : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(h.ready());
    actor_module::load();
    entry.emplace(support::WorldEntryOptions{
        .createPlayer = support::createRealPlayer,
        .freshActorData = h.servers().world().freshActorData(h.servers().currentTime())});
    ASSERT_TRUE(h.boot());
    ASSERT_TRUE(h.runUntil([&] { return entry->entries() == 1; }, 3000));
  }
  void TearDown() override {
    entry.reset();
    support::resetSession();
  }

  support::Harness h;
  std::optional<support::WorldEntryStandIn> entry;
};
