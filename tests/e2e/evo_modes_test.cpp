// The evo screens that character scripts open, on the real client against
// the test servers: the starter choice answering the chosen card's branch,
// an offer the player cannot pay, and a breed from two parents whose egg the
// script's next step shows.
#include <gtest/gtest.h>

#include "data/data.h"
#include "menu/choose_first_evo/choose_first_evo.h"
#include "menu/evo_detail/evo_detail.h"
#include "menu/mon_detail/breed_accept_popup.h"
#include "menu/mon_detail/mon_detail.h"
#include "module/grantPopup.h"
#include "module/net/client.h"
#include "platform/runtime.h"
#include "support/evo_scripts.h"
#include "support/script_world.h"

namespace {

using support::EvoScriptIds;

// Opens evo screens by talking to scripted characters, then checks what the screen shows and what
// answer goes back to the script server. The tests share one path: talkTo starts the script,
// runUntil waits for the screen, a tap or escape ends it, and the answer arrives some frames
// later. An answer holds toBranch when the outcome names a branch and lacks it otherwise. Open
// screens are looked up in the shared data(), so the helpers give null while nothing fits and can
// serve as wait conditions.
class EvoScriptScreens : public support::ScriptWorld {
 protected:
  // Returns a copy, so a wait has to call it again on every frame to see new answers.
  std::vector<Json> answers() { return h.servers().scripts().answers(); }
  void escape() {
    platform::runtime().input().key({.phase = platform::KeyPhase::Up, .keyName = "escape"});
    h.runFrames(2);
  }
  static mon_detail& evoScreen() { return mon_detail::module(); }
  template <class Screen>
  static std::shared_ptr<Screen> kept(const std::weak_ptr<Menu>& field) {
    // One null result covers a screen that is gone, not yet opened or of another type. The shared
    // pointer keeps a closed screen's object alive, so isOpen() can still be read from it.
    return std::dynamic_pointer_cast<Screen>(field.lock());
  }
  static grantPopup* grantShown() {
    // Only the last menu counts, and the empty check must come first because back() on an empty
    // list is undefined.
    return data().menus.empty() ? nullptr : dynamic_cast<grantPopup*>(data().menus.back().get());
  }
  static std::shared_ptr<breed_accept_popup> confirmation() {
    // Searches the whole list, since the popup need not be the last menu.
    for (const auto& menu : data().menus)
      if (auto popup = std::dynamic_pointer_cast<breed_accept_popup>(menu)) return popup;
    return nullptr;
  }
};

}  // namespace

TEST_F(EvoScriptScreens, TheSecondStarterPreviewedAndAcceptedAnswersItsBranch) {
  talkTo(EvoScriptIds::chooseFirstEvo);
  ASSERT_TRUE(h.runUntil([] { return kept<choose_first_evo>(data().chooseFirstEvo) != nullptr; }, 120));
  const auto starter = kept<choose_first_evo>(data().chooseFirstEvo);
  ASSERT_EQ(starter->cards.size(), 3u);
  tap(*starter->cards[1]->back->group);
  ASSERT_TRUE(starter->previewShown());
  EXPECT_EQ(starter->acceptButton->textDisplay->text, "Choose Aquor!");
  tap(*starter->acceptButton->group);
  ASSERT_TRUE(h.runUntil([&] { return !answers().empty(); }, 60));
  // The answer carries the branch tied to the card, which is not the evo name written on the
  // button.
  EXPECT_EQ(answers()[0]["toBranch"], "calor");
  EXPECT_FALSE(starter->isOpen());
  EXPECT_TRUE(data().menus.empty());
}

TEST_F(EvoScriptScreens, AnOfferThePlayerCannotPayStaysUntilEscapeAndNamesNoBranch) {
  // Set before the talk so that it applies to the screen's inventory request. The delay outlasts
  // the ten frames run below, which lets the test see the offer both without and with its button.
  h.servers().delayInventory(30);
  talkTo(EvoScriptIds::roduvOffer);
  ASSERT_TRUE(h.runUntil([] { return kept<evo_detail>(data().evoDetail) != nullptr; }, 120));
  h.runFrames(10);
  EXPECT_FALSE(kept<evo_detail>(data().evoDetail)->button) << "the inventory is still on its way";
  ASSERT_TRUE(h.runUntil(
      [] {
        const auto offer = kept<evo_detail>(data().evoDetail);
        return offer && offer->button;
      },
      120))
      << "the button comes with the inventory";
  const auto offer = kept<evo_detail>(data().evoDetail);
  EXPECT_TRUE(offer->isShort()) << "20 Roduv for a price of 30";
  EXPECT_EQ(offer->button->textDisplay->text, "<span color={1,0,0}>30</span> - BUY NOW!");
  tap(*offer->button->group);
  EXPECT_TRUE(offer->isOpen()) << "the press does nothing";
  EXPECT_TRUE(answers().empty());
  escape();
  EXPECT_FALSE(offer->isOpen());
  ASSERT_TRUE(h.runUntil([&] { return !answers().empty(); }, 60));
  // Escape still answers the script, so it can go on, but without choosing a branch.
  EXPECT_FALSE(answers()[0].contains("toBranch"));
}

TEST_F(EvoScriptScreens, AFreeAndAPaidOfferTakenAnswerTheAcceptBranch) {
  for (const long long script : {EvoScriptIds::freeOffer, EvoScriptIds::darozOffer}) {
    SCOPED_TRACE(script);
    // Answers pile up over both rounds: the first waits for a count of 1, the second for 2.
    const std::size_t before = answers().size();
    talkTo(script);
    ASSERT_TRUE(h.runUntil(
        [] {
          const auto offer = kept<evo_detail>(data().evoDetail);
          return offer && offer->button;
        },
        120));
    tap(*kept<evo_detail>(data().evoDetail)->button->group);
    ASSERT_TRUE(h.runUntil([&] { return answers().size() == before + 1; }, 60));
    EXPECT_EQ(answers().back()["toBranch"], "take");
  }
}

TEST_F(EvoScriptScreens, AnOfferWhoseInventoryNeverComesHasNoButtonAndStillCloses) {
  h.servers().delayInventory(std::nullopt);
  talkTo(EvoScriptIds::darozOffer);
  ASSERT_TRUE(h.runUntil([] { return kept<evo_detail>(data().evoDetail) != nullptr; }, 120));
  // Gives a button time to appear wrongly before its absence is checked.
  h.runFrames(60);
  const auto offer = kept<evo_detail>(data().evoDetail);
  EXPECT_FALSE(offer->button);
  // Shows that the request did go out, so the button is missing for want of a reply.
  EXPECT_FALSE(h.servers().game().received("getUserInventory").empty());
  escape();
  EXPECT_FALSE(offer->isOpen());
  ASSERT_TRUE(h.runUntil([&] { return !answers().empty(); }, 60));
  EXPECT_FALSE(answers()[0].contains("toBranch"));
}

TEST_F(EvoScriptScreens, ABreedFromTwoParentsSendsTheEggRequestAndTheNextStepShowsTheEgg) {
  talkTo(EvoScriptIds::breed);
  ASSERT_TRUE(h.runUntil([] { return evoScreen().isOpen(); }, 120));
  ASSERT_TRUE(evoScreen().breedButton);
  // The same button is pressed twice: first to start choosing a partner, then, with the second
  // list entry picked, to ask for confirmation. The request accordingly names parents 1 and 2.
  tap(*evoScreen().breedButton->group);
  tap(*evoScreen().column.referenceList.at(1)->backPanel->group);
  tap(*evoScreen().breedButton->group);
  // The group is tested too, because the popup can be in the menu list before its group is built.
  ASSERT_TRUE(h.runUntil([] { return confirmation() && confirmation()->group; }, 120));
  EXPECT_EQ(confirmation()->line2->text, "<span color={0,0,0}>Vol7001</span>");
  tap(*confirmation()->acceptButton->group);
  ASSERT_TRUE(h.runUntil([&] { return !h.servers().game().received("userCreateEgg").empty(); }, 60));
  const Json egg = h.servers().game().received("userCreateEgg")[0];
  EXPECT_EQ(egg["uniqueId1"], 1);
  EXPECT_EQ(egg["uniqueId2"], 2);
  EXPECT_EQ(egg["essenceInventoryId"], 5);
  EXPECT_FALSE(evoScreen().isOpen());
  // The breed step answers first, and the script's next step then opens the popup; its own answer
  // is the second one, sent after the popup closes.
  ASSERT_TRUE(h.runUntil([&] { return answers().size() == 1 && grantShown(); }, 120)) << "the egg shown";
  EXPECT_FALSE(answers()[0].contains("toBranch"));
  EXPECT_EQ(grantShown()->nameText->text, "<span color={0,0,0}>Egg</span>") << "item 90";
  h.runFrames(30);  // past the popup's deaf time
  escape();
  ASSERT_TRUE(h.runUntil([&] { return answers().size() == 2; }, 120)) << "the step answered once it closed";
  EXPECT_TRUE(evoScreen().toBreedId.is_null()) << "the step took the egg";
}

TEST_F(EvoScriptScreens, AClosedBreedScreenAnswersTheCancelBranchAlsoForAnEmptyParty) {
  for (const bool empty : {false, true}) {
    SCOPED_TRACE(empty ? "no evo" : "closed");
    const std::size_t before = answers().size();
    // Installed only for the second round and before the talk, so the first round still gets the
    // normal party.
    if (empty)
      game().on("getUserParty", [](support::Peer& peer, const Json&) {
        peer.send({{"action", "getUserParty"}, {"result", Json::array()}});
      });
    talkTo(EvoScriptIds::breed);
    ASSERT_TRUE(h.runUntil([] { return evoScreen().isOpen(); }, 120));
    // The popup must be there exactly when the party is empty, so one line checks both rounds.
    EXPECT_EQ(evoScreen().noEvoPopup != nullptr, empty);
    escape();
    ASSERT_TRUE(h.runUntil([&] { return answers().size() == before + 1; }, 60));
    EXPECT_EQ(answers().back()["toBranch"], "noEgg");
  }
}
