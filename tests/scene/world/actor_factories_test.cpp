/*
 * Checks how server records become actors: other players, their followers and placed furniture.
 * Players and followers share one entry per user id in d.actors.multiplayer, and furniture is kept
 * by owner and then by furniture id, so the tests look results up there after calling a factory.
 * Making an entry again replaces what it held, and a follower can be added only to an owner that
 * already has an entry. Furniture also links pieces lying on one another, a link that must survive
 * moves and end with removal.
 */
#include "scene/world/actor_factories.h"

#include <gtest/gtest.h>

#include "scene/world/actor/actor_fixture.h"

namespace {

class Factories : public ActorTest {
 protected:
  // Item 500 gives the furniture tests a catalogue entry whose sprite is 124. The slot writes down
  // requested fades as "npcNum:mode", for example "3:hide".
  void SetUp() override {
    ActorTest::SetUp();
    d.itemCatalog["500"] = {{"item_id", 500}, {"custom_data", {{"sprite_id", 124}}}};
    actorSlots().inOwnEvent = [this](actor& faded, std::string_view mode) {
      fades.push_back(faded.npcNum + ":" + std::string(mode));
    };
  }
  // A complete record of another player. The id is passed as Json so that tests can send it as a
  // number or as text, and the look is borrowed from the player's own customization.
  Json user(Json id, int layer = 5) const {
    return {{"userId", id},
            {"x", 4},
            {"y", 5},
            {"mapId", 1},
            {"layer", layer},
            {"direction", 3},
            {"onlineName", "Ann"},
            {"customization", d.playerData["customization"]}};
  }
  // Has no userId: nested in a user record it takes the owner's, and a test that calls the
  // follower factory directly must add one.
  static Json follower(int layer = 5) {
    return {{"x", 5}, {"y", 5}, {"mapId", 1}, {"layer", layer}, {"direction", 2}, {"spriteId", 116}};
  }
  // Null covers both a missing entry and an entry without a living avatar, so tests that expect an
  // actor assert on it before reading fields.
  actor* avatarOf(const std::string& key) {
    const auto found = d.actors.multiplayer.find(key);
    return found != d.actors.multiplayer.end() ? actor_registry::of(found->second.player) : nullptr;
  }
  actor* followerOf(const std::string& key) {
    const auto found = d.actors.multiplayer.find(key);
    return found != d.actors.multiplayer.end() ? actor_registry::of(found->second.follower) : nullptr;
  }

  std::vector<std::string> fades;
};

}  // namespace

TEST_F(Factories, UserIdsAsNumberOrTextGiveOneKey) {
  // A whole number gives the same key whether it arrives as 42, 42.0 or "42". A fraction, an empty
  // text, null and an array give no key.
  const std::pair<Json, std::optional<std::string>> cases[] = {
      {Json(42), "42"}, {Json("42"), "42"},  {Json(42.0), "42"}, {Json("ann"), "ann"},
      {Json(""), {}},   {Json(nullptr), {}}, {Json(4.5), {}},    {Json::array(), {}},
  };
  for (const auto& [id, key] : cases) EXPECT_EQ(actor_factories::idKey(id), key) << id;
}

TEST_F(Factories, AnOtherPlayerIsAHumanThatBlocksNoneOnTheLevelOfItsLayer) {
  // Levels lie four layers apart here: 5 is level 1, 9 is level 2 and 13 is level 3.
  const std::pair<int, int> levels[] = {{5, 1}, {9, 2}, {13, 3}};
  for (const auto& [layer, level] : levels) {
    Json record = user(9, layer);
    record.erase("userId");
    record["user_id"] = 9;  // the other spelling is accepted
    actor_factories::callMultiplayerActor(record);
    actor* made = avatarOf("9");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->actorType, "human");
    EXPECT_EQ(made->npcNum, "9");
    EXPECT_FALSE(made->collision);
    EXPECT_EQ(made->layer, layer);
    EXPECT_EQ(made->layerLevel, level);
    EXPECT_EQ(made->direction, 3);
    EXPECT_TRUE(made->isAvatar());
  }
  // The three rounds used the same id, so each replaced the entry of the round before.
  EXPECT_EQ(d.actors.multiplayer.size(), 1u);
}

TEST_F(Factories, HiddenUntilItsFirstStepWhenAsked) {
  actor_factories::callMultiplayerActor(user("8"), true);
  ASSERT_NE(avatarOf("8"), nullptr);
  EXPECT_TRUE(avatarOf("8")->hidden);
  EXPECT_TRUE(avatarOf("8")->showOnFirstStep);
}

TEST_F(Factories, AFollowerNeedsAnXAndASpriteAndTakesTheOwnersId) {
  Json record = user(7);
  record["follower"] = follower();
  // Without x the avatar is still made, but no follower comes with it.
  record["follower"].erase("x");
  actor_factories::callMultiplayerActor(record);
  EXPECT_EQ(followerOf("7"), nullptr);

  record["follower"] = follower(13);
  actor_factories::callMultiplayerActor(record);
  actor* made = followerOf("7");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->npcNum, "onlineFollower");
  EXPECT_EQ(made->userId, Json(7));
  EXPECT_EQ(made->layerLevel, 3);
  EXPECT_FALSE(made->collision);

  // A follower without a sprite is refused before it touches the entry, so the one made above
  // stays the same object.
  Json noSprite = follower();
  noSprite.erase("spriteId");
  noSprite["userId"] = "7";
  actor_factories::callMultiplayerFollower(noSprite);
  EXPECT_EQ(followerOf("7"), made) << "nothing made, nothing replaced";
  noSprite = follower();
  // An owner without an entry does not get one through its follower; the count stays at 1.
  noSprite["userId"] = "unknown";
  actor_factories::callMultiplayerFollower(noSprite);
  EXPECT_EQ(d.actors.multiplayer.size(), 1u);
}

TEST_F(Factories, AnEntryMadeAgainLosesItsAvatarAndFollowerFirst) {
  Json record = user("7");
  record["follower"] = follower();
  actor_factories::callMultiplayerActor(record);
  // Handles instead of raw pointers: they read null once their actor is destroyed, which is what
  // the checks after the second call rely on.
  const platform::Handle<actor> oldAvatar = avatarOf("7");
  const platform::Handle<actor> oldFollower = followerOf("7");
  ASSERT_NE(oldFollower.get(), nullptr);
  record.erase("follower");
  // The new x tells the remade avatar from the old one.
  record["x"] = 6;
  actor_factories::callMultiplayerActor(record);
  EXPECT_EQ(oldAvatar.get(), nullptr);
  EXPECT_EQ(oldFollower.get(), nullptr);
  EXPECT_EQ(followerOf("7"), nullptr);
  ASSERT_NE(avatarOf("7"), nullptr);
  EXPECT_EQ(avatarOf("7")->x, 6);
  // Both records used y 5, so with the entries gone the display row of map 1 must be empty. A
  // child left there would be a sprite without an actor.
  d.actors.multiplayer.clear();
  EXPECT_EQ(row(1, 5).numChildren(), 0u) << "no ghost left in the row";
}

TEST_F(Factories, WhileThePlayerIsInItsOwnEventNewPlayersAndFollowersShowTranslucent) {
  // The factory asks the player's own event state, so a player has to exist first. The avatar's
  // fade is recorded before its follower's.
  actor_module::createPlayer();
  actor_registry::player()->isInOwnEvent = true;
  Json record = user(3);
  record["follower"] = follower();
  actor_factories::callMultiplayerActor(record);
  EXPECT_EQ(fades, (std::vector<std::string>{"3:hide", "onlineFollower:hide"}));
}

TEST_F(Factories, FurnitureStandsOnTheLevelOfItsLayerUnderItsOwnerAndId) {
  // The first two pieces give owner and item as number and as text and must land under the one key
  // "7". The third has no owner and is skipped with a message, without stopping the others.
  const Json pieces = Json::array({
      {{"user_id", 7}, {"fur_id", 3}, {"item_id", 500}, {"x", 8}, {"y", 9}, {"map_id", 1}, {"layer", 2}},
      {{"user_id", "7"}, {"fur_id", 4}, {"item_id", "500"}, {"x", 9}, {"y", 9}, {"map_id", 1}, {"layer", 7}},
      {{"fur_id", 5}, {"item_id", 500}},
  });
  actor_factories::callFurniture(pieces);
  ASSERT_EQ(d.actors.furniture.size(), 1u);
  const auto& owned = d.actors.furniture.at("7");
  ASSERT_EQ(owned.size(), 2u);
  const actor* first = actor_registry::of(owned.at(3));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->npcNum, "furniture_7_3");
  EXPECT_EQ(first->actorType, "furniture");
  // Layer 2 in the record means level 2, which is drawn on layer 9. The second piece's 7 names no
  // such level and ends on layer 5, that of level 1.
  EXPECT_EQ(first->layer, 9);
  EXPECT_EQ(first->layerLevel, 2);
  EXPECT_EQ(first->spriteId, 124);
  EXPECT_EQ(first->itemId, 500);
  EXPECT_TRUE(first->collision);
  EXPECT_EQ(actor_registry::of(owned.at(4))->layer, 5);
  EXPECT_TRUE(console.contains("Furniture without an owner or a furniture id: skipped"));
}

TEST_F(Factories, PiecesPlacedOnTopStandOnTheirCarrierInAnyOrderAndFollowItsMoves) {
  const auto piece = [](int furId, int x, bool onTop) {
    return Json{{"user_id", 7}, {"fur_id", furId}, {"item_id", 500}, {"x", x},
                {"y", 9},       {"map_id", 1},     {"layer", 1},     {"on_top", onTop}};
  };
  // Piece 4 is listed before its carrier 3, so linking can't depend on the order of the list.
  // Piece 5 is marked as on top but stands alone at x 12, and is made without a carrier.
  actor_factories::callFurniture(Json::array({piece(4, 8, true), piece(3, 8, false), piece(5, 12, true)}));
  const auto& owned = d.actors.furniture.at("7");
  actor& carrier = *actor_registry::of(owned.at(3));
  actor& top = *actor_registry::of(owned.at(4));
  ASSERT_EQ(carrier.onTopRefs.size(), 1u);
  EXPECT_EQ(carrier.onTopRefs[0].piece.get(), &top);
  EXPECT_EQ(carrier.onTopRefs[0].furCount, 4);
  EXPECT_EQ(top.placeActor.get(), &carrier);
  EXPECT_EQ(actor_registry::of(owned.at(5))->placeActor.get(), nullptr) << "nothing under it";

  // A move of the carrier, as the server's update does it.
  carrier.resetFur(true);
  carrier.sendTo(10, 9);
  // The listed positions are refreshed after the carrier has moved and before the pieces are
  // recalled, so the top piece goes from (8, 9) to (10, 9) and is still linked once.
  carrier.refreshFurOnTopPosList();
  carrier.recallOnTops();
  EXPECT_EQ((TilePos{top.x, top.y}), (TilePos{10, 9}));
  EXPECT_EQ(carrier.onTopRefs.size(), 1u);

  // Taking the top piece away cuts both ends of the link: the carrier's list and the piece's
  // placeActor. The calls that follow must not bring it back.
  top.resetFur(true);
  EXPECT_TRUE(carrier.onTopRefs.empty());
  EXPECT_EQ(top.placeActor.get(), nullptr);
  top.recallOnTops();
  carrier.resetFur(false);
  EXPECT_TRUE(carrier.onTopRefs.empty());
  EXPECT_EQ(top.placeActor.get(), nullptr);
}
