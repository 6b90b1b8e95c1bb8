// An actor on its tiles as built, hidden and shown again, and what the
// player and the follower tell the server about it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>

#include "actor_fixture.h"
#include "module/net/client.h"
#include "scene/world/map/checker.h"
#include "support/link_server.h"
#include "support/pump.h"

namespace {

// Actors are built on the test world's map 1, and each change is checked in the registry, in the
// grid and on the actor itself. Only the test about reports opens a connection.
class Visibility : public ActorTest {
 protected:
  void SetUp() override {
    ActorTest::SetUp();
    // The map's tile codes replace what the base fixture left, and the store is emptied so that
    // they are the ones read.
    d.geo["1"] = support::mapGeo(world, "1");
    d.geoStore.clear();
  }
  void TearDown() override {
    // The client goes before the base fixture is taken down. This also runs after tests that never
    // connected.
    client::reset();
    ActorTest::TearDown();
  }
  void connect() {
    server = support::LinkServer::create({.name = "game"});
    ASSERT_NE(server, nullptr);
    // The port is taken from the server just created, not fixed.
    client::connect({{"host", "127.0.0.1"}, {"port", server->port()}}, {});
  }
  // Rounds until the server has `count` messages of the action.
  std::vector<Json> sent(std::string_view action, size_t count) {
    // Both ends have to be driven in each round: the client's runtime sends and the server's poll
    // receives. The list may hold more than `count` messages, as the wait ends at that number or
    // above.
    support::pumpUntil([&] { return server->received(action).size() >= count; },
                       [&] {
                         rt.step();
                         server->poll();
                       });
    return server->received(action);
  }
  // The actor's entries in map 1's registry on its level.
  size_t entriesOf(const actor& a) const {
    // Entries are counted, not tiles, so a tile under three boxes of the actor adds three. Only
    // the level of the actor's layer is searched.
    size_t count = 0;
    const MapSize size = *mapSize(1);
    for (int row = 1; row <= size.height; ++row)
      for (int column = 1; column <= size.width; ++column)
        if (const auto* list = d.tileList.entries({1, levelOfLayer(a.layer), row, column}))
          for (const auto& entry : *list) count += entry.reference.actor() == &a ? 1 : 0;
    return count;
  }
  static int gridAt(int x, int y) { return data().collisionStore.matrix(1, 1)->at(x, y); }

  // Stays null until connect() is called.
  std::unique_ptr<support::LinkServer> server;
};

}  // namespace

// An NPC registers every box of sprite 148, 3 + 3 + 9 = 15 entries. Another player and an online
// follower register only the 3 of the action box. An actor at alpha 0.2 or with the hidden
// condition gets none, and the player, without boxes, gets one for its own tile.
TEST_F(Visibility, ItsBoxesOrItsOwnTileGoIntoTheRegistryByKind) {
  struct Case {
    ActorOptions options;
    size_t entries;
  };
  // Sprite 148 is 48 x 48: collision and action boxes of 3 x 1 tiles, a size box of 3 x 3.
  const std::vector<Case> cases = {
      {{.npcNum = "3", .actorType = "npc", .spriteId = 148, .x = 6, .y = 6}, 3 + 3 + 9},
      {{.npcNum = "9", .actorType = "human", .spriteId = 148, .x = 6, .y = 6}, 3},
      {{.npcNum = "onlineFollower", .spriteId = 148, .x = 6, .y = 6}, 3},
      {{.npcNum = "4", .actorType = "npc", .spriteId = 148, .alpha = 0.2, .x = 6, .y = 6}, 0},
      {{.npcNum = "5", .actorType = "npc", .spriteId = 148, .x = 6, .y = 6, .callCondition = "hidden"}, 0},
      {{.npcNum = "player", .actorType = "player", .x = 6, .y = 6}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options.npcNum);
    auto made = make(c.options);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(entriesOf(*made), c.entries);
    made->remove();
    // The object outlives its removal here, so its address can still be searched for.
    EXPECT_EQ(entriesOf(*made), 0u);
  }
}

TEST_F(Visibility, HidingTakesTheActorOffItsTilesAndShowingPutsItBack) {
  auto npc = make({.npcNum = "3", .actorType = "npc", .spriteId = 101, .x = 6, .y = 6});
  ASSERT_TRUE(npc->currentPathTile);
  // Copied, because hiding clears the actor's own mark and the cell is still needed for the checks
  // after it.
  const PathMark mark = *npc->currentPathTile;
  EXPECT_EQ(mark.y, 5);  // the top row of its two-row collision box
  EXPECT_EQ(gridAt(mark.x, mark.y), 1);

  // Hiding has to undo all of it together: entries, mark, alpha, collision flag and call
  // condition. A cell left in the grid would block the way with nothing to be seen there.
  npc->hide();
  EXPECT_EQ(entriesOf(*npc), 0u);
  EXPECT_FALSE(npc->currentPathTile);
  EXPECT_EQ(gridAt(mark.x, mark.y), 0);
  EXPECT_EQ(npc->group()->alpha, 0);
  EXPECT_TRUE(npc->hidden);
  EXPECT_FALSE(npc->collision);
  EXPECT_EQ(npc->callCondition, "hidden");
  npc->manageCollisionMap("set");  // a hidden actor does not register
  EXPECT_EQ(entriesOf(*npc), 0u);

  // The tile has not changed, so the same grid cell must be marked again, and the entries return
  // in full: 2 + 2 + 4 = 8.
  npc->show();
  EXPECT_EQ(entriesOf(*npc), 2u + 2u + 4u);  // collision, action and size boxes of sprite 101
  EXPECT_EQ(gridAt(mark.x, mark.y), 1);
  EXPECT_EQ(npc->group()->alpha, 1);
  EXPECT_FALSE(npc->hidden);
  EXPECT_TRUE(npc->collision);
  EXPECT_EQ(npc->callCondition, "active");

  // Built without collision, this one must not gain it by being shown, unlike the NPC above, whose
  // flag returns to true.
  auto other =
      make({.npcNum = "9", .actorType = "human", .spriteId = 101, .x = 8, .y = 6, .collision = false});
  other->hide();
  other->show();
  EXPECT_FALSE(other->collision);  // other players never block
}

TEST_F(Visibility, OnlyThePlayerAndTheFollowerReportHidingAndShowing) {
  connect();
  auto player = make({.npcNum = "player", .actorType = "player", .userId = 7, .x = 6, .y = 6});
  auto follower =
      make({.npcNum = "follower", .actorType = "follower", .userId = 7, .spriteId = 101, .x = 7, .y = 6});
  auto npc = make({.npcNum = "3", .actorType = "npc", .spriteId = 101, .x = 9, .y = 6});
  // The NPC goes first. If it reported anything, its message would arrive ahead of the player's
  // and take the first place in the list.
  for (actor* a : {npc.get(), player.get(), follower.get()}) {
    a->hide();
    a->show();
  }
  const std::vector<Json> hidden = sent("uHide", 2);
  const std::vector<Json> shown = sent("uShow", 2);
  // The wait above ends at two messages, so further rounds are run to let a surplus one arrive
  // before the exact count is checked.
  for (int i = 0; i < 20; ++i) {
    rt.step();
    server->poll();
  }
  ASSERT_EQ(server->received("uHide").size(), 2u);
  ASSERT_EQ(server->received("uShow").size(), 2u);
  // Order matters: the player was hidden and shown before the follower, and the messages must
  // arrive that way.
  for (const auto* list : {&hidden, &shown}) {
    EXPECT_EQ((*list)[0]["npcNum"], "player");
    EXPECT_EQ((*list)[1]["npcNum"], "follower");
    for (const Json& message : *list) {
      EXPECT_EQ(message["space"], "user");
      EXPECT_EQ(message["userId"], 7);
    }
  }
}

TEST_F(Visibility, TheRailsBesideTheStairsDrawOverTheActorUntilItHidesOrGoes) {
  // The rails must go in both ways an actor can leave the picture, by hiding and by removal, so
  // each round builds a fresh actor.
  for (const bool hiding : {true, false}) {
    auto npc = make({.npcNum = "3", .actorType = "npc", .spriteId = 116, .x = 25, .y = 6});
    // The actor stands at column 25, and the two overlays repeat the tiles on either side, 24 and
    // 26.
    ASSERT_EQ(npc->overlayTiles.size(), 2u);
    EXPECT_EQ(npc->overlayTiles[0].column, 24);
    EXPECT_EQ(npc->overlayTiles[1].column, 26);
    EXPECT_EQ(npc->overlayTiles[1].image->frame, 4);  // the right rail of the lower stairs row
    EXPECT_EQ(npc->overlayTiles[0].image->parent(), &row(1, 6));
    // The handle does not keep the image alive, so it turns empty once the image is destroyed. It
    // is taken before the change, because the list it comes from is emptied.
    const platform::Handle<platform::SheetFrame> image = npc->overlayTiles[0].image;
    if (hiding) {
      npc->hide();
      EXPECT_TRUE(npc->overlayTiles.empty());
    } else {
      npc->remove();
    }
    EXPECT_FALSE(image);
  }
}

TEST_F(Visibility, GrassCutsTheBodyAndClothesAndAWildEvoSwapsItsBodyForItsGrassSprite) {
  const platform::Mask cut{.path = "assets/images/world/cut_mask.png"};
  const auto parts = documents.path() / "world/customization";
  ASSERT_TRUE(platform::files::createFolder(parts));
  // The clothes sheet has to be on disk before the player is built, so that there are clothes to
  // mask. A plain coloured picture is enough, as only the mask is checked.
  ASSERT_TRUE(platform::files::writeText(parts / "clothes_302_normal_ver_1.png",
                                         support::solidPng(192, 624, {20, 20, 200, 255})));
  auto player = make({.npcNum = "player", .actorType = "player", .x = 6, .y = 6});
  ASSERT_TRUE(player->clothes);
  // The body and the clothes are separate images, so each needs the mask; otherwise the clothes
  // would still show where the body is cut.
  player->grassMask(cut);
  ASSERT_TRUE(player->body->mask);
  EXPECT_EQ(player->body->mask->path, cut.path);
  EXPECT_TRUE(player->clothes->mask);
  EXPECT_TRUE(player->grassSpriteBack->isVisible);
  EXPECT_TRUE(player->grassSpriteFront->isVisible);
  // An empty mask is the way out of the grass and has to undo both masks and both grass sprites.
  player->grassMask(std::nullopt);
  EXPECT_FALSE(player->body->mask);
  EXPECT_FALSE(player->clothes->mask);
  EXPECT_FALSE(player->grassSpriteBack->isVisible);
  EXPECT_FALSE(player->grassSpriteFront->isVisible);

  auto wild = make({.npcNum = "4", .actorType = "wildMon", .spriteId = 101, .x = 8, .y = 6});
  // The same call takes another path for a wild evo: no mask is set, the body turns transparent
  // and its own grass sprite appears instead.
  wild->grassMask(cut);
  EXPECT_FALSE(wild->body->mask);
  EXPECT_EQ(wild->body->alpha, 0);
  EXPECT_TRUE(wild->grassSpriteMon->isVisible);
  wild->grassMask(std::nullopt);
  EXPECT_EQ(wild->body->alpha, 1);
  EXPECT_FALSE(wild->grassSpriteMon->isVisible);
}

TEST_F(Visibility, TheWadingSpriteShowsUnlessSurfing) {
  auto player = make({.npcNum = "player", .actorType = "player", .x = 6, .y = 6});
  ASSERT_TRUE(player->waterWalkSprite);
  player->waterMask();
  EXPECT_TRUE(player->waterWalkSprite->isVisible);
  player->waterMask("remove");
  EXPECT_FALSE(player->waterWalkSprite->isVisible);
  // The sprite was hidden by the remove just before, so the call while surfing must leave it that
  // way.
  player->surfMiniGame = true;
  player->waterMask();
  EXPECT_FALSE(player->waterWalkSprite->isVisible);
}

namespace {

bool listed(const std::vector<TileCell>& cells, const TileCell& cell) {
  return std::ranges::find(cells, cell) != cells.end();
}

}  // namespace

// Seeded runs of actors moved, stepped as wild evos, hidden, shown, turned
// and removed in any order.
TEST_F(Visibility, AnyOrderOfChangesLeavesOnlyShownActorsEntriesAndMarksTheMapOrAnActorHolds) {
  const MapSize size = *mapSize(1);
  for (const unsigned seed : {3U, 11U, 42U}) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    const auto roll = [&random](int from, int to) {
      return std::uniform_int_distribution<int>(from, to)(random);
    };
    // Removed actors stay in the list, because the checks at the end still ask each one whether it
    // was removed.
    std::vector<std::unique_ptr<actor>> actors;
    for (int n = 0; n < 8; ++n) {
      const long long sprite = std::array<long long, 3>{101, 116, 148}[static_cast<size_t>(roll(0, 2))];
      // Numbers 0, 3 and 6 become wild evos, the other five NPCs.
      actors.push_back(make({.npcNum = std::to_string(n),
                             .actorType = n % 3 == 0 ? "wildMon" : "npc",
                             .spriteId = sprite,
                             .x = roll(1, size.width),
                             .y = roll(1, size.height)}));
    }
    for (int step = 0; step < 300; ++step) {
      actor* a = actors[static_cast<size_t>(roll(0, 7))].get();
      if (a->removed()) continue;
      // 0 is a move, 1 a wild evo's step, 2 hides, 3 shows, 4 turns in place and 5 removes.
      const int op = roll(0, 5);
      const bool moving = op <= 1;
      // The old tiles are released before the position changes. A step uses "free", which keeps
      // the last cells for one more step, while a move and a turn give them up at once.
      if (moving || op == 4) a->manageCollisionMap(op == 1 ? "free" : "remove");
      if (moving) {
        a->x = roll(1, size.width);
        a->y = roll(1, size.height);
      }
      // Reached by hidden actors too, for which the set must do nothing.
      if (moving || op == 4) a->manageCollisionMap("set");
      if (op == 2) a->hide();
      if (op == 3) a->show();
      if (op == 5) a->remove();
    }
    for (int row = 1; row <= size.height; ++row)
      for (int column = 1; column <= size.width; ++column) {
        const TileCell cell{1, 1, row, column};
        if (const auto* list = d.tileList.entries(cell))
          for (const auto& entry : *list) {
            // This map has transitions of its own in the registry. They belong to no actor and are
            // passed over before the entry is read as one.
            if (entry.type == TileEntryType::transition) continue;
            const auto* owner = static_cast<const actor*>(entry.reference.actor());
            ASSERT_NE(owner, nullptr) << column << "," << row;
            EXPECT_FALSE(owner->hidden || owner->removed());
            // After a step the entries of the previous tile are still there, and they are listed
            // among the last tiles.
            EXPECT_TRUE(listed(owner->currentTile, cell) || listed(owner->lastTiles, cell))
                << column << "," << row;
          }
        // A cell that is blocked in the raw matrix as well needs no actor to explain it.
        if (gridAt(column, row) == 0 || d.collisionStore.raw(1, 1)->at(column, row) == 1) continue;
        const bool held = std::ranges::any_of(actors, [&](const auto& a) {
          return !a->removed() && a->currentPathTile && a->currentPathTile->x == column &&
                 a->currentPathTile->y == row;
        });
        const int code = checker::getDirectional(column, row, 1, 1).code;
        EXPECT_TRUE(held || code == 0 || code == 1 || code == 5) << column << "," << row;
      }
    // The map and the registry are not rebuilt between seeds, so the actors of this run have to be
    // gone before the next one begins.
    actors.clear();
  }
}

TEST_F(Visibility, TenStepsOfAWildEvoLeaveOneMark) {
  auto wild = make({.npcNum = "4", .actorType = "wildMon", .spriteId = 116, .x = 3, .y = 8});
  // Ten steps lead from column 3 to column 13. The count below runs from 2 to 14, one column past
  // either end, so a mark left on the way or beside it shows up.
  for (int step = 1; step <= 10; ++step) {
    wild->manageCollisionMap("free");
    wild->x = 3 + step;
    wild->manageCollisionMap("set");
  }
  int marks = 0;
  for (int x = 2; x <= 14; ++x) marks += gridAt(x, 8);
  EXPECT_EQ(marks, 1);
  EXPECT_EQ(gridAt(13, 8), 1);
}

// The setting outranks the request: with tags off, even "show" leaves the tag hidden. With tags
// on, only "hide" takes it away. The icon follows the setting alone, so it appears just when the
// tag cannot.
TEST_F(Visibility, TheOnlineOffSettingKeepsOtherPlayersTagsHiddenAndShowsTheirAttackableIcon) {
  auto other = make({.npcNum = "9",
                     .actorType = "human",
                     .userId = 9,
                     .customization = world.player()["customization"],
                     .onlineName = "Bo",
                     .attackable = true,
                     .x = 8,
                     .y = 6});
  ASSERT_TRUE(other->overhead && other->overhead->onlineNameGroup && other->overhead->attackableIcon);
  const platform::Group& tag = *other->overhead->onlineNameGroup;
  platform::Image& icon = *other->overhead->attackableIcon;
  struct Case {
    bool off;
    std::string mode;
    bool shown;
  };
  for (const Case& c : std::vector<Case>{{false, "", true},
                                         {false, "hide", false},
                                         {false, "show", true},
                                         {true, "show", false},
                                         {true, "", false}}) {
    SCOPED_TRACE(c.mode + (c.off ? " off" : " on"));
    // The setting is written as a number here and as a boolean further down, and both forms have
    // to work.
    d.playerData["misc"] = {{"online_off", c.off ? 1 : 0}};
    // Set back for every case, so that a visible icon is the work of the call under test.
    icon.isVisible = false;
    other->manageOnlineName(c.mode);
    EXPECT_EQ(tag.isVisible, c.shown);
    EXPECT_EQ(icon.isVisible, c.off);  // shown for an attackable player only while tags are off
  }
  for (const bool off : {false, true}) {
    d.playerData["misc"] = {{"online_off", off}};
    other->hide();
    EXPECT_FALSE(tag.isVisible);
    // Showing the actor again must not bring the tag back against the setting.
    other->show();
    EXPECT_EQ(tag.isVisible, !off);
  }
}

// Each talk sets the page turning anew: 100 when the text has a hide time, 190 when a tap stops
// it, and none when neither is given or when answers are offered.
TEST_F(Visibility, TalkTurnsThePagesAsTheSpeakerAsksAndRisesOverAShownNameTag) {
  auto npc = make({.npcNum = "3", .actorType = "npc", .spriteId = 101, .x = 6, .y = 6});
  auto player = make({.npcNum = "player", .actorType = "player", .x = 8, .y = 6});
  auto other = make({.npcNum = "9",
                     .actorType = "human",
                     .userId = 9,
                     .customization = world.player()["customization"],
                     .onlineName = "Bo",
                     .x = 10,
                     .y = 6});
  const auto turnsAfter = [](const actor& a) { return a.overhead->textbox->theText->autoAdvance; };
  npc->talk({.text = "The ferry leaves at noon.", .hideTime = 3000});
  EXPECT_EQ(turnsAfter(*npc), 100);
  // The same NPC had 100 from its last text, so this also shows that the value does not carry
  // over.
  npc->talk({.text = "Welcome."});
  EXPECT_EQ(turnsAfter(*npc), std::nullopt);
  player->talk({.text = "hello", .tapStop = true, .literal = true});
  EXPECT_EQ(turnsAfter(*player), 190);
  other->talk({.text = "Duel?", .tapStop = true, .answers = {"Yes", "No"}, .duelRequest = {{"duel_id", 4}}});
  EXPECT_EQ(turnsAfter(*other), std::nullopt);  // waits for the answer

  // The text looks like markup. As literal text it must come out as it was typed, not as a
  // coloured word.
  const std::string typed = "<span color=\"1,0,0\">red</span>";
  other->talk({.text = typed, .tapStop = true, .literal = true});
  const textboxClass& bubble = *other->overhead->textbox;
  EXPECT_TRUE(bubble.theText->literal);
  EXPECT_EQ(bubble.text(), typed);
  // The bubble sits 12 higher while the name tag shows, so that it does not cover the name. Once
  // the tag is hidden, the next talk puts it back at its base height.
  EXPECT_EQ(bubble.group->y, *bubble.baseY - 12);
  other->manageOnlineName("hide");
  other->talk({.text = "again", .tapStop = true, .literal = true});
  EXPECT_EQ(bubble.group->y, *bubble.baseY);
}
