// The attack test panel: its cells, the taps and the made-up results.
#include "scene/battle/attackTest.h"

#include "module/gui/widget.h"
#include "platform/console.h"
#include "scene/battle/attacks/attacks.h"

namespace {

// Builds a two-row grid of tappable cells and turns a finished tap into a full attack run without
// a duel. `create` makes the object, then `build` lays out a label and one cell per name in each
// row, and `addCell` gives the cell a listener holding just its name and row. A tap goes through
// `play`, which passes a made-up result and the shared `fields()` handles to `attacks::call`. The
// handles are read at the tap, so they may be set after the panel is built.
constexpr const char* systemFont = "DejaVuSans";

// The made-up result of a tap: 10 damage in one hit from the row's side.
Json madeUpResult(const std::string& name, bool ownAttacks) {
  const Json user = {{"hp_left", 100},
                     {"enLeft", 100},
                     {"effect", Json::object()},
                     {"boost", Json::object()},
                     {"field", Json::object()}};
  // No missed, counter or shieldbreak key is present, so a strike resolves as a plain hit that
  // shows 10. The first row gives source 1 and target 2, the second row the reverse.
  return {{"action", "attack"},
          {"animation", name},
          {"dmg", 10},
          {"hits", 1},
          {"source", ownAttacks ? 1 : 2},
          {"target", ownAttacks ? 2 : 1},
          {"user", Json::array({user, user})}};
}

// When either evo handle is empty, `attacks::call` plays no choreography and the "ended" line
// follows at once.
void play(const std::string& name, int row) {
  const bool ownAttacks = row == 1;
  // The callback below copies this label, because it can run long after this function has
  // returned.
  const std::string label = "call " + std::to_string(row) + " " + name;
  platform::console::print(label);
  const attackTest::Fields& f = attackTest::fields();
  attacks::call({.attacker = ownAttacks ? "player" : "enemy",
                 .target = ownAttacks ? "enemy" : "player",
                 .requestData = madeUpResult(name, ownAttacks),
                 .playerMon = f.playerVivo,
                 .enemyMon = f.enemyVivo,
                 .playerStats = f.playerStats,
                 .enemyStats = f.enemyStats,
                 .cameraGroup = f.cameraGroup},
                [label] { platform::console::print(label + " ended"); });
}

}  // namespace

// One instance is shared by all panels; its handles start out empty.
attackTest::Fields& attackTest::fields() {
  static Fields instance;
  return instance;
}

// The lists are static, so the returned reference stays valid after the call.
const std::vector<std::string>& attackTest::names(int line) {
  static const std::vector<std::string> lists[] = {
      {"bite",       "rootknot", "watershuriken", "seedshot", "tailswipe",    "firesneeze",
       "ringoffire", "dash",     "heatup",        "rollon",   "waterbarrier", "swiftattack",
       "shielding",  "pecking",  "sonicbeam",     "detect",   "buzz",         "lifeleech",
       "sting",      "focus",    "wingattack",    "howl"},
      {"tempokick", "toxicsting",         "rapidspin",   "cubicsmash",   "freefall",    "furyattack",
       "spore",     "tacticalwithdrawal", "reserves",    "windsweep",    "sweetscent",  "bodyslam",
       "fogbomb",   "earthquake",         "aerialslash", "tornado",      "infestation", "guillotine",
       "crush",     "wallbreaker",        "strangle",    "counterattack"},
      {"growth",
       "caloricacceleration",
       "lash",
       "sundance",
       "doubleleech",
       "twinray",
       "doublekick",
       "doubleslash",
       "harden",
       "inferno",
       "earthtomb",
       "backstab",
       "gargoylescurse",
       "devour",
       "spark",
       "electricwave",
       "lightningstrike",
       "electriccharge",
       "plasmabeam",
       "prank"}};
  // The line is 1-based and the array 0-based: 2 gives index 1, 3 gives index 2, and 1, 0 or 7
  // give index 0, so no value reads past the array.
  return lists[line == 2 || line == 3 ? line - 1 : 0];
}

std::unique_ptr<attackTest> attackTest::create(AttackTestOptions options, platform::Group* parent) {
  // The constructor is private, which rules out std::make_unique here. It only stores the options;
  // the display objects come from `build`.
  std::unique_ptr<attackTest> made(new attackTest(options));
  made->build(parent);
  return made;
}

// Destroying the panel takes its display group away too, so the owner must keep the returned
// pointer while the panel is shown.
attackTest::~attackTest() {
  remove();
}

void attackTest::build(platform::Group* parent) {
  platform::Group* own = platform::newGroup(parent);
  group = own;
  for (const int row : {1, 2}) {
    const double y = (row - 1) * height;
    platform::Rect* label = widget::atTopLeft(platform::newRect(own, 0, 0, width, height), 0, y);
    label->setFillColor(0.5, 0.5, 0.5);
    platform::Text* text = platform::newText(
        own, {.text = row == 1 ? "PLAYER" : "ENEMY", .x = width / 2, .y = y + height / 2, .fontSize = 16});
    text->setFillColor(1, 1, 1);
    const std::vector<std::string>& list = names(line);
    // Column 0 holds the row's label, so the first name goes to column 1.
    for (size_t k = 0; k < list.size(); ++k) addCell(*own, row, static_cast<int>(k) + 1, list[k]);
  }
  setPosition(xPosition, yPosition, anchorX, anchorY);
}

void attackTest::addCell(platform::Group& own, int row, int column, const std::string& name) {
  // With the default size, row 2 and column 3 put the cell's top left corner at x 240, y 20 and
  // the centre of its text at x 280, y 30.
  const double y = (row - 1) * height;
  platform::Rect* cell = widget::atTopLeft(platform::newRect(&own, 0, 0, width, height), width * column, y);
  // Light grey first in the first row, white first in the second.
  const bool grey = (column % 2 == 1) == (row == 1);
  const double shade = grey ? 0.8 : 1;
  cell->setFillColor(shade, shade, shade);
  platform::Text* text = platform::newText(
      &own, {.text = name, .x = width * column + width / 2, .y = y + height / 2, .font = systemFont});
  text->setFillColor(0, 0, 0);
  // The listener captures copies and not `this`, so it does not depend on the panel object's
  // lifetime. Only the end of a touch plays; the other phases just return true.
  cell->addTouchListener([name, row](const platform::TouchEvent& event) {
    if (event.phase == platform::TouchPhase::Ended) play(name, row);
    return true;
  });
}

void attackTest::setPosition(double x, double y, double ax, double ay) {
  if (platform::Group* own = group.get()) widget::setPosition(*own, width, height, {x, y, ax, ay});
}

void attackTest::setVisibility(double alpha, bool hitTestable) {
  if (platform::Group* own = group.get()) widget::setVisibility(*own, alpha, hitTestable);
}

// Resetting the handle makes a second call do nothing, which the destructor relies on after an
// explicit `remove`.
void attackTest::remove() {
  if (platform::Group* own = group.get()) own->removeSelf();
  group = {};
}
