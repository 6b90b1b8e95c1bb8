#pragma once
// The attack sprites: one sheet, frame sequence and placement row per sprite
// name, and the sprites playing over the battlefield, each drawn at the evo
// it starts from, at the other evo, or travelling between them.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/display.h"
#include "platform/handle.h"
#include "platform/transition.h"

class vivo;

namespace attacks_animations {

inline constexpr std::string_view sheetFolder = "scene/battle/attacks/images/";

// The frame grid of a sheet; frames are numbered row by row from the top left.
struct SheetLayout {
  double frameSize = 0;  // frames are square
  int frames = 0;
  double sheetWidth = 0;
  double sheetHeight = 0;
};
// The six layouts, the 80 x 80 one of most sprites first.
const std::vector<SheetLayout>& layouts();

// How a sprite that starts at the opponent's evo is flipped.
enum class Mirroring { both, horizontal, vertical, none };

// A pair of values: the first at (or for) the own evo, the second at the opponent's.
using Pair = std::pair<double, double>;

struct SpriteRow {
  double duration = 0;  // ms over which the sequence plays once
  int layer = 1;        // 1: the back sprite group, 2: the front one
  double travel = 0;    // above 0: ms to the other evo; 0: shown there; -1: kept where it starts
  Mirroring mirroring = Mirroring::both;
  Pair yOffset{0, 0};
  Pair xOffset{0, 0};
  std::optional<Pair> rotation{};
};

struct SpriteEntry {
  std::string name{};
  std::string file{};  // in sheetFolder
  SheetLayout layout{};
  SpriteRow row{};
  std::vector<int> sequence{};  // 1-based sheet frames in playing order
};

// The 67 sprites by name, made once.
const std::vector<SpriteEntry>& table();
const SpriteEntry* entry(std::string_view name);

// Where a sprite stands and how it moves, in the sprite group's coordinates.
struct Placement {
  platform::Point start{};
  platform::Point end{};  // equal to start unless it travels
  double startScale = 1;  // the depth scale, before the mirror factors
  double endScale = 1;
  double mirrorX = 1;
  double mirrorY = 1;
  double rotation = 0;
  double travelMs = 0;  // 0: it does not move
};
// The placement of a sprite started at `trainer`'s evo ("player" or
// "enemy"), the evos' origins given in the sprite group's coordinates.
Placement place(const SpriteRow& row, std::string_view trainer, platform::Point ownEvo,
                platform::Point opponentEvo);

// What the users set: the two sprite groups and the two evo sprites.
struct Fields {
  platform::Handle<platform::Group> atkSpriteGroupBack{};
  platform::Handle<platform::Group> atkSpriteGroupFront{};
  platform::Handle<vivo> playerVivo{};
  platform::Handle<vivo> enemyVivo{};
};
Fields& fields();

// One playing sprite.
struct LiveSprite {
  std::string theType{};
  std::string trainer{};
  std::function<void()> callback{};
  platform::Handle<platform::Sprite> sprite{};
  platform::TransitionHandle moving{};
  platform::TransitionHandle scaling{};
};
const std::vector<std::shared_ptr<LiveSprite>>& liveSprites();

// Plays the named sprite from `trainer`'s evo; the callback comes once its
// sequence has played, just before it goes. Without both evo sprites, or
// for a name not in the table, nothing is drawn, a console line says why
// and the callback comes at once, so that no choreography waits for ever.
void play(std::string_view name, std::string_view trainer, std::function<void()> callback = {});
// Takes every playing sprite away at once; none of their callbacks come.
void stop();

}  // namespace attacks_animations
