// The pedia, the ID cards and the title list on the real client against the
// test servers: the developer option opens the pedia on the first caught
// species, its research tasks take a claim; an "Open Menu" script drives a
// stand-in tablet's pedia; the head button over Alice opens her card with
// the report button; the own card changes its title.
#include "menu/pedia/pedia.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/open_screen.h"
#include "data/data.h"
#include "menu/id/id.h"
#include "menu/user_title_select/user_title_select.h"
#include "platform/runtime.h"
#include "scene/world/actor/actor_registry.h"
#include "scene/world/actor/interactionBubbles.h"
#include "scene/world/hud/hud.h"
#include "support/script_world.h"

namespace {

// A tablet whose pedia app opens the pedia as the real app does.
class StandInTablet final : public Menu, public script_screens::ScriptedTablet {
 public:
  // The group is made with no parent and held through a handle. The destructor asks the handle
  // first and removes the group only if it is still there.
  StandInTablet() : button(platform::newGroup(nullptr)) {}
  ~StandInTablet() override {
    if (platform::Group* own = button.get()) own->removeSelf();
  }
  void remove() override {}
  platform::Group* dexButtonGroup() override { return button.get(); }
  void pressDexButton(bool preventTouch, std::function<void()> onInitCallback) override {
    pedia::openApp({.preventTouch = preventTouch, .onInitCallback = std::move(onInitCallback)});
  }
  script_screens::ScriptedPedia* pedia() override { return pedia::current(); }

  platform::Handle<platform::Group> button;
};

class PediaInWorld : public support::ScriptWorld {
 protected:
  static pedia* shownPedia() { return pedia::current(); }
  // The cast finds the card wherever it stands among the open menus. Null means no card is open,
  // which lets the tests poll this.
  static id* shownCard() {
    for (const auto& menu : data().menus)
      if (auto* card = dynamic_cast<id*>(menu.get())) return card;
    return nullptr;
  }
  // Reads the inventory afresh on each call, so a test has to keep the earlier amount itself to
  // measure a reward.
  static long long roduv() { return json::getInt(json::getObject(data().userInventory, "17"), "quantity"); }
  // The fields are merged in last, so a field named action or actionType would replace the one set
  // here.
  static Json special(const std::string& type, const Json& fields) {
    Json step = {{"action", "specialNpc"}, {"actionType", type}};
    step.update(fields);
    return step;
  }
  // Gives null while the user is not in the multiplayer table, so a test can wait on it before
  // using the actor.
  static actor* other(const std::string& userId) {
    const auto found = data().actors.multiplayer.find(userId);
    return found != data().actors.multiplayer.end() ? actor_registry::of(found->second.player) : nullptr;
  }

  // Kept in the fixture because the screen opens only later, during the frames a test waits
  // through.
  platform::Subscription opener;
};

TEST_F(PediaInWorld, TheDeveloperOptionOpensThePediaAndAClaimBringsItsReward) {
  opener = open_screen::onceInWorld("pedia");
  // The pedia can be current before its list panel exists, and the checks below read through that
  // panel, so both are awaited.
  ASSERT_TRUE(
      h.runUntil([] { return shownPedia() != nullptr && shownPedia()->panelCommander != nullptr; }, 600));
  EXPECT_EQ(game().received("getUserParty").size(), 1u);
  EXPECT_EQ(game().received("getUserPedia").size(), 1u);
  pedia& screen = *shownPedia();
  ASSERT_EQ(screen.panelCommander->box.size(), 1000u);
  EXPECT_EQ(screen.selectedEvoId, 9) << "the first caught species";
  EXPECT_EQ(screen.panelInfo->evoName->text, "Glimmer");
  h.runFrames(60);
  // Rows are 28 high and species 9 has eight rows above it, so the list stands at -8 * 28 = -224.
  EXPECT_DOUBLE_EQ(screen.panelCommander->back->scrollView->getContentPosition().y, -8 * 28)
      << "row 9 on top";

  // Taken before the claim, because the reward is checked as a gain of 50 and not as a fixed
  // total.
  const long long before = roduv();
  tap(*screen.infoButton->group);
  ASSERT_TRUE(h.runUntil([&] { return !screen.panelCommanderResearch->box.empty(); }, 120));
  h.runFrames(2);  // the list has measured its rows
  research_box& reached = *screen.panelCommanderResearch->box.front();
  ASSERT_NE(reached.claimButton, nullptr);
  tap(*reached.claimButton->group);
  ASSERT_TRUE(h.runUntil([&] { return roduv() == before + 50; }, 120));
  EXPECT_EQ(game().received("claimPediaReward").size(), 1u);
  EXPECT_TRUE(json::getBool(data().playerData["misc"]["pedia_research_completed"]["9"], "92"));
  const auto& rows = screen.panelCommanderResearch->box;
  EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [](const auto& row) { return row->done; }), 2);

  // The Up phase alone closes the pedia; no Down is sent before it.
  platform::runtime().input().key({.phase = platform::KeyPhase::Up, .keyName = "escape"});
  h.runFrames(2);
  EXPECT_EQ(shownPedia(), nullptr);
  EXPECT_TRUE(data().menus.empty());
}

TEST_F(PediaInWorld, AnOpenMenuScriptDrivesTheTabletsPediaInOrder) {
  const auto tablet = std::make_shared<StandInTablet>();
  auto* shown = dynamic_cast<hud*>(data().headUpDisplay.get());
  ASSERT_NE(shown, nullptr);
  shown->vezuzera = tablet;
  push(special("Open Menu", {{"openMenu", "pedia"}, {"open", true}}));
  // The counts 1, 2 and 3 in this test are running totals. Waiting for each one before pushing the
  // next step keeps the steps in order, and the research step needs the pedia already built.
  ASSERT_TRUE(h.runUntil([&] { return sent().size() == 1; }, 600)) << "answered once the pedia is built";
  ASSERT_NE(shownPedia(), nullptr);
  EXPECT_NE(shownPedia()->touchCover, nullptr) << "a scripted pedia takes no touches";
  push(special("Open Menu", {{"openMenu", "researchTasks"}, {"open", true}}));
  ASSERT_TRUE(h.runUntil([&] { return sent().size() == 2; }, 600));
  EXPECT_EQ(shownPedia()->mode, "research");
  push(special("Open Menu", {{"openMenu", "pedia"}, {"open", false}}));
  ASSERT_TRUE(h.runUntil([&] { return sent().size() == 3; }, 60));
  EXPECT_EQ(shownPedia(), nullptr);
  shown->vezuzera.reset();
}

TEST_F(PediaInWorld, TheHeadButtonOverAliceOpensHerCardWithTheReportButton) {
  ASSERT_TRUE(h.runUntil([] { return other("45") != nullptr; }, 600));
  interactionBubbles::callInteractionBubbles(*other("45"), Json::array({"id"}));
  // The callback is copied out first, so it stays valid even if the press takes the head buttons
  // away while it runs.
  const auto press = other("45")->headButtons.at(0)->onTouch;
  press({});
  ASSERT_TRUE(h.runUntil([] { return shownCard() != nullptr; }, 120));
  id& card = *shownCard();
  EXPECT_EQ(card.nameText->text, "Alice");
  EXPECT_NE(card.reportButton, nullptr);
  // Another player's card has the report button and no edit icon; on the own card the report
  // button is missing and the edit area is there.
  EXPECT_EQ(card.editIcon, nullptr);
  ASSERT_NE(card.addFriendButton, nullptr);
  tap(*card.addFriendButton->group);
  ASSERT_TRUE(h.runUntil([&] { return game().received("sendContactInvitation").size() == 1; }, 60));
  EXPECT_EQ(game().received("sendContactInvitation")[0]["friend_id"], "45");
  card.remove();
  ASSERT_TRUE(h.runUntil([&] { return game().received("userBackFromMenu").size() == 1; }, 60));
}

TEST_F(PediaInWorld, TheOwnCardChangesItsTitle) {
  opener = open_screen::onceInWorld("id");
  ASSERT_TRUE(h.runUntil([] { return shownCard() != nullptr; }, 600));
  id& card = *shownCard();
  EXPECT_EQ(card.reportButton, nullptr);
  ASSERT_NE(card.editArea, nullptr);
  tap(*card.editArea);
  user_title_select* list = nullptr;
  // There is no wait after the tap: the title list has to be among the menus as soon as the tap
  // returns.
  for (const auto& menu : data().menus)
    if (auto* found = dynamic_cast<user_title_select*>(menu.get())) list = found;
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->box.size(), 3u);
  tap(*list->box[1]->back->group);
  // The text is tested for null on each pass, so the wait also holds through frames in which the
  // card has no title text.
  ASSERT_TRUE(h.runUntil(
      [&] { return card.titleText && card.titleText->text.find("Trailblazer") != std::string::npos; }, 120));
  EXPECT_EQ(data().playerData["customization"]["user_title_id"], 2);
}

}  // namespace
