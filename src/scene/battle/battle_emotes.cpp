// The battle's emote block and the emotes shown in the three corners.
#include "scene/battle/battle_emotes.h"

#include <array>
#include <deque>
#include <memory>
#include <optional>

#include "data/data.h"
#include "module/input/emoji_block.h"
#include "module/pixelFont/pixel_font_box.h"
#include "platform/console.h"
#include "platform/display.h"
#include "platform/runtime.h"
#include "platform/timer.h"
#include "scene/battle/battle_slots.h"
#include "scene/battle/battle_state.h"

namespace battle_emotes {
namespace {

constexpr double shownMs = 2000;
constexpr std::size_t perCorner = 3;
constexpr double stepDown = 24;
constexpr double wideImage = 18;  // wider images are the large kind
constexpr double largeSide = 50;
constexpr double nameWidth = 50;
constexpr double nameDrop = 4;  // the name's top under the image's
constexpr double blockMargin = 6;
constexpr double frameInsetX = 29;  // a watcher's frame edge from the display's
constexpr double frameTop = 4;
constexpr double frameBlockRoom = 48;

enum Corner { own, opponent, watchers };

// One emote shown: its image, the sender's name and its hide timer.
struct Shown {
  // Looked up through the handle and tested at every use, because the image lives in the emote
  // group and may already be gone.
  platform::Handle<platform::Image> image;
  std::unique_ptr<pixel_font_box::TextBox> name;
  double nameX = 0;
  double nameY = 0;
  double nameAnchor = 0;
  platform::ScopedTimer hide;

  ~Shown() {
    if (platform::Image* shown = image.get()) shown->removeSelf();
  }
  // Image and name move by the same 24, and the new name position is stored, so that the next move
  // starts from it.
  void moveDown() {
    if (platform::Image* shown = image.get()) shown->y += stepDown;
    nameY += stepDown;
    name->setPosition(nameX, nameY, nameAnchor, 0);
  }
};

struct Module {
  std::unique_ptr<emoji_block> block;
  // Indexed by Corner, so the size must follow the number of its values. The lists outlive a
  // battle, as the module is static.
  std::array<std::deque<std::unique_ptr<Shown>>, 3> corners;  // newest first
};

Module& module() {
  static Module instance;
  return instance;
}

// With a display height of 320 a watcher's block gets y 4 + 24 = 28 and height 312 - 48 = 264, a
// duellist's y 80 and height 160.
void create(platform::Group* emoteGroup, bool spectator) {
  const Data& d = data();
  const double frameHeight = d.displayHeight - 2 * frameTop;
  module().block =
      emoji_block::create({.xPosition = d.displayWidth - (spectator ? frameInsetX + 1 : blockMargin),
                           .yPosition = spectator ? frameTop + frameBlockRoom / 2 : d.displayHeight / 4,
                           .anchorX = 1,
                           .height = spectator ? frameHeight - frameBlockRoom : d.displayHeight / 2,
                           .player = !spectator,
                           .battle = true},
                          emoteGroup);
}

void remove() {
  Module& m = module();
  // The emotes on show go with the block; otherwise the static lists would carry them into the
  // next battle.
  for (auto& corner : m.corners) corner.clear();
  m.block.reset();
}

// The corner of the sender: the viewed side's, the opponent's, or the watchers'.
Corner cornerOf(const DuelView& view, const Json& userId) {
  const std::optional<std::string> sender = json::asString(userId);
  const auto sent = [&](const Json* user) {
    const Json* id = user != nullptr ? json::find(*user, "userId") : nullptr;
    // The sender is tested first, because two ids that cannot be read as text would otherwise
    // compare equal.
    return sender && id != nullptr && json::asString(*id) == sender;
  };
  if (sent(view.player())) return own;
  if (sent(view.opponent())) return opponent;
  return watchers;
}

struct Placement {
  double imageX = 0;
  double imageY = 0;
  double nameX = 0;
  double nameAnchor = 0;  // 0: the name starts at nameX; 1: it ends there
};

// A watcher's view differs for the opponent alone: the image stands 98 from the right display edge
// at y 56, instead of right of the centre at y 40. The own name starts right of its image, the
// other two end 2 left of theirs.
Placement placementOf(Corner corner, bool spectator) {
  const Data& d = data();
  switch (corner) {
    case own: {
      const double x = d.displayCenterX - 40 * d.scaleX;
      return {x, 40, x + 20, 0};
    }
    case opponent: {
      const double x = spectator ? d.displayWidth - 98 : d.displayCenterX + 28 * d.scaleX;
      return {x, spectator ? 56.0 : 40.0, x - 2, 1};
    }
    case watchers:
      break;
  }
  return {d.displayCenterX + 8, 16, d.displayCenterX + 6, 1};
}

std::unique_ptr<Shown> makeShown(platform::Group& group, const std::string& path, const std::string& userName,
                                 const Placement& place) {
  auto shown = std::make_unique<Shown>();
  platform::Image* image = platform::newImage(&group, path);
  image->anchorX = image->anchorY = 0;
  // The width alone decides, and both sides are set: an image 18 wide keeps its size, one 19 wide
  // becomes 50 by 50.
  if (image->width > wideImage) image->width = image->height = largeSide;
  image->x = place.imageX;
  image->y = place.imageY;
  shown->image = image;
  shown->nameX = place.nameX;
  shown->nameY = place.imageY + nameDrop;
  shown->nameAnchor = place.nameAnchor;
  shown->name = pixel_font_box::newTextBox(
      "font_4normal", userName,
      {.width = nameWidth,
       .textAlign = place.nameAnchor == 0 ? pixel_font_box::Align::Left : pixel_font_box::Align::Right,
       .letterSpacing = 1,
       .displayedLinesNum = 1,
       .layer = &group,
       .literal = true,
       .textCutOff = true,
       .textCutOffText = "..."});
  shown->name->setPosition(shown->nameX, shown->nameY, shown->nameAnchor, 0);
  shown->name->drawText();
  return shown;
}

}  // namespace

void install() {
  battle_slots::Slots& slots = battle_slots::slots();
  slots.emotes.create = create;
  slots.emotes.remove = remove;
  slots.emotes.fadeEmojiBlock = fadeEmojiBlock;
  slots.steps.spectatorEmote = spectatorEmote;
}

void spectatorEmote(const Json& emojiNum, const std::string& userName, const Json& userId) {
  const battle::Screen* screen = battle::openScreen();
  platform::Group* group = screen != nullptr ? screen->layers.emoteGroup.get() : nullptr;
  if (group == nullptr) return;
  const auto number = emojiNum.is_number() ? json::asInteger(emojiNum) : std::nullopt;
  const std::optional<std::string> path = number ? emojiImagePath(*number) : std::nullopt;
  // A number that is missing, of another type or without an image ends here, before the corner's
  // list is touched.
  if (!path) return platform::console::print("Emote without a known number: " + json::dump(emojiNum));
  const Corner corner = cornerOf(screen->view, userId);
  std::deque<std::unique_ptr<Shown>>& shown = module().corners[corner];
  // The oldest emote leaves before the rest move, so a full corner never holds a fourth. In the
  // own corner the newest stands at y 40, the earlier ones at 64 and 88.
  if (shown.size() >= perCorner) shown.pop_back();
  for (const auto& earlier : shown) earlier->moveDown();
  shown.push_front(makeShown(*group, *path, userName, placementOf(corner, screen->watched)));
  // Every emote is shown equally long and the list runs from newest to oldest, so the one whose
  // time is up is the last. The callback keeps the corner instead of a pointer, which a removed
  // emote would leave dangling.
  shown.front()->hide = platform::timer::performWithDelay(shownMs, [corner](const auto&) {
    std::deque<std::unique_ptr<Shown>>& list = module().corners[corner];
    if (!list.empty()) list.pop_back();
  });
}

void fadeEmojiBlock(std::string_view mode) {
  const battle::Screen* screen = battle::openScreen();
  platform::Group* group = screen != nullptr ? screen->layers.emoteGroup.get() : nullptr;
  if (group == nullptr) return;
  const bool watched = screen->watched;
  const DuelView& view = screen->view;
  // A watcher's group stays visible in every mode. A duellist's needs "in" and someone to see the
  // emotes: a watcher or a human opponent.
  group->isVisible = watched || (mode == "in" && (view.spectatorCount() > 0 || view.duelType() == "human"));
}

}  // namespace battle_emotes
