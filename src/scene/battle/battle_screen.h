#pragma once
// The battle screen's display tree: the touch blocker, the main group with
// the camera group and its layers, the environment group, the two panel
// groups and the emote group with the spectator counter, laid out by the
// duel's environment, with the background and grounds of the time of day.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "module/gui/class_box.h"
#include "module/gui/class_touch_blocker.h"
#include "module/pixelFont/text_box.h"
#include "platform/display.h"
#include "platform/handle.h"

struct DuelView;

namespace battle_screen {

// How the background group sits by the duel's `backgroundEnvironment`.
struct Framing {
  double scale = 1;    // times scaleN
  double offsetX = 0;  // from the content centre, times scaleN
  double offsetY = 0;
  bool operator==(const Framing&) const = default;
};
// "arena", "inside", "beach" and "rooftop" have their own; any other name the default.
Framing framingOf(std::string_view environment);
// "day" or "night" by the server's hour, always "day" on a map marked `inside`.
std::string daytime();
// The picture of an environment at a time of day ("backgrounds" or
// "grounds"); nothing for a name that is not one plain name.
std::optional<std::string> picturePath(std::string_view kind, std::string_view environment,
                                       std::string_view daytime);

// The layers of one screen. The main group (a spectator's: the clipping
// frame holding it) and the touch blocker are the roots; every other group
// lives in the main group.
struct Layers {
  std::unique_ptr<class_touch_blocker> touchBlocker;
  std::unique_ptr<class_box> frameBox;          // spectators only
  platform::Handle<platform::Container> frame;  // spectators only: clips the main group
  platform::Handle<platform::Group> mainGroup;
  platform::Handle<platform::Group> cameraGroup;
  platform::Handle<platform::Group> backgroundGroup;
  platform::Handle<platform::Image> enemyGround;
  platform::Handle<platform::Group> enemyEvoGroup;
  platform::Handle<platform::Image> playerGround;
  platform::Handle<platform::Group> atkSpriteGroupBack;
  platform::Handle<platform::Group> playerEvoGroup;
  platform::Handle<platform::Group> atkSpriteGroupFront;
  platform::Handle<platform::Group> environmentGroup;
  platform::Handle<platform::Group> playerStatsGroup;
  platform::Handle<platform::Group> enemyStatsGroup;
  platform::Handle<platform::Group> emoteGroup;
  std::unique_ptr<pixel_font_box::TextBox> spectatorCounter;
  std::vector<std::unique_ptr<pixel_font_box::TextBox>> spectatorNames;  // under a spectator's frame

  // The group the screen's close fades and removes.
  platform::Group* root() const;
};

// Builds the screen of the duel in front of everything: own duel, or
// watched; a tap on a watcher's dimmed area outside the frame calls `onLeaveTap`.
Layers buildBattleScreen(const DuelView& view, bool spectator, std::function<void()> onLeaveTap = {});

}  // namespace battle_screen
