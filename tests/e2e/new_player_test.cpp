// The new player on the real client against the test servers: a device
// without a name gets the avatar screen, a bad word is refused, a name
// taken, the look and "DE" chosen; Confirm sends the name, then the look,
// the marker goes and the world shows the avatar. The world script's free
// and paid renames and the solarium answer their branches.
#include <gtest/gtest.h>

#include <fstream>

#include "data/data.h"
#include "menu/change_skin_color/change_skin_color.h"
#include "menu/first_customization/first_customization.h"
#include "menu/first_customization/panel_name.h"
#include "module/assets/loadsave.h"
#include "module/input/keyboard/keyboard.h"
#include "module/textbox/textboxClassBasic.h"
#include "module/textbox/textboxManager.h"
#include "platform/runtime.h"
#include "support/script_world.h"

namespace {

// Gives the first open screen of the type, not the newest. The shared pointer keeps it alive, so a
// test can still ask isOpen() after it has closed.
template <class Screen>
std::shared_ptr<Screen> opened() {
  for (const auto& menu : data().menus)
    if (auto found = std::dynamic_pointer_cast<Screen>(menu)) return found;
  return nullptr;
}

// Empty when no box is up or it has no text, so a comparison simply fails instead of reading
// through null.
std::string dialogText() {
  textboxClassBasic* box = textboxManager::box();
  return box != nullptr && box->theText ? box->theText->text : std::string();
}

// A player as the server keeps one before the avatar screen: "..." for a name, hair 1, clothes 23
// and no hat entry at all.
support::World unnamedWorld() {
  support::World world = support::World::standard();
  world.player()["misc"]["user_name"] = "...";
  world.player()["customization"]["hair"] = 1;
  world.player()["customization"]["clothes"] = 23;
  world.player()["customization"].erase("hat");
  return world;
}

// Taps by an object's middle, a frame for each phase.
class Taps {
 public:
  explicit Taps(support::Harness& h) : h(h) {}
  void tap(const platform::DisplayObject& object) {
    const platform::Bounds b = object.contentBounds();
    const double x = (b.xMin + b.xMax) / 2;
    const double y = (b.yMin + b.yMax) / 2;
    platform::runtime().input().touch(platform::TouchPhase::Began, x, y, 1);
    // A frame runs between the phases, so the press is handled before the release arrives.
    h.step();
    platform::runtime().input().touch(platform::TouchPhase::Ended, x, y, 1);
    h.step();
  }
  // A tap on the name panel, the text typed and Enter.
  void enterName(panel_name& panel, const std::string& text) {
    // Takes away the refusal left by an earlier name, so dialogText() afterwards can only speak of
    // this one.
    textboxManager::hideBox();
    tap(*panel.outerBox->group);
    // A failure here leaves only this helper, and the calling test goes on.
    ASSERT_NE(keyboard::current(), nullptr);
    keyboard::current()->confirm(text);
    h.step();
  }

 private:
  support::Harness& h;
};

// Does not boot in SetUp(), because the test must first install the session slots and write the
// marker file.
class NewPlayerEntry : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(h.ready()); }
  void TearDown() override {
    closeScreens();
    textboxManager::remove();
    // These slots are globals that outlive the harness. They are emptied so that the next test
    // does not find this one's handlers.
    startup::roadSlots() = {};
    startup::worldEntrySlots() = {};
    jail::jailSlots() = {};
    hudSlots() = {};
    mapManagerSlots() = {};
  }

  support::Harness h{{.world = unnamedWorld()}};
  // Keeps a reference to the harness, so it has to be declared after it.
  Taps taps{h};
};

TEST_F(NewPlayerEntry, ANewPlayerNamesAndDressesTheAvatarAndEntersTheWorld) {
  installSessionSlots();
  // The stream is a temporary and closes at the end of this statement, so the marker is on disk
  // before boot() looks for it.
  std::ofstream(h.documents() / "onRegister.json") << R"({"onRegister":true})";
  ASSERT_TRUE(h.boot());
  ASSERT_TRUE(h.runUntil([] { return opened<first_customization>() != nullptr; }, 4000));
  const auto screen = opened<first_customization>();
  h.runFrames(2);
  panel_name& panel = *screen->namePanel;
  taps.enterName(panel, "shit");
  EXPECT_EQ(dialogText(), "This name cannot be used.");
  // Letters outside ASCII must come through typing, sending and storing unchanged, which the
  // checks at the end compare on the client and the server.
  taps.enterName(panel, "Ñandú");
  EXPECT_EQ(panel.nameText->text, "Ñandú");
  taps.tap(*screen->genderButton->group);
  taps.tap(*screen->arrows[1]->group);  // hair 17
  taps.tap(*screen->arrows[3]->group);  // face 2
  taps.tap(*screen->arrows[5]->group);  // skin 2
  taps.tap(*screen->hairSwatch->group);
  taps.tap(*opened<color_popup>()->swatches[5]->group);  // red
  taps.tap(*screen->eyeSwatch->group);
  // Both swatches open the same kind of popup and opened() returns the first, so the hair colour's
  // popup must be gone by now. Swatch 1 stands for eye colour 2.
  taps.tap(*opened<color_popup>()->swatches[1]->group);
  taps.tap(*screen->flagButton->group);
  taps.tap(*opened<language_popup>()->flags[1]->group);  // DE
  EXPECT_EQ(screen->titleText->text, "Wähle deinen Avatar");
  // Changing the look has asked for no images so far, although every choice is already on show.
  EXPECT_TRUE(h.servers().assetLive().received("requestAssets").empty());
  taps.tap(*screen->confirmButton->group);
  ASSERT_TRUE(h.runUntil([] { return data().startOver && !data().isStartingUp; }, 4000));

  std::vector<std::string> order;
  // The log holds everything the client sent, so only the three actions of interest are kept, in
  // their order of arrival. The language goes first because its flag was tapped before Confirm.
  for (const Json& message : h.servers().game().received()) {
    const std::string action = json::getString(message, "action");
    if (action == "userUpdateName" || action == "updateUserCustomization" || action == "updateUserLanguage")
      order.push_back(action);
  }
  EXPECT_EQ(order,
            (std::vector<std::string>{"updateUserLanguage", "userUpdateName", "updateUserCustomization"}));
  EXPECT_EQ(h.servers().game().received("updateUserLanguage")[0]["language"], "DE");
  EXPECT_EQ(h.servers().game().received("userUpdateName")[0]["userName"], "Ñandú");
  const Json look = h.servers().game().received("updateUserCustomization")[0];
  EXPECT_EQ(look["gender"], "female");
  EXPECT_EQ(look["hair"], 17);
  EXPECT_EQ(look["hair_color"], "red");
  // No tap chose these clothes: the outfit went from 23 to 159 along with the change of gender.
  EXPECT_EQ(look["clothes"], 159);
  EXPECT_EQ(look["mimic"], 2);
  EXPECT_EQ(look["eye_color_left"], 2);
  EXPECT_EQ(look["skin_color"], 2);
  EXPECT_FALSE(loadsave::doesFileExist("onRegister.json", platform::Folder::documents));
  EXPECT_EQ(data().playerData["misc"]["user_name"], "Ñandú");
  EXPECT_EQ(h.servers().world().player()["misc"]["user_name"], "Ñandú");
  const actor* player = actor_registry::player();
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(json::getInt(player->avatarRecord(), "hair"), 17);
  ASSERT_NE(player->hair.get(), nullptr);
  ASSERT_NE(player->hairBack.get(), nullptr);  // hair 17's back layer, from the starting images
}

// ---- the world script's steps ----

class AvatarSteps : public support::ScriptWorld {
 protected:
  void TearDown() override {
    textboxManager::remove();
    ScriptWorld::TearDown();
  }
  static Json special(const std::string& type, Json fields = Json::object()) {
    Json step = {{"action", "specialNpc"}, {"actionType", type}};
    // The given fields are merged in last, so one with the same key would replace the action or
    // its type.
    step.update(fields);
    return step;
  }
  // The answers to the script, without their running counts.
  std::vector<Json> answers() { return sent("actorAction"); }

  Taps taps{h};
};

TEST_F(AvatarSteps, AFreeRenameSendsTheNameAndGoesOnAtItsBranch) {
  push(special("ChangeUserName", {{"payed", false}, {"onSelectBranch", "named"}}));
  ASSERT_TRUE(h.runUntil([] { return opened<panel_name>() != nullptr; }));
  const auto panel = opened<panel_name>();
  EXPECT_EQ(panel->initName, "Tester");
  // A free rename has no way out without a name, so there is no close button and no cancel branch
  // in the step.
  EXPECT_EQ(panel->closeButton, nullptr);
  // The player's present name is refused in the same words as a forbidden one.
  taps.enterName(*panel, "Tester");
  EXPECT_EQ(dialogText(), "This name cannot be used.");
  taps.enterName(*panel, "Rosalind");
  taps.tap(*panel->confirmButton->group);
  EXPECT_FALSE(panel->isOpen());
  const std::vector<Json> renames = sent("userUpdateName");
  // Exactly one rename: the refused name never reached the server.
  ASSERT_EQ(renames.size(), 1u);
  EXPECT_EQ(renames[0]["userName"], "Rosalind");
  EXPECT_EQ(renames[0]["payed"], false);
  ASSERT_EQ(answers().size(), 1u);
  EXPECT_EQ(answers()[0]["toBranch"], "named");
}

TEST_F(AvatarSteps, APaidRenameIsPaidOrClosedAtItsCancelBranch) {
  push(special("ChangeUserName", {{"payed", true}, {"onSelectBranch", "named"}, {"onCancelBranch", "left"}}));
  ASSERT_TRUE(h.runUntil([] { return opened<panel_name>() != nullptr; }));
  auto panel = opened<panel_name>();
  EXPECT_EQ(panel->confirmButton->textDisplay->text, "500 - Confirm");
  taps.enterName(*panel, "Rosalind");
  taps.tap(*panel->closeButton->group);
  // Closing drops the typed name: the client keeps the old one, nothing is sent, and the script
  // goes on at its cancel branch.
  EXPECT_EQ(data().playerData["misc"]["user_name"], "Tester");
  ASSERT_EQ(answers().size(), 1u);
  EXPECT_EQ(answers()[0]["toBranch"], "left");
  EXPECT_TRUE(sent("userUpdateName").empty());

  push(special("ChangeUserName", {{"payed", true}, {"onSelectBranch", "named"}, {"onCancelBranch", "left"}}));
  ASSERT_TRUE(h.runUntil([] { return opened<panel_name>() != nullptr; }));
  panel = opened<panel_name>();
  taps.enterName(*panel, "Rosalind");
  taps.tap(*panel->confirmButton->group);
  // The cancelled round sent no rename, so this is the first one. It did answer the script, so the
  // answer for this round is the second.
  EXPECT_EQ(sent("userUpdateName").at(0)["payed"], true);
  EXPECT_EQ(answers().at(1)["toBranch"], "named");
  EXPECT_EQ(json::getInt(json::getObject(data().userInventory, "16"), "quantity"), 0);
}

TEST_F(AvatarSteps, TheSolariumPaysStoresTheSkinAndGoesOn) {
  push(special("ChangeSkinColor", {{"totalDcoin", 500}}));
  ASSERT_TRUE(h.runUntil([] { return opened<change_skin_color>() != nullptr; }));
  const auto screen = opened<change_skin_color>();
  taps.tap(*screen->rightArrow->group);
  taps.tap(*screen->acceptButton->group);
  ASSERT_TRUE(h.runUntil([&] { return !screen->isOpen(); }));
  // The screen closes on the client, so the server's log is checked for the new skin before the
  // order is read from it.
  ASSERT_EQ(sent("updateUserCustomization").size(), 1u);  // what the client wrote has arrived
  std::vector<std::string> order;
  for (const Json& message : game().received()) {
    const std::string action = json::getString(message, "action");
    if (action == "payForSolarium" || action == "updateUserCustomization") order.push_back(action);
  }
  // The payment has to come before the new skin is stored.
  EXPECT_EQ(order, (std::vector<std::string>{"payForSolarium", "updateUserCustomization"}));
  EXPECT_EQ(json::getInt(data().playerData["customization"], "skin_color"), 2);
  EXPECT_EQ(player()->direction, 1);
  EXPECT_EQ(answers().size(), 1u);
}

}  // namespace
