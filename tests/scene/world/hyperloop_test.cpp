/*
 * Drives the hyperloop car one frame at a time through an arrival, a departure and a crossing.
 * Each call names the car by number and map; the tests then read the position of its body, whether
 * it is hidden, and the movement flags in the shared data. Frame counts matter throughout, because
 * the pauses, the lift and the speed all advance per frame. Sounds are caught in a list instead of
 * being played.
 */
#include "scene/world/hyperloop.h"

#include <gtest/gtest.h>

#include "module/sound/sound_service.h"
#include "scene/world/actor/actor_fixture.h"

namespace {

constexpr long long carId = 5;

class Hyperloop : public ActorTest {
 protected:
  void SetUp() override {
    ActorTest::SetUp();
    d.actors.characters[1][carId] =
        make({.npcNum = "5", .actorType = "object", .spriteId = 116, .x = 6, .y = 6});
    sound_service::setSoundPlayer([this](std::string_view name) { sounds.emplace_back(name); });
  }
  // The sound player captures this fixture, so it is replaced before the fixture goes away.
  void TearDown() override {
    sound_service::setSoundPlayer({});
    ActorTest::TearDown();
  }
  actor& car() { return *actor_registry::of(d.actors.characters[1][carId]); }
  platform::Sprite& body() { return *car().body.get(); }
  // Frames until `done` holds; how many it took, or -1.
  int framesUntil(const std::function<bool()>& done, int limit = 2000) {
    // The condition is first tested after one frame has run, so the result is at least 1 even if
    // it already held before the call.
    for (int n = 1; n <= limit; ++n) {
      frames(1);
      if (done()) return n;
    }
    return -1;
  }

  std::vector<std::string> sounds;
};

}  // namespace

TEST_F(Hyperloop, AnArrivalGlidesInLetsOffSteamOnceSinksAndSettlesOnce) {
  int settled = 0;
  hyperloop::callHyperloop(carId, 1, [&] { ++settled; });
  EXPECT_TRUE(d.hyperLoopDeccelerating);
  EXPECT_EQ(d.hyperloopInMovement, 1);
  EXPECT_FALSE(car().hidden);
  EXPECT_DOUBLE_EQ(body().x, 1000);
  EXPECT_DOUBLE_EQ(body().y, 24);
  frames(1);
  EXPECT_DOUBLE_EQ(body().x, 1000 - 7.05);
  const int atStop = framesUntil([&] { return body().x <= 0; });
  // One frame ran before the count began, so 351 counted frames make 352.
  EXPECT_EQ(atStop + 1, 352);  // from x 1000 the stop is reached on the 352nd frame
  EXPECT_TRUE(sounds.empty());
  frames(1);
  EXPECT_EQ(sounds, (std::vector<std::string>{"steam"}));
  // The car rests for nine frames after stopping, and the tenth is the first that sinks it, by
  // 0.05.
  frames(8);  // the steam's frame was the first of the nine
  EXPECT_DOUBLE_EQ(body().y, 24);
  frames(1);
  EXPECT_NEAR(body().y, 24.05, 1e-9);
  const int sinking = framesUntil([&] { return body().y >= 26; });
  // Sinking from 24 to 26 at 0.05 a frame takes 40 frames, one of them already spent; the
  // tolerance of 1 covers floating-point rounding.
  EXPECT_NEAR(sinking, 39, 1);
  EXPECT_TRUE(d.hyperLoopDeccelerating);
  framesUntil([&] { return !d.hyperLoopDeccelerating; });
  EXPECT_DOUBLE_EQ(body().y, 26);
  EXPECT_FALSE(d.hyperloopInMovement);
  // The extra frames would reveal a callback or a steam sound that repeats after the car has
  // settled.
  frames(30);
  EXPECT_EQ(settled, 1);
  EXPECT_EQ(sounds.size(), 1u);
  EXPECT_DOUBLE_EQ(body().x, 0);
}

TEST_F(Hyperloop, ADepartureWaitsLiftsWaitsAndSpeedsAwayWithAGrowingAcceleration) {
  body().y = 26;
  body().x = 0;
  int gone = 0;
  // The target is given as text here and as a number in the other tests; both are accepted.
  hyperloop::startHyperloop(carId, 1, Json("-300"), [&] { ++gone; });
  EXPECT_TRUE(d.hyperLoopAccelerating);
  // 19 frames of waiting, then the lift by 0.05 a frame from 26 to 24, then 39 more frames of
  // waiting before x changes.
  frames(19);
  EXPECT_DOUBLE_EQ(body().y, 26);
  frames(1);
  EXPECT_NEAR(body().y, 25.95, 1e-9);
  framesUntil([&] { return body().y <= 24; });
  frames(39);
  EXPECT_DOUBLE_EQ(body().x, 0);
  frames(1);
  EXPECT_DOUBLE_EQ(body().y, 24);
  EXPECT_NEAR(body().x, -0.04, 1e-9);  // the speed 0.04, then 0.06, 0.082 ...
  frames(1);
  EXPECT_NEAR(body().x, -0.04 - 0.06, 1e-9);
  frames(1);
  EXPECT_NEAR(body().x, -0.04 - 0.06 - 0.082, 1e-9);
  framesUntil([&] { return gone > 0; });
  EXPECT_TRUE(car().hidden);
  EXPECT_LE(body().x, -300);
  EXPECT_FALSE(d.hyperLoopAccelerating);
  EXPECT_FALSE(d.hyperloopInMovement);
  frames(10);
  EXPECT_EQ(gone, 1);
}

TEST_F(Hyperloop, ATargetAlreadyPassedHidesTheCarOnceThePausesAndTheLiftAreOver) {
  body().y = 24;  // already lifted: the two pauses only
  body().x = 0;
  hyperloop::startHyperloop(carId, 1, Json(40));
  // With no lift to do, only the pauses of 19 and 39 frames remain. The next frame finds x 0
  // already below the target 40, so the car is hidden without moving.
  EXPECT_EQ(framesUntil([&] { return car().hidden; }), 19 + 39 + 1);
  EXPECT_DOUBLE_EQ(body().x, 0);
}

TEST_F(Hyperloop, AnArrivalStopsARunningDepartureWhereItIs) {
  int gone = 0;
  hyperloop::startHyperloop(carId, 1, Json(-5000), [&] { ++gone; });
  // Five frames are still inside the departure's first pause, so the arrival takes over before the
  // car has lifted.
  frames(5);
  hyperloop::callHyperloop(carId, 1);
  EXPECT_FALSE(d.hyperLoopAccelerating);
  EXPECT_TRUE(d.hyperLoopDeccelerating);
  EXPECT_FALSE(d.accelerateHyperloop->isActive());
  frames(600);
  // A departure that was cut off never reports that it is gone, even long after the arrival has
  // ended.
  EXPECT_EQ(gone, 0);
  EXPECT_DOUBLE_EQ(body().x, 0);
  EXPECT_FALSE(car().hidden);
}

TEST_F(Hyperloop, ACrossingMovesInAStraightLineAndHidesTheCar) {
  hyperloop::moveByHyperloop(carId, 1, 2000, Json(100));
  EXPECT_DOUBLE_EQ(body().x, 1500);
  EXPECT_FALSE(car().hidden);
  frames(60);
  // Half of the 2000 ms has passed, so x is near the middle of 1500 and 100; the car covers about
  // 12 a frame, hence the tolerance of 15.
  EXPECT_NEAR(body().x, 800, 15);
  frames(62);
  EXPECT_DOUBLE_EQ(body().x, 100);
  EXPECT_TRUE(car().hidden);
  EXPECT_FALSE(d.hyperloopInMovement);
}

TEST_F(Hyperloop, ACarTheMapLacksStartsNothing) {
  const double x = body().x;
  hyperloop::callHyperloop(99, 1);
  // The car number exists, but only on map 1, so asking for it on map 2 must do nothing either.
  hyperloop::startHyperloop(carId, 2, Json(0));
  hyperloop::moveByHyperloop(99, 1, 100, Json(0));
  EXPECT_FALSE(d.hyperloopInMovement);
  EXPECT_FALSE(d.hyperLoopAccelerating || d.hyperLoopDeccelerating);
  frames(10);
  EXPECT_DOUBLE_EQ(body().x, x);
  EXPECT_FALSE(car().hidden);
}
