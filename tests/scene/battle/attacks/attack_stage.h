/*
 * Builds the scene that attack tests play on and gives them the tools to drive and observe it.
 * SetUp fills the data, creates the groups, sprites and panels, and stores their pointers in the
 * shared fields of the attack modules. A test then makes a call with params(), moves time with
 * advance() or runUntil(), and reads the outcome through texts() and plays(). TearDown stops the
 * attacks and clears those fields before the objects behind them are freed.
 */
#pragma once
// A battlefield without a battle screen for the attack module's tests: the
// two evo sprites in their groups, the two attack sprite groups, the
// environment group, both status panels over one wild duel, every sound of
// the choreographies in the audio catalog, on the manual clock.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "data/data.h"
#include "module/pixelFont/call_fonts.h"
#include "module/sound/music_fixture.h"
#include "platform/services.h"
#include "scene/battle/attacks/attacks.h"
#include "scene/battle/attacks/attacks_animations.h"
#include "scene/battle/attacks/attacks_animations_special.h"
#include "scene/battle/duel_view.h"
#include "scene/battle/stats/stats.h"
#include "scene/battle/vivo/vivo.h"

// Fixture to derive from. A class that overrides SetUp or TearDown has to call these: SetUp before
// using the objects, TearDown after dropping its own pointers to them.
class AttackStage : public MusicTest {
 protected:
  // Places of the two sprite groups, in the coordinates of the camera group.
  static constexpr double ownX = 80, ownY = 150, foeX = 240, foeY = 80;

  void SetUp() override {
    MusicTest::SetUp();
    // Done before the data below is filled in, so that the reset cannot wipe it.
    platform::resetServices();
    call_fonts::load();
    data().scaleN = 2;
    // The sounds go into the catalog before importMusic() runs.
    for (const std::string& name : soundNames()) addAudio(name, "sound", 50, "battle");
    music::importMusic();
    // The keys are the species numbers as text. They have to cover the species given to the two
    // users below, 1 and 4.
    data().evoCatalog = {{"1", {{"evo_id", 1}, {"sprite_id", 101}, {"evo_name", "Voltik"}}},
                         {"4", {{"evo_id", 4}, {"sprite_id", 104}, {"evo_name", "Pyrox"}}}};
    // The first user is the player's side and the second the foe's. SetUp takes the parties by
    // these indices, and the actor ids below count the same users from 1.
    view.duel = {{"duelType", "wild"},
                 {"environment", Json::object()},
                 {"user", {user("human", 1, 80), user("evo", 4, 22)}}};
    view.playerActorId = 1;
    view.opponentActorId = 2;
    camera = platform::newGroup(&stage);
    // Creation order sets the order of the camera's children: foe, back, own, front. The back
    // group thus lies between the two sprites and the front group after both.
    platform::Group* foeGroup = placed(foeX, foeY);
    back = platform::newGroup(camera);
    platform::Group* ownGroup = placed(ownX, ownY);
    front = platform::newGroup(camera);
    // Hangs on the stage and not on the camera, so moving the camera group leaves it in place.
    environment = platform::newGroup(&stage);
    own =
        vivo::create({.trainer = "player", .party = json::getArray(view.duel["user"][0], "party")}, ownGroup);
    foe =
        vivo::create({.trainer = "enemy", .party = json::getArray(view.duel["user"][1], "party")}, foeGroup);
    // Shows both sprites fully at once, as no entrance is played here.
    for (vivo* evo : {own.get(), foe.get()}) evo->image->alpha = 1;
    // The panels keep the address of the view, so the view has to outlive them.
    ownPanel = stats::create({.trainer = "player", .duelView = &view}, platform::newGroup(&stage));
    foePanel = stats::create({.trainer = "enemy", .duelView = &view}, platform::newGroup(&stage));
    // These are plain pointers without ownership, stored once everything exists. TearDown has to
    // clear them.
    attacks_animations::fields() = {.atkSpriteGroupBack = back,
                                    .atkSpriteGroupFront = front,
                                    .playerVivo = own.get(),
                                    .enemyVivo = foe.get()};
    attacks::fields() = {.environmentGroup = environment, .duelView = &view};
    attacks_animations_special::fields().environmentGroup = environment;
    attacks_animations_special::fields().displayWidth = 568;
    attacks_animations_special::fields().displayHeight = 320;
    // The clock is past zero when a test body starts, so measure times as differences of now().
    frames(1);
  }
  void TearDown() override {
    // Running attacks are ended while the sprites, panels and groups they use still exist. Freeing
    // those first would leave the attacks with dangling pointers.
    attacks::stop();
    attacks::remove();
    attacks_animations::fields() = {};
    attacks::fields() = {};
    // The one pointer SetUp stores here. The display width and height are plain numbers, written
    // again by the next SetUp.
    attacks_animations_special::fields().environmentGroup = {};
    // The panels and sprites go before the stage's children, since they were built inside groups
    // that hang there.
    ownPanel.reset();
    foePanel.reset();
    own.reset();
    foe.reset();
    stage.removeChildren();
    platform::resetServices();
    MusicTest::TearDown();
  }

  // A duel user with one party member at full health, as hp and hp_left are equal. activeMonIndex
  // counts from 1 and so names that member. The extra braces around the party make it an array
  // holding one object.
  static Json user(const char* type, int species, int hp) {
    return {{"type", type},
            {"activeMonIndex", 1},
            {"field", Json::object()},
            {"party",
             {{{"evo_id", species},
               {"lvl", 5},
               {"hp", hp},
               {"hp_left", hp},
               {"enLeft", 50},
               {"effect", Json::object()},
               {"boost", Json::object()}}}}};
  }
  // Every sound the choreographies and the after-effects play.
  static const std::vector<std::string>& soundNames();

  // A new group in the camera at the given place, owned by the display tree and not by the caller.
  platform::Group* placed(double x, double y) {
    platform::Group* group = platform::newGroup(camera);
    group->x = x;
    group->y = y;
    return group;
  }
  // Builds the call for one attack. Any attacker other than "player" is taken as the foe, which
  // gives source 2, target 1 and the target side "player".
  attacks::CallParams params(const std::string& animation, const std::string& attacker = "player",
                             Json extra = Json::object()) {
    Json result = {{"action", "attack"},
                   {"animation", animation},
                   {"dmg", 10},
                   {"hits", 1},
                   {"source", attacker == "player" ? 1 : 2},
                   {"target", attacker == "player" ? 2 : 1}};
    // Merged last, so a key in extra replaces the default: a "hits" of 3 overrides the 1 and
    // leaves the damage at 10.
    result.update(extra);
    // The attacker and target change with the side, but the sprites and panels do not: playerMon
    // is the player's own even when the foe attacks.
    return {.attacker = attacker,
            .target = attacker == "player" ? "enemy" : "player",
            .requestData = result,
            .playerMon = own.get(),
            .enemyMon = foe.get(),
            .playerStats = ownPanel.get(),
            .enemyStats = foePanel.get(),
            .cameraGroup = camera};
  }
  double now() const { return rt.clock().now(); }
  // Rounds to the nearest whole frame, because time moves in frames. At 60 frames a second, 1600
  // ms are 96 frames.
  void advance(double ms) { frames(static_cast<int>(ms / platform::Clock::frameMs + 0.5)); }
  // Runs frames until `done` or the limit; the ms it took.
  double runUntil(const std::function<bool()>& done, double limitMs = 5000) {
    // The condition is tested before the first frame, so one that already holds returns 0.
    // Reaching the limit returns normally too, so a caller has to check the outcome itself.
    const double start = now();
    while (!done() && now() - start < limitMs) frames(1);
    return now() - start;
  }
  // The texts of the live floating texts, oldest first.
  static std::vector<std::string> texts() {
    // Copies the strings, so the result stays usable after the floating texts are gone.
    std::vector<std::string> shown;
    for (const auto& text : attacks::floatingTexts()) shown.push_back(text->theText);
    return shown;
  }
  // Counts the played sounds of one name. The "@" that ends the name in the list keeps "windsweep"
  // from counting "windsweep2" as well.
  int plays(const std::string& name) const {
    const auto list = played();
    return static_cast<int>(
        std::ranges::count_if(list, [&](const std::string& p) { return p.starts_with(name + "@"); }));
  }

  // Declared before the panels that point to it, so it is destroyed after them.
  DuelView view;
  // The groups belong to the display tree; these pointers are valid until TearDown empties the
  // stage.
  platform::Group* camera = nullptr;
  platform::Group* back = nullptr;
  platform::Group* front = nullptr;
  platform::Group* environment = nullptr;
  // Owned here, while the modules hold plain pointers to them.
  std::unique_ptr<vivo> own;
  std::unique_ptr<vivo> foe;
  std::unique_ptr<stats> ownPanel;
  std::unique_ptr<stats> foePanel;
};

// Defined outside the class in a header, so it needs inline: several test files may include it
// without a clash of definitions when linking.
inline const std::vector<std::string>& AttackStage::soundNames() {
  // Built on the first call and shared afterwards, which makes the returned reference valid for
  // later tests. SetUp puts just these names into the catalog, so a choreography with a new sound
  // needs its name added here.
  static const std::vector<std::string> names = {"backstab",       "bite",
                                                 "boost",          "bubblebeam",
                                                 "buzz",           "caloricacceleration",
                                                 "cubicsmash1",    "cubicsmash2",
                                                 "dash1",          "dash2",
                                                 "detect1",        "detect2",
                                                 "devour",         "doubleleech",
                                                 "earthquake",     "earthtomb",
                                                 "electriccharge", "electricwave",
                                                 "explosion",      "fireshot",
                                                 "firesneeze",     "focus",
                                                 "fogbomb",        "freefall1",
                                                 "freefall2",      "furyattack",
                                                 "gargoylescurse", "guillotine",
                                                 "harden",         "heatup",
                                                 "heatwave",       "hit",
                                                 "horndrill",      "howl",
                                                 "hpUp",           "infestation",
                                                 "lifeleech",      "lightningstrike",
                                                 "missed",         "pecking",
                                                 "plants2",        "plasmabeam",
                                                 "prank",          "rapidspin",
                                                 "reserves",       "rollon1",
                                                 "rollon2",        "seedshot1",
                                                 "seedshot2",      "shieldbreak",
                                                 "shielding",      "sonicbeam",
                                                 "spark",          "spikyskin",
                                                 "spore",          "sting1",
                                                 "sting2",         "strangle",
                                                 "sundance",       "tailswipe",
                                                 "tempokick1",     "tempokick2",
                                                 "tornado",        "twinray",
                                                 "unboost",        "wallbreaker",
                                                 "waterbarrier",   "watershuriken1",
                                                 "watershuriken2", "windblow",
                                                 "windsweep",      "windsweep2",
                                                 "wingattack",     "wrap"};
  return names;
}
