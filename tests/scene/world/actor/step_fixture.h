#pragma once
// The fixture of the step check's and the moves' tests: map 1 on plain
// ground (code 3) that a test paints, the player's actor at (10, 8), the
// script and warp slots recorded, and a game server on loopback to connect.
#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "module/net/client.h"
#include "scene/world/actor/actor_fixture.h"
#include "scene/world/map/checker.h"
#include "support/link_server.h"

// The fields an answer sets, in the record's order: "collision=1 checkDir=1".
inline std::string summary(const checker::stepResultRecord& r) {
  std::ostringstream out;
  const auto flag = [&](bool set, const char* name) {
    if (set) out << name << ' ';
  };
  if (r.collision) out << "collision=" << *r.collision << ' ';
  if (r.checkDir) out << "checkDir=" << *r.checkDir << ' ';
  if (r.sit) out << "sit=" << *r.sit << ' ';
  flag(r.slider, "slider");
  if (r.surfSpeed) out << "surfSpeed=" << r.surfSpeedDirection << ' ';
  if (r.waterVortex) out << "waterVortex=" << r.surfVortexStart << r.surfVortexDirection << ' ';
  flag(r.jumpstoneDown, "jumpstoneDown");
  flag(r.jumpstoneLeft, "jumpstoneLeft");
  flag(r.jumpstoneRight, "jumpstoneRight");
  flag(r.jumpstoneUp, "jumpstoneUp");
  flag(r.wallJumpDownOnObject, "wallJumpDownOnObject");
  flag(r.wallJumpLeftOnObject, "wallJumpLeftOnObject");
  flag(r.wallJumpRightOnObject, "wallJumpRightOnObject");
  flag(r.wallJumpUpOnObject, "wallJumpUpOnObject");
  flag(r.wallJumpUp, "wallJumpUp");
  flag(r.wallJumpDown, "wallJumpDown");
  flag(r.wallJumpUpFromObject, "wallJumpUpFromObject");
  flag(r.wallJumpDownFromObject, "wallJumpDownFromObject");
  flag(r.wallJumpLeftFromObject, "wallJumpLeftFromObject");
  flag(r.wallJumpRightFromObject, "wallJumpRightFromObject");
  flag(r.jumpFromObjectToObject, "jumpFromObjectToObject");
  flag(r.waterEnter, "waterEnter");
  flag(r.waterJumpFromObject, "waterJumpFromObject");
  flag(r.waterJumpOnObject, "waterJumpOnObject");
  if (r.place) out << "place=" << r.place->npcNum << ' ';
  if (r.hole) out << "hole=" << r.hole->npcNum << ' ';
  flag(r.followerSwitchPlaces, "followerSwitchPlaces");
  flag(r.hideHeadText, "hideHeadText");
  flag(r.restoreDownBlockOnCollision, "restoreDownBlockOnCollision");
  if (r.directional) out << "directional=" << *r.directional << ' ';
  std::string text = out.str();
  if (!text.empty()) text.pop_back();
  return text;
}

// The player stands at (10, 8) of map 1, whose ground is plain (code 3).
class StepCheck : public ActorTest {
 protected:
  void SetUp() override {
    ActorTest::SetUp();
    Json layers = Json::object();
    layers["1"] = std::vector<int>(cells, 3);
    for (int layer = 2; layer <= 10; ++layer) layers[std::to_string(layer)] = std::vector<int>(cells, 0);
    d.geo = {{"1", layers}};
    d.liveVersion = false;
    d.geoStore.clear();
    actor_module::createPlayer();
    ASSERT_NE(actor_registry::player(), nullptr);
    player().stop = false;
    checker::checkerSlots().startAction = [this](const TileReference& occupant) {
      started.push_back(occupant.actor() != nullptr ? dynamic_cast<actor*>(occupant.actor())->npcNum
                                                    : "trigger");
    };
    checker::checkerSlots().insideMapChange = [this] { ++warps; };
  }
  void TearDown() override {
    checker::checkerSlots() = {};
    client::reset();
    ActorTest::TearDown();
  }

  actor& player() const { return *actor_registry::player(); }
  // Level 1's layers at a tile of map 1.
  void paint(int x, int y, const std::vector<int>& codes) {
    for (int layer = 1; layer <= 4; ++layer) {
      const size_t i = static_cast<size_t>(layer) - 1;
      d.geo["1"][std::to_string(layer)][static_cast<size_t>((y - 1) * 30 + x - 1)] =
          i < codes.size() ? codes[i] : 0;
    }
    d.geoStore.clear();
  }
  // An actor of the 16-pixel sprite, in the registry only where a test enters it.
  actor& object(std::string npcNum, int x, int y, ActorOptions options = {}) {
    options.npcNum = std::move(npcNum);
    options.actorType = options.actorType.empty() ? "npc" : options.actorType;
    options.spriteId = 116;
    options.x = x;
    options.y = y;
    options.mapId = 1;
    objects.push_back(make(std::move(options)));
    objects.back()->manageCollisionMap("remove");  // a test enters what it needs
    return *objects.back();
  }
  // A collision box `collisionY2` rows high and a place box `placeY2` rows high (0: none).
  static void boxes(actor& object, int collisionY2, int placeY2) {
    object.collisionCoordinates = {.x1 = 1, .x2 = 1, .y1 = 1, .y2 = collisionY2};
    object.placeCoordinates = placeY2 > 0 ? FrameBox{.x1 = 1, .x2 = 1, .y1 = 1, .y2 = placeY2} : FrameBox{};
  }
  void enter(TileReference who, TileEntryType type, int x, int y) {
    d.tileList.append({.map = 1, .level = 1, .row = y, .column = x}, {.type = type, .reference = who});
  }
  checker::stepResultRecord step(int x, int y, int direction, checker::Mode mode = checker::Mode::plain,
                                 bool noTrigger = false) {
    return checker::checkTile(x, y, player(), std::nullopt, mode, direction, noTrigger);
  }
  std::string stepText(int x, int y, int direction, checker::Mode mode = checker::Mode::plain,
                       bool noTrigger = false) {
    return summary(step(x, y, direction, mode, noTrigger));
  }
  void connect() {
    server = support::LinkServer::create({.name = "game"});
    ASSERT_NE(server, nullptr);
    client::connect({{"host", "127.0.0.1"}, {"port", server->port()}}, {});
  }
  // Whole frames until at least `ms` have passed.
  void wait(double ms) { frames(static_cast<int>(std::ceil(ms * 60 / 1000 - 1e-9))); }
  // Frames until nothing more arrives at the server.
  size_t received(std::string_view action) {
    for (int i = 0; i < 20; ++i) {
      rt.step();
      server->poll();
    }
    return server->received(action).size();
  }

  static constexpr int cells = 30 * 20;
  std::vector<std::unique_ptr<actor>> objects;
  std::vector<std::string> started;
  int warps = 0;
  std::unique_ptr<support::LinkServer> server;
};
