// The surf board under an actor and the boost's wake behind it.
#include "scene/world/actor/actor_surf.h"

#include <vector>

#include "data/data.h"
#include "data/sheet_cache.h"
#include "module/assets/preloadSheets.h"
#include "module/net/client.h"
#include "module/sound/music.h"
#include "platform/console.h"
#include "platform/display.h"
#include "scene/world/actor/actor.h"
#include "scene/world/actor/directions.h"

namespace actor_surf {
namespace {

using platform::ImageSheet;
using platform::Sprite;
using platform::SpriteSequence;

constexpr const char* boostSheetPath = "assets/images/actor/surfboard_boost.png";
constexpr int boostFrameWidth = 112;
constexpr int boostFrameHeight = 96;
constexpr int boostFrames = 45;
// Five columns of 112 make 560, so the 45 frames fill nine rows.
constexpr int boostSheetWidth = 560;
constexpr double boostY = 8;
constexpr double startTime = 600;
constexpr double loopTime = 300;

// Names are a direction and a part. A start plays once, and its end is what lets startLoop switch
// to the loop, which has no loop count and keeps running. Eight start frames in 600 ms last 75 ms
// each, three loop frames in 300 ms last 100 ms each.
const std::vector<SpriteSequence>& boostSequences() {
  static const std::vector<SpriteSequence> table = {
      {.name = "1_start", .frames = {12, 13, 14, 15, 16, 17, 18, 19}, .time = startTime, .loopCount = 1},
      {.name = "1_loop", .frames = {22, 20, 21}, .time = loopTime},
      {.name = "2_start", .frames = {34, 35, 35, 36, 37, 38, 39, 40, 41}, .time = startTime, .loopCount = 1},
      {.name = "2_loop", .frames = {43, 41, 42}, .time = loopTime},
      {.name = "3_start", .frames = {1, 2, 3, 4, 5, 6, 7, 8}, .time = startTime, .loopCount = 1},
      {.name = "3_loop", .frames = {11, 9, 10}, .time = loopTime},
      {.name = "4_start", .frames = {23, 24, 25, 26, 27, 28, 29, 30}, .time = startTime, .loopCount = 1},
      {.name = "4_loop", .frames = {33, 31, 32}, .time = loopTime},
  };
  return table;
}

std::shared_ptr<const ImageSheet> boostSheet() {
  return cachedSheet(data(), boostSheetPath, [](const std::string& path) {
    return ImageSheet::grid(path, boostFrameWidth, boostFrameHeight, boostFrames, boostSheetWidth);
  });
}

// The wake trails behind the surfer: it uses the sequences of the opposite direction.
std::string wakeSequence(int direction, const char* part) {
  return std::to_string(directions::opposite(direction)) + part;
}

// The result is always 1 to 4, which callSurfBoard relies on when it indexes boardSprites. A
// missing colour is quietly 1; text, fractions or a number such as 7 also give 1, but with a
// console line.
long long colorOf(const Json& color) {
  if (color.is_null()) return 1;
  const auto number = json::asInteger(color);
  if (number && *number >= 1 && *number <= 4) return *number;
  platform::console::print("Unknown surf board colour " + json::dump(color) + ": colour 1 instead");
  return 1;
}

void removeBoard(actor& a) {
  if (Sprite* board = a.surfBoard.get()) board->removeSelf();
  a.surfBoard = {};
}

// The start has played: the loop of the direction the surfer faces now.
void startLoop(actor& a) {
  Sprite* boost = a.surfBoostSprite.get();
  // The flag makes a repeated end event harmless to a loop already running. The direction is read
  // here, so a turn made during the start shows in the loop.
  if (boost == nullptr || a.surfBoostInLoop) return;
  boost->setSequence(wakeSequence(a.direction, "_loop"));
  a.surfBoostInLoop = true;
  boost->play();
}

}  // namespace

// Built from npcNum, so starting and stopping reach the same channel: "player" gives
// "player_bubbleloop".
std::string boostChannel(const actor& a) {
  return a.npcNum + "_bubbleloop";
}

void callSurfBoard(actor& a, const Json& color) {
  // The old board goes before the new one is looked up, so if that fails the actor is left without
  // a board, with its size and flags unchanged.
  removeBoard(a);
  const long long number = colorOf(color);
  // Colours count from 1 and the array from 0: colour 3 reads index 2, sprite 950.
  const std::string id = std::to_string(boardSprites[number - 1]);
  Data& d = data();
  const Json entry = json::getObject(d.spriteCatalog, id);
  const auto sheet =
      entry.empty() ? nullptr : preloadSheets::spriteSheet(d, id, json::getString(entry, "ver"));
  platform::Group* own = a.group();
  if (!sheet || own == nullptr)
    return platform::console::print("No surf board: sprite " + id + " cannot be drawn");
  // The actor takes the board's size from the catalog; manageCollisionMap passes this width on
  // when it works out the occupied tiles.
  a.width = static_cast<int>(json::getInt(entry, "sprite_width"));
  a.height = static_cast<int>(json::getInt(entry, "sprite_height"));
  Sprite* board = platform::newSprite(own, sheet, actor::catalogSequences(entry));
  // The board has to be the lowest child: it lies under the body, and surfBoost inserts the wake
  // at index 1 on that assumption.
  board->toBack();
  a.surfBoard = board;
  a.surfMiniGame = true;
  a.isSwimming = true;
  a.waterMask("remove");
  // Sends the checked number, not the raw value, so the server gets the colour that is drawn.
  if (a.npcNum == "player") client::send({{"action", "callSurfBoard"}, {"space", "user"}, {"color", number}});
}

void removeSurfBoard(actor& a) {
  removeBoard(a);
  stopSurfBoost(a);
  if (a.npcNum == "player") client::send({{"action", "removeSurfBoard"}, {"space", "user"}});
}

void surfBoost(actor& a) {
  platform::Group* own = a.group();
  // These checks come before the sound, so a refused boost leaves no endless loop playing and a
  // second call does not restart the first.
  if (own == nullptr || !a.surfBoard || a.surfBoostSprite) return;
  music::playSound("bubbleloop", {.loops = -1, .actor = &a, .channelKey = boostChannel(a)});
  Sprite* boost = platform::newSprite(own, boostSheet(), boostSequences());
  own->insert(*boost, 1);  // just above the board
  boost->y = boostY;
  boost->setSequence(wakeSequence(a.direction, "_start"));
  a.surfBoostSprite = boost;
  a.surfBoostInLoop = false;
  // The listener holds a handle because the actor may be gone when the start ends. It is set
  // before play() so that the end is not missed.
  boost->onSprite = [surfer = platform::Handle<actor>(&a)](platform::SpritePhase phase) {
    if (actor* shown = surfer.get(); shown != nullptr && phase == platform::SpritePhase::Ended)
      startLoop(*shown);
  };
  boost->play();
}

// Can be called without a boost, as removeSurfBoard does: the channel is stopped either way.
// Emptying the handle is what allows the next surfBoost.
void stopSurfBoost(actor& a) {
  if (Sprite* boost = a.surfBoostSprite.get()) boost->removeSelf();
  a.surfBoostSprite = {};
  a.surfBoostInLoop = false;
  music::stopChannel(boostChannel(a));
}

void load() {
  actorSlots().callSurfBoard = [](actor& a, const Json& color) { callSurfBoard(a, color); };
}

}  // namespace actor_surf
