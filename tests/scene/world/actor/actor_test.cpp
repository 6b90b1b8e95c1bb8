// The actor class: what each kind is built with, where it stands, its
// glide with the camera, the jump arc, and the player's creation.
#include "scene/world/actor/actor.h"

#include <cmath>

#include "actor_fixture.h"
#include "module/textbox/textboxClass.h"

namespace {

using platform::Point;

class Actor : public ActorTest {
 protected:
  // Frames until the glide ends (at most `limit`).
  int glideFrames(const actor& a, int limit = 100) {
    // The flag stays set while the glide runs. A glide that does not end stops at the limit, so
    // the caller's count fails instead of the test hanging.
    int count = 0;
    while (a.enterFrameMove && count < limit) {
      frames(1);
      ++count;
    }
    return count;
  }
};

}  // namespace

TEST_F(Actor, AGlideTakesWholeFramesAndEndsOnItsTile) {
  // A tile is 16 pixels and a second has 60 frames, so 200 ms are 12 frames of 4/3 pixels. 70 ms
  // are 4.2 frames of about 3.81 pixels: four steps reach 15.2, and the fifth would pass the tile,
  // so it has to end on it.
  const struct {
    double ms;
    double perFrame;
    int frames;
  } cases[] = {{200, 4.0 / 3, 12}, {100, 8.0 / 3, 6}, {70, 16 / 4.2, 5}, {1000, 16.0 / 60, 60}};
  for (const auto& c : cases) {
    auto walker = make({.npcNum = "7", .actorType = "npc", .spriteId = 101, .x = 5, .y = 5});
    ASSERT_TRUE(walker);
    const Point target = walker->placeOf(6, 5);
    bool arrived = false;
    walker->glide(target.x, target.y, c.ms, [&arrived] { arrived = true; });
    EXPECT_NEAR(walker->pointsPerTick, c.perFrame, 1e-9) << c.ms;
    EXPECT_FALSE(walker->diagonalMovement);
    EXPECT_EQ(glideFrames(*walker), c.frames) << c.ms;
    EXPECT_TRUE(arrived);
    // Compared exactly, without a tolerance: the last frame must set the target itself, as a sum
    // of fractional steps could miss it slightly.
    EXPECT_EQ(walker->group()->x, target.x) << c.ms << " ms ends exactly on the tile";
    EXPECT_EQ(walker->group()->y, target.y);
  }
}

TEST_F(Actor, ADiagonalGlideSnapsBothAxes) {
  auto walker = make({.npcNum = "7", .actorType = "npc", .spriteId = 101, .x = 5, .y = 5});
  // One column right and one row up, so both axes move and both must land on the target.
  const Point target = walker->placeOf(6, 4);
  walker->glide(target.x, target.y, 70);
  EXPECT_TRUE(walker->diagonalMovement);
  EXPECT_EQ(glideFrames(*walker), 5);
  EXPECT_EQ(walker->group()->x, target.x);
  EXPECT_EQ(walker->group()->y, target.y);
  // The flag belongs to the running glide and has to be cleared at its end, or the next straight
  // one would start with it set.
  EXPECT_FALSE(walker->diagonalMovement);
}

TEST_F(Actor, TheFocusedActorCarriesTheCameraExactlyOppositeOnEveryFrame) {
  actor_module::createPlayer();
  actor* player = actor_registry::player();
  ASSERT_NE(player, nullptr);
  map_manager& m = manager();
  m.setCameraFocus(player);
  const platform::Group& plane = *m.innerGroup;
  const platform::Group& own = *player->group();
  const Point target = player->placeOf(player->x + 1, player->y);
  player->glide(target.x, target.y, 200);
  // The actor's place plus the plane's is where it appears on the screen. While the camera
  // follows, the two move by opposite amounts and the sum stays as it is here.
  const Point centre{own.x + plane.x, own.y + plane.y};
  int count = 0;
  while (player->enterFrameMove) {
    const double before = own.x;
    frames(1);
    ++count;
    // Without this check an actor that stood still would also satisfy the constant sum.
    EXPECT_GT(own.x, before);
    EXPECT_NEAR(own.x + plane.x, centre.x, 1e-9) << "frame " << count;
    EXPECT_EQ(own.y + plane.y, centre.y);
  }
  EXPECT_EQ(count, 12);
  EXPECT_EQ(own.x, target.x);
}

TEST_F(Actor, AJumpArcPeaksSixPixelsUpAndLands) {
  auto walker = make({.npcNum = "7", .actorType = "npc", .spriteId = 101, .x = 5, .y = 5});
  const Point target = walker->placeOf(5, 6);
  walker->glide(target.x, target.y, 200);
  // The jump is set up after the glide has begun and runs along with it, so both have to be over
  // together.
  walker->moveJump = 0;
  walker->jumpPointsPerTick = 2;  // a sixth of the twelve frames a tile takes
  double peak = 0;
  while (walker->enterFrameMove) {
    frames(1);
    // Upwards is negative, so the highest point is the smallest y.
    peak = std::min(peak, walker->jumpGroup->y);
  }
  EXPECT_EQ(peak, -6);
  EXPECT_EQ(walker->jumpGroup->y, 0);
  EXPECT_FALSE(walker->moveJump);
}

TEST_F(Actor, EachKindGetsItsBodyAndGroundSprites) {
  // Sprite 103 belongs to a flying evo here, which sets the last follower apart from the one
  // before it.
  d.evoCatalog["9"] = {{"evo_id", 9}, {"sprite_id", 103}, {"is_flying", true}};
  const struct {
    const char* name;
    ActorOptions options;
    // What each kind is expected to have: a layered avatar body, the grass sprites in front and
    // behind with their mask, the water sprite, and the grass of a wild evo.
    bool avatarBody, grassPair, water, wildGrass;
  } cases[] = {
      {"player", {.npcNum = "player", .actorType = "player"}, true, true, true, false},
      {"character", {.npcNum = "3", .actorType = "npc", .spriteId = 101}, false, true, false, false},
      {"object", {.npcNum = "4", .actorType = "object", .spriteId = 101}, false, false, false, false},
      {"heal station",
       {.npcNum = "5", .actorType = "object", .spriteId = 101, .isHealStation = true},
       false,
       false,
       false,
       false},
      {"drop",
       {.npcNum = "randomDrop_1_2_1", .actorType = "randomDrop", .spriteId = 102},
       false,
       true,
       false,
       false},
      {"wild evo", {.npcNum = "8", .actorType = "wildMon", .spriteId = 101}, false, false, false, true},
      {"follower",
       {.npcNum = "follower", .actorType = "follower", .spriteId = 102},
       false,
       true,
       false,
       false},
      {"flying follower",
       {.npcNum = "follower", .actorType = "follower", .spriteId = 103, .evoId = 9},
       false,
       true,
       false,
       false},
      {"other player",
       {.npcNum = "12", .actorType = "human", .customization = world.player()["customization"]},
       true,
       true,
       true,
       false},
  };
  for (const auto& c : cases) {
    // Cleared for each case so that the count below covers this actor's messages alone.
    console.clear();
    auto made = make(c.options);
    ASSERT_TRUE(made) << c.name;
    EXPECT_EQ(made->spritePartGroup.get() != nullptr, c.avatarBody) << c.name;
    EXPECT_EQ(made->body.get() != nullptr, true) << c.name;
    // The three parts are tested as one: an actor with just some of them counts as having no pair.
    EXPECT_EQ(made->grassSpriteBack && made->grassSpriteFront && made->cutMask, c.grassPair) << c.name;
    EXPECT_EQ(made->waterWalkSprite.get() != nullptr, c.water) << c.name;
    EXPECT_EQ(made->grassSpriteMon.get() != nullptr, c.wildGrass) << c.name;
    EXPECT_TRUE(made->overhead && made->overhead->textbox) << c.name << ": every actor has its speech box";
    // These two look for a wading sheet of their own and report once that it is missing; the
    // flying follower does not. The case names decide this, so renaming a case changes what is
    // expected.
    const bool ownWater = std::string(c.name) == "follower" || std::string(c.name) == "wild evo";
    EXPECT_EQ(console.count("No wading sheet"), ownWater ? 1u : 0u) << c.name;
  }
}

TEST_F(Actor, ItStandsInItsRowCentredByTheWidthOfItsBody) {
  const struct {
    long long sprite;
    double adjust;
  } cases[] = {{116, 8}, {124, 8}, {101, 0}, {148, 8}};
  for (const auto& c : cases) {
    auto made = make({.npcNum = "3", .actorType = "npc", .spriteId = c.sprite, .x = 4, .y = 6});
    EXPECT_EQ(made->adjustOffsetX, c.adjust) << c.sprite;
    // Column 4 begins at 64, so an adjustment of 8 puts the group at 56. Vertically, row 6 begins
    // at 96 and the group stands 24 above that, at 72.
    EXPECT_EQ(made->group()->x, 4 * 16 - c.adjust);
    EXPECT_EQ(made->group()->y, 6 * 16 - 24);
    // A box taller than a row sorts by the row of its top.
    EXPECT_EQ(made->group()->parent(), &row(1, 6 - made->minusYLayer.value_or(0))) << c.sprite;
    // The overlay groups go to fixed layers, whichever row the actor itself is sorted into.
    EXPECT_EQ(made->overLayGroup1->parent(), d.mapManager->layerList[13].get());
    EXPECT_EQ(made->overLayGroup2->parent(), d.mapManager->layerList[14].get());
  }
  // Layer 9 puts the actor among the rows of the second level, where the ones above were in the
  // first.
  auto high = make({.npcNum = "3", .actorType = "npc", .spriteId = 101, .x = 4, .y = 6, .layer = 9});
  EXPECT_EQ(high->group()->parent(), &row(2, 5));
}

TEST_F(Actor, AnAvatarGetsItsOffsetsUnlessItBringsItsOwn) {
  const Json look = world.player()["customization"];
  auto plain = make({.npcNum = "12", .actorType = "human", .customization = look, .x = 4, .y = 6});
  EXPECT_EQ(plain->adjustOffsetX, 8);
  // These are the defaults of an avatar for which no offsets were given. They shift the group from
  // 56 to 55.5 and from 72 to 74.
  EXPECT_EQ(plain->offsetX, -0.5);
  EXPECT_EQ(plain->offsetY, 2);
  EXPECT_EQ(plain->group()->x, 64 - 8 - 0.5);
  EXPECT_EQ(plain->group()->y, 96 - 24 + 2);
  // Offsets that are passed in replace the defaults and are not added to them.
  auto own = make({.npcNum = "13",
                   .actorType = "human",
                   .customization = look,
                   .x = 4,
                   .y = 6,
                   .offsetX = 1,
                   .offsetY = 5});
  EXPECT_EQ(own->offsetX, 1);
  EXPECT_EQ(own->offsetY, 5);
}

TEST_F(Actor, RunningAndJumpingFollowTheSequenceNames) {
  // Each call replaces the sequence list of sprite 101 in the catalog and then makes an actor from
  // it, so the calls do not add up.
  const auto with = [this](std::vector<std::string> names) {
    Json entry = d.spriteCatalog["101"];
    entry["animation_sequence"] = Json::array();
    for (const auto& name : names) entry["animation_sequence"].push_back({{"name", name}, {"frames", "1,2"}});
    d.spriteCatalog["101"] = entry;
    return make({.npcNum = "3", .actorType = "npc", .spriteId = 101});
  };
  EXPECT_TRUE(with({"jump-1"})->ableToJump);
  // Near matches do not count: a shortened word, a longer word that starts with it, or the short
  // form after a number.
  EXPECT_FALSE(with({"jum", "jumping1", "1_jum"})->ableToJump);
  auto runner = with({"2_run"});
  EXPECT_TRUE(runner->ableToRun);
  EXPECT_FALSE(runner->ableToJump);
  // The sequence of the whole sheet is appended behind the catalog's own, with its 16 frames.
  EXPECT_EQ(runner->animationSequence.back().name, "allFrames");
  EXPECT_EQ(runner->animationSequence.back().count, 16);
}

TEST_F(Actor, CatalogSequencesAndBoxesArriveAsListsOrNumberedTables) {
  Json& entry = d.spriteCatalog["101"];
  // An entry without frames is dropped. Text keeps its order, 3 then 1. A numbered table is read
  // by the value of its keys, giving 5, 2, 4; sorted as text, key 10 would come before 2 and give
  // 5, 4, 2.
  entry["animation_sequence"] = {{{"name", "noFrames"}},
                                 {{"name", "text"}, {"frames", "3,1"}},
                                 {{"name", "numbered"}, {"frames", {{"10", 4}, {"2", 2}, {"1", 5}}}}};
  // In a table the key is the frame number, so the box under 3 is found by an initial frame of 3.
  entry["box_coordinates"] = {{"3", {{"c", {{"x1", 1}, {"x2", 2}, {"y1", 1}, {"y2", 1}}}}}};
  auto made = make({.npcNum = "3", .actorType = "npc", .spriteId = 101, .initFrame = 3});
  ASSERT_TRUE(made);
  std::vector<std::pair<std::string, std::vector<int>>> read;
  for (const auto& sequence : made->animationSequence) read.emplace_back(sequence.name, sequence.frames);
  EXPECT_EQ(read, (std::vector<std::pair<std::string, std::vector<int>>>{
                      {"text", {3, 1}}, {"numbered", {5, 2, 4}}, {"allFrames", {}}}));
  EXPECT_EQ(made->collisionCoordinates, (FrameBox{1, 2, 1, 1}));
}

TEST_F(Actor, AnInitialFrameChoosesItsBoxesAndShowsThatFrame) {
  // The list counts from zero and frames count from one, so index 2 holds the boxes of frame 3.
  d.spriteCatalog["101"]["box_coordinates"][2]["c"] = {{"x1", 2}, {"x2", 2}, {"y1", 1}, {"y2", 2}};
  auto made = make({.npcNum = "3", .actorType = "npc", .spriteId = 101, .initFrame = 3});
  EXPECT_EQ(made->collisionCoordinates, (FrameBox{2, 2, 1, 2}));
  // Both ends of a box belong to it: from 2 to 2 is one tile wide, from 1 to 2 is two tiles high.
  EXPECT_EQ(made->collisionWidth, 1);
  EXPECT_EQ(made->collisionHeight, 2);
  EXPECT_EQ(made->body->sequence(), "allFrames");
  EXPECT_EQ(made->body->sheetFrame(), 3);
  // The text "undefined" counts as no sequence given, so the actor gets the standing sequence 5 at
  // the frame of its direction.
  auto turned =
      make({.npcNum = "4", .actorType = "npc", .spriteId = 101, .direction = 3, .initSequence = "undefined"});
  EXPECT_EQ(turned->body->sequence(), "5");
  EXPECT_EQ(turned->body->frame(), 3);
}

TEST_F(Actor, WithoutBoxesOrASheetItSaysSo) {
  // Missing boxes are reported but do not prevent the actor: it is made with no collision area and
  // a width of 0.
  d.spriteCatalog["101"]["box_coordinates"] = Json::array();
  auto boxless = make({.npcNum = "3", .actorType = "npc", .spriteId = 101});
  ASSERT_TRUE(boxless);
  EXPECT_TRUE(console.contains("MISSING COLLISION COORDINATES! npcNum: 3 spriteId: 101 frame: 1"));
  EXPECT_FALSE(boxless->collisionCoordinates.present());
  EXPECT_EQ(boxless->collisionWidth, 0);
  // A missing sheet does prevent it: make gives back nothing and the console names the actor.
  EXPECT_FALSE(make({.npcNum = "4", .actorType = "npc", .spriteId = 999}));
  EXPECT_TRUE(console.contains("No actor 4"));
  // The map manager is dropped last, since without it no actor can be made at all.
  d.mapManager.reset();
  EXPECT_FALSE(make({.npcNum = "5", .actorType = "npc", .spriteId = 101}));
}

TEST_F(Actor, TheFirstPlayerStartsFromItsRecordAndALaterOneKeepsWhatItHad) {
  // The transition tile matches the position passed below, yet the first player has to ignore both
  // and start at (10, 8) from its record.
  d.nextTransPos = {3, 4};
  actor_module::createPlayer({.locX = 3, .locY = 4});
  actor* first = actor_registry::player();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->x, 10);
  EXPECT_EQ(first->y, 8);
  EXPECT_EQ(first->swipeCharge, 0);
  EXPECT_TRUE(first->stop);
  EXPECT_EQ(first->direction, 2);
  EXPECT_EQ(first->body->sequence(), "5-2") << "turned: the idle look of its facing";
  EXPECT_EQ(first->userId, 7);
  EXPECT_EQ(first->onlineName, json::getString(d.playerData["misc"], "user_name"));
  // Both values are changed by hand to differ from the record, so that the next player shows which
  // of the two it started from.
  first->x = 12;
  first->swipeCharge = 300;
  // The next call replaces the player and leaves the raw pointer dangling, so a handle is kept to
  // ask about the old one.
  const platform::Handle<actor> old = first;

  actor_module::createPlayer();
  actor* second = actor_registry::player();
  EXPECT_FALSE(old) << "the old player is gone";
  EXPECT_EQ(second->x, 12);
  EXPECT_EQ(second->swipeCharge, 300);
  // The transition tile set at the top is still pending and matches this position, so this time it
  // wins over the carried x of 12. Layer 9 gives level 2 and is also written to the player's data.
  actor_module::createPlayer({.layer = 9, .locX = 3, .locY = 4});
  EXPECT_EQ(actor_registry::player()->x, 3) << "a pending transition tile";
  EXPECT_EQ(actor_registry::player()->y, 4);
  EXPECT_EQ(actor_registry::player()->layerLevel, 2);
  EXPECT_EQ(d.playerData["localization"]["layer"], 9);
}
