// The camera: the followed actor, glides timed by their distance, jumps to a
// tile, and where a full load puts the view.
#include <cmath>

#include "map_fixture.h"
#include "platform/clock.h"

namespace {

using platform::Point;

class Camera : public MapManager {
 protected:
  void SetUp() override {
    MapManager::SetUp();
    d.actors.player = std::move(ownPlayer);
    manager().loadMap(1);
  }
  Point view() const { return {d.mapManager->innerGroup->x, d.mapManager->innerGroup->y}; }

  std::unique_ptr<StandingActor> ownPlayer = std::make_unique<StandingActor>(&stage, 200, 100);
  StandingActor& player = *ownPlayer;  // held by the registry from SetUp on
  platform::console::Capture console;
  int calls = 0;
  std::function<void()> counted = [this] { ++calls; };
};

}  // namespace

TEST_F(Camera, TheFocusIsCentredOnceAndAHandMoveOfTheViewStays) {
  map_manager& m = manager();
  EXPECT_EQ(m.cameraFocus.get(), &player);  // the load focused the player
  EXPECT_EQ(view(), (Point{-80, -20}));
  m.innerGroup->x = 7;
  m.setCameraFocus(&player);
  EXPECT_EQ(view(), (Point{7, -20}));
  m.setCameraFocus(nullptr);
  EXPECT_EQ(m.cameraFocus.get(), nullptr);
  EXPECT_EQ(view(), (Point{7, -20}));
}

TEST_F(Camera, ThePlayerFollowedAlreadyOnlyCallsBackElseTheViewGlidesThereAndEndsFree) {
  map_manager& m = manager();
  m.innerGroup->x = 0;
  m.moveCameraTo("player", std::nullopt, 0, 0, true, counted);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(m.cameraFocus.get(), &player);
  EXPECT_EQ(view(), (Point{0, -20}));

  m.moveCameraTo("player", std::nullopt, 0, 0, false, counted);
  EXPECT_EQ(m.cameraFocus.get(), nullptr);
  frames(60);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(view(), (Point{-80, -20}));
  EXPECT_EQ(m.cameraFocus.get(), nullptr);
}

TEST_F(Camera, ATileOfThePlayersMapIsCentredAtOnceWithTimeZero) {
  d.mapPos[1].x = 2;  // the player's map lies two columns into the plane
  manager().moveCameraTo("", 0, 3, 4, true, counted);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(view(), (Point{120 - 72, 80 - 56}));
  EXPECT_EQ(manager().cameraFocus.get(), nullptr);
  // An offset that is no number counts as none.
  manager().moveCameraTo("", std::nullopt, std::nan(""), 4, false, counted);
  frames(60);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(view(), (Point{120 - 24, 80 - 56}));
}

TEST_F(Camera, TheAutoGlideLastsItsDistanceOverThreeWithTheOffsetsInTiles) {
  map_manager& m = manager();
  m.setCameraFocus(nullptr);
  m.innerGroup->x = m.innerGroup->y = 0;
  // Target (152, 72): the glide of sqrt(42^2 + 13^2) / 3 = 14.65 ms ends within the first frame.
  m.moveCameraTo("", std::nullopt, 10, 5, false, counted);
  EXPECT_EQ(view(), (Point{0, 0}));
  frames(1);
  EXPECT_EQ(view(), (Point{-32, 8}));
  EXPECT_EQ(calls, 1);

  // A longer one, to the player and two tiles right of it: from (-32, 8) the
  // sums are |200 - 88| + 2 and |100 - 88|, and after one frame the view has
  // gone that frame's share of the way to (-112, -20).
  m.moveCameraTo("player", std::nullopt, 2, 0, true, counted);
  const double duration = std::hypot(114, 12) / 3;
  frames(1);
  const double share = platform::Clock::frameMs / duration;
  EXPECT_NEAR(view().x, -32 + (-112 + 32) * share, 1e-9);
  EXPECT_NEAR(view().y, 8 + (-20 - 8) * share, 1e-9);
  frames(10);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(m.cameraFocus.get(), &player);  // followed from where it stands now
  EXPECT_EQ(view(), (Point{-80, -20}));
}

TEST_F(Camera, ACharacterFoundOnThePlayersMapIsTheTargetAndAMissingOneLeavesTheView) {
  auto ownGuard = std::make_unique<StandingActor>(&stage, 40, 60);
  StandingActor& guard = *ownGuard;
  d.actors.characters[1][7] = std::move(ownGuard);
  map_manager& m = manager();
  m.moveCameraTo("7", 0, 0, 1, false, counted);
  EXPECT_EQ(view(), (Point{80, 4}));
  EXPECT_EQ(m.cameraFocus.get(), nullptr);
  m.moveCameraTo("7", 0, 0, 1, true, counted);
  EXPECT_EQ(m.cameraFocus.get(), &guard);
  EXPECT_EQ(view(), (Point{80, 20}));  // the focus centres on the character itself

  for (const char* missing : {"8", "follower", "someone"}) {
    m.moveCameraTo(missing, std::nullopt, 0, 0, true, counted);
    EXPECT_EQ(m.cameraFocus.get(), nullptr) << missing;
    EXPECT_EQ(view(), (Point{80, 20})) << missing;
  }
  EXPECT_EQ(calls, 5);
  EXPECT_TRUE(console.contains("moveCameraTo: no actor \"follower\" on the player's map; the view stays"));
}

TEST_F(Camera, AFullLoadJumpsToItsCameraOptionsOnlyWithAllThree) {
  map_manager& m = manager();
  m.loadMap(1, {.camOnNpc = "", .camOnX = 3, .camOnY = 4});
  EXPECT_EQ(view(), (Point{120 - 40, 80 - 56}));
  EXPECT_EQ(m.cameraFocus.get(), nullptr);
  m.loadMap(1, {.camOnNpc = "", .camOnY = 4});
  EXPECT_EQ(m.cameraFocus.get(), &player);
  EXPECT_EQ(view(), (Point{-80, -20}));
}
