// The pushes about other players over the real registry, with user ids as
// numbers and as text.
#include <gtest/gtest.h>

#include "module/net/client_pushes.h"
#include "module/pixelFont/call_fonts.h"
#include "scene/world/actor/actor_fixture.h"
#include "scene/world/actor_factories.h"

namespace {

// Puts one other player with a follower and one map character into the real registry, and replaces
// the fade and portal slots with recorders. Handlers are called directly; tests then compare the
// actors, or the lines in calls, with what the message asked for. A portal finishes only when a
// test runs portalDone.
class PlayerPushes : public ActorTest {
 protected:
  void SetUp() override {
    ActorTest::SetUp();
    call_fonts::load();  // the name tags and speech bubbles
    actorSlots().inOwnEvent = [this](actor& faded, std::string_view mode) {
      calls.push_back("inOwnEvent " + faded.npcNum + " " + std::string(mode));
    };
    // The callback is kept instead of run, so a test can look at the state between the start of
    // the portal and its end.
    actorSlots().summon = [this](actor& shown, std::string_view mode, std::function<void()> onDone) {
      calls.push_back("summon " + shown.npcNum + " " + std::string(mode));
      portalDone = std::move(onDone);
    };
    // This other player has the same id as the own one. A handler that confuses the two registries
    // would therefore be noticed.
    join(7, true);
    d.actors.characters[1][20] = make({.npcNum = "20", .actorType = "npc", .spriteId = 116, .x = 3, .y = 3});
  }
  // Copies the own player's customization into the new user, so the avatar has a full look for the
  // pose and look tests to work on.
  void join(int id, bool withFollower) {
    Json user = {{"userId", id}, {"onlineName", "Ann"}, {"x", 4}, {"y", 5}, {"mapId", 1}, {"direction", 1}};
    user["customization"] = d.playerData["customization"];
    if (withFollower) user["follower"] = {{"x", 5}, {"y", 5}, {"mapId", 1}, {"spriteId", 116}};
    actor_factories::callMultiplayerActor(user);
  }
  static void push(void (*handler)(Json&), Json message) { handler(message); }
  // Returns null for a missing entry instead of throwing, because several tests check that an
  // avatar has gone or never came.
  actor* avatar(const std::string& key = "7") {
    const auto found = d.actors.multiplayer.find(key);
    return found != d.actors.multiplayer.end() ? actor_registry::of(found->second.player) : nullptr;
  }
  actor* follower(const std::string& key = "7") {
    const auto found = d.actors.multiplayer.find(key);
    return found != d.actors.multiplayer.end() ? actor_registry::of(found->second.follower) : nullptr;
  }
  std::string sequence(actor* shown) { return shown->body->sequence(); }

  std::vector<std::string> calls;
  std::function<void()> portalDone;
};

const Json ids[] = {Json(7), Json("7")};

}  // namespace

TEST_F(PlayerPushes, AJoinMakesAnEntryOnceAndALeaveTakesAvatarAndFollower) {
  // A handle, unlike a plain pointer, turns null when its actor is destroyed. Here it shows that
  // the second join left the same actor in place.
  const platform::Handle<actor> first = avatar();
  push(client_pushes::userJoin, {{"user", {{"userId", "7"}, {"x", 9}, {"y", 9}}}});
  EXPECT_EQ(avatar(), first.get()) << "a second join changes nothing";
  // This user is named by "user_id" rather than "userId"; both spellings must work. The
  // hideOnSpawn flag sits beside the user, not inside it.
  push(client_pushes::userJoin, {{"user", {{"user_id", 8}, {"x", 9}, {"y", 9}}}, {"hideOnSpawn", true}});
  ASSERT_NE(avatar("8"), nullptr);
  EXPECT_TRUE(avatar("8")->hidden);
  for (const Json& id : ids) {
    // Once the entry is erased, follower() is null in any case; the handle proves that the actor
    // itself was destroyed too.
    const platform::Handle<actor> shownFollower = follower();
    push(client_pushes::userLeft, {{"user_id", id}});
    EXPECT_EQ(avatar(), nullptr);
    EXPECT_EQ(shownFollower.get(), nullptr);
    join(7, true);
  }
  // User 99 is unknown, so two entries remain: 8, and 7, which joined again at the end of the
  // loop.
  push(client_pushes::userLeft, {{"user_id", 99}});
  EXPECT_EQ(d.actors.multiplayer.size(), 2u);
}

TEST_F(PlayerPushes, ARoomChangeHidesBothAndKeepsTheEntry) {
  push(client_pushes::userChangedRoom, {{"userId", "7"}});
  EXPECT_TRUE(avatar()->hidden);
  EXPECT_TRUE(follower()->hidden);
}

TEST_F(PlayerPushes, ShowAndHideNameTheAvatarTheFollowerOrAMapCharacter) {
  struct Case {
    void (*handler)(Json&);
    Json message;
    std::string actorName;  // "avatar", "follower" or "character"
    bool hidden;
  };
  // The cases run on the same actors in this order: each show undoes the hide before it, so
  // neither can pass by starting in the right state.
  const Case cases[] = {
      {client_pushes::uHide, {{"userId", 7}}, "avatar", true},
      {client_pushes::uShow, {{"userId", "7"}}, "avatar", false},
      {client_pushes::uHide, {{"userId", "7"}, {"npcNum", "follower"}}, "follower", true},
      {client_pushes::uShow, {{"userId", 7}, {"npcNum", "follower"}}, "follower", false},
      {client_pushes::uHide, {{"actorId", "20"}, {"mapId", 1}}, "character", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message.dump());
    push(c.handler, c.message);
    actor* named = c.actorName == "avatar"     ? avatar()
                   : c.actorName == "follower" ? follower()
                                               : actor_registry::of(d.actors.characters[1][20]);
    EXPECT_EQ(named->hidden, c.hidden);
  }
  // Neither the unknown user nor the unknown character may fall back to the avatar, which was
  // shown last.
  push(client_pushes::uHide, {{"userId", 99}});
  push(client_pushes::uHide, {{"actorId", 99}, {"mapId", 1}});
  EXPECT_FALSE(avatar()->hidden);
}

TEST_F(PlayerPushes, TurnsReachOnlyShownActorsAndEndAMenuPoseEvenWhenHidden) {
  push(client_pushes::uTurn, {{"userId", 7}, {"direction", 3}});
  EXPECT_EQ(avatar()->direction, 3);
  push(client_pushes::uTurn, {{"userId", "7"}, {"npcNum", "follower"}, {"direction", 4}});
  EXPECT_EQ(follower()->direction, 4);
  avatar()->hide();
  avatar()->inMenu = true;
  // The avatar is hidden, so direction 2 is ignored and 3 stays, but the request to leave the menu
  // pose is still honoured.
  push(client_pushes::uTurn, {{"userId", 7}, {"direction", 2}, {"removeInMenu", true}});
  EXPECT_EQ(avatar()->direction, 3);
  EXPECT_FALSE(avatar()->inMenu);
  push(client_pushes::uTurn, {{"userId", 7}, {"direction", 9}});
  EXPECT_EQ(avatar()->direction, 3);
  join(8, false);
  // The turn must not pass to the avatar when the follower is missing; direction 1 is the one it
  // joined with.
  push(client_pushes::uTurn, {{"userId", 8}, {"npcNum", "follower"}, {"direction", 2}});
  EXPECT_EQ(avatar("8")->direction, 1) << "no follower: nothing turns";
}

TEST_F(PlayerPushes, TheMenuPoseSeatsASeatedAvatarWithItsTabletAndSeatsItAgainAfter) {
  // Each row gives the sequence before, then the one in the menu and the one after it: 7 becomes
  // 7-menu and returns to 7, while 1 becomes 6 and then 5-1.
  const std::pair<std::string, std::pair<std::string, std::string>> cases[] = {
      {"7", {"7-menu", "7"}},
      {"1", {"6", "5-1"}},
  };
  for (const auto& [before, after] : cases) {
    avatar()->setLayeredSequence(before);
    push(client_pushes::userInMenu, {{"userId", 7}});
    EXPECT_EQ(sequence(avatar()), after.first);
    // The flag is set by hand so that the way back has something to clear.
    avatar()->inMenu = true;
    push(client_pushes::userBackFromMenu, {{"userId", "7"}});
    EXPECT_EQ(sequence(avatar()), after.second);
    EXPECT_FALSE(avatar()->inMenu);
  }
}

TEST_F(PlayerPushes, LookChangesReplaceTheRecordAndKeepTheMenuPose) {
  // For accessoires the list under that name is stored and the customization_id of 9 is not. The
  // hair change below has no such list and takes its value, 301, from customization_id.
  push(client_pushes::userCustomizationChange,
       {{"user_id", "7"}, {"category", "accessoires"}, {"accessoires", {3, 4}}, {"customization_id", 9}});
  EXPECT_EQ(avatar()->customization["accessoires"], Json({3, 4}));
  // The pose is set before the next changes, since applying a new look must not drop the avatar
  // out of it.
  avatar()->setLayeredSequence("7-menu");
  push(client_pushes::userCustomizationChange,
       {{"user_id", 7}, {"category", "hair"}, {"customization_id", 301}});
  EXPECT_EQ(avatar()->customization["hair"], 301);
  EXPECT_EQ(sequence(avatar()), "7-menu");
  // Several fields change at once here. Only those that belong to a look are taken over, so
  // userName must not end up in the record.
  push(client_pushes::updateUserCustomization,
       {{"user_id", 7}, {"data", {{"hair_color", 4}, {"gender", "female"}, {"userName", "not a look"}}}});
  EXPECT_EQ(avatar()->customization["hair_color"], 4);
  EXPECT_EQ(avatar()->customization["gender"], "female");
  EXPECT_FALSE(avatar()->customization.contains("userName"));
  EXPECT_EQ(sequence(avatar()), "7-menu");
}

TEST_F(PlayerPushes, ANewNameAndAChatLineShowAsTyped) {
  // Holds a colour tag and a line break mark, which would change the display if they were
  // interpreted. The literal flag checked below keeps what players type as plain characters.
  const std::string typed = "<color=1>Bo</color>/n";
  push(client_pushes::userUpdateName, {{"userId", "7"}, {"userName", typed}});
  ASSERT_TRUE(avatar()->overhead->onlineNameText);
  EXPECT_EQ(avatar()->overhead->onlineNameText->text, typed);
  EXPECT_TRUE(avatar()->overhead->onlineNameText->literal);
  push(client_pushes::uChat, {{"userId", 7}, {"typing", true}});
  EXPECT_TRUE(avatar()->overhead->typingSprite->isVisible);
  // Sending the line also ends the typing sign that the push before it had switched on.
  push(client_pushes::uChat, {{"userId", 7}, {"chatSend", true}, {"text", typed}});
  EXPECT_FALSE(avatar()->overhead->typingSprite->isVisible);
  ASSERT_TRUE(avatar()->overhead->textbox->theText);
  EXPECT_TRUE(avatar()->overhead->textbox->theText->literal);
  EXPECT_EQ(avatar()->overhead->textbox->text(), typed);
  // With the trade flag neither push may touch the avatar: the typing sign stays off and the
  // bubble keeps the earlier text.
  push(client_pushes::uChat, {{"userId", 7}, {"typing", true}, {"trade", true}});
  push(client_pushes::uChat, {{"userId", 7}, {"chatSend", true}, {"text", "in a trade"}, {"trade", true}});
  EXPECT_FALSE(avatar()->overhead->typingSprite->isVisible)
      << "a trade's chat goes to the trade screen alone";
  EXPECT_EQ(avatar()->overhead->textbox->text(), typed);
}

TEST_F(PlayerPushes, OwnEventsFadeBothAndMarkTheAvatar) {
  push(client_pushes::userOnlineOff, {{"userId", "7"}});
  EXPECT_TRUE(avatar()->isInOwnEvent);
  push(client_pushes::userOnlineOn, {{"userId", 7}});
  EXPECT_FALSE(avatar()->isInOwnEvent);
  // The avatar is faded before its follower, in both directions. Fading back in passes an empty
  // mode, hence the space at the end of the last two lines.
  EXPECT_EQ(calls, (std::vector<std::string>{"inOwnEvent 7 hide", "inOwnEvent onlineFollower hide",
                                             "inOwnEvent 7 ", "inOwnEvent onlineFollower "}));
}

TEST_F(PlayerPushes, AFollowerSpawnsThroughThePortalAndLeavesAtOnceOrAfterIt) {
  // User 8 joins without a follower, so the one found below can only come from the spawn push.
  join(8, false);
  push(client_pushes::uSpawnFollower, {{"userId", "8"}, {"x", 6}, {"y", 6}, {"mapId", 1}, {"spriteId", 116}});
  ASSERT_NE(follower("8"), nullptr);
  EXPECT_EQ(calls.back(), "summon onlineFollower show");
  // A follower for an unknown user must not create an entry for that user.
  push(client_pushes::uSpawnFollower, {{"userId", "99"}, {"x", 6}, {"y", 6}, {"spriteId", 116}});
  EXPECT_EQ(d.actors.multiplayer.count("99"), 0u);

  push(client_pushes::uUnspawnFollower, {{"userId", 8}});
  EXPECT_EQ(calls.back(), "summon onlineFollower hide");
  ASSERT_NE(follower("8"), nullptr) << "until the portal has closed";
  // Running the stored callback stands for the portal's end, and only then does the follower leave
  // the registry.
  portalDone();
  EXPECT_EQ(follower("8"), nullptr);
  // With instant set, the follower is gone when the handler returns, without any callback being
  // run.
  push(client_pushes::uUnspawnFollower, {{"userId", "7"}, {"instant", true}});
  EXPECT_EQ(follower(), nullptr);
  EXPECT_NE(avatar(), nullptr);
}

TEST_F(PlayerPushes, TheOwnFollowerIsHiddenOnlyForTheOwnId) {
  actor_module::createPlayer();
  // The own follower lives in its own slot, apart from the follower of the other player 7, so the
  // two can be told apart below.
  d.actors.follower = make({.npcNum = "follower", .actorType = "follower", .spriteId = 116, .x = 9, .y = 8});
  push(client_pushes::uUnspawnFollower, {{"userId", 8}});
  EXPECT_NE(d.actors.follower, nullptr);
  push(client_pushes::hideFollowerEvo, {{"userId", "7"}});
  EXPECT_EQ(d.actors.follower, nullptr);
  EXPECT_NE(follower(), nullptr) << "the other player 7 is not the player";
  // Neither push may add or drop an entry: user 8 never joined here, and user 7 loses at most a
  // follower, so one entry remains.
  push(client_pushes::hideFollowerEvo, {{"userId", "8"}});
  push(client_pushes::uUnspawnFollower, {{"userId", 7}});
  EXPECT_EQ(d.actors.multiplayer.size(), 1u);
}

TEST_F(PlayerPushes, TheInDuelBoxFollowsItsListOfIds) {
  join(8, false);
  // The list mixes a number, a text and an unknown id; 99 is skipped without stopping the others.
  push(client_pushes::manageInDuelBox, {{"userIdList", {7, "8", 99}}, {"event", "show"}});
  for (const char* key : {"7", "8"}) {
    ASSERT_TRUE(avatar(key)->overhead->inDuelBox);
    EXPECT_TRUE(avatar(key)->overhead->inDuelBox->group->isVisible) << key;
  }
  // Any event but "show" is expected to hide the box, here for the listed user 7.
  push(client_pushes::manageInDuelBox, {{"userIdList", {"7"}}, {"event", "other"}});
  EXPECT_FALSE(avatar("7")->overhead->inDuelBox->group->isVisible);
}
