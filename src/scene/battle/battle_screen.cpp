// The battle screen's layers, framings and pictures.
#include "scene/battle/battle_screen.h"

#include "data/data.h"
#include "data/world_records.h"
#include "module/hooks.h"
#include "module/pixelFont/pixel_font_box.h"
#include "module/timeModule.h"
#include "platform/files.h"
#include "scene/battle/battle_slots.h"
#include "scene/battle/duel_view.h"

namespace battle_screen {
namespace {

// Builds the display tree of one duel screen and works out which pictures it shows.
// buildBattleScreen makes the touch blocker, then the main group, then fills that group with
// camera, panels, emotes and, for a watcher, the names. The builders share one Layers struct and
// hang their groups on its mainGroup, so that has to be set first. Groups made later lie over
// earlier ones, which makes the order of calls the stacking order too.
constexpr double cameraScale = 0.9;
constexpr double ownCameraY = 80;
constexpr double watchedCameraY = 100;
constexpr double backgroundWidth = 668;
constexpr double backgroundHeight = 384;
constexpr double groundSide = 128;
constexpr double blockerAlpha = 0.5;
constexpr double counterWidth = 70;
constexpr double watchedCounterY = 5;
// A watcher's frame: narrower and lower than the display by these (times scaleN).
constexpr double frameInsetX = 58;
constexpr double frameInsetY = 8;
// Two units more than the box's insets, so the clip starts one unit inside the box on each side;
// buildFrame steps the box back by that same one unit.
constexpr double clipInsetX = 60;
constexpr double clipInsetY = 10;
constexpr double nameMargin = 3;

// A place on the battlefield: a scale and an offset from the content centre,
// both in layout units (times scaleN).
struct Place {
  double scale = 1;
  double x = 0;
  double y = 0;
};
constexpr Place enemyPlace{0.75, 50, -30};
constexpr Place playerPlace{1, -80, -10};
constexpr Place attackSpritePlace{1, 0, -20};
constexpr double statsX = 84;
constexpr double statsY = 17;

// The offset is multiplied by scaleN but not by the place's own scale, so changing a scale leaves
// the position alone. With scaleN 2, enemyPlace gives scale 1.5 at 100 right of and 60 above the
// content centre. Under the camera these are camera coordinates, which the camera then shrinks and
// shifts.
platform::Group* placedGroup(platform::Group* parent, Place place) {
  const Data& d = data();
  platform::Group* group = platform::newGroup(parent);
  group->xScale = group->yScale = place.scale * d.scaleN;
  group->x = d.contentWidth / 2 + place.x * d.scaleN;
  group->y = d.contentHeight / 2 + place.y * d.scaleN;
  return group;
}

platform::Group* scaledGroup(platform::Group* parent) {
  platform::Group* group = platform::newGroup(parent);
  group->xScale = group->yScale = data().scaleN;
  return group;
}

// A ground under an evo group, at the same place and scale.
platform::Image* groundAt(platform::Group* camera, Place place, const std::optional<std::string>& path) {
  platform::Group* holder = placedGroup(camera, place);
  return platform::newImageRect(holder, path.value_or(""), groundSide, groundSide);
}

void buildCamera(Layers& layers, const DuelView& view, bool spectator) {
  const Data& d = data();
  platform::Group* camera = platform::newGroup(layers.mainGroup.get());
  // An eighth of the width. With content 1000 wide the camera stands at 125, and a group at its
  // centre, 500, shows at 125 + 500 * 0.9 = 575.
  camera->x = d.contentWidth / 2 / 4;
  camera->y = spectator ? watchedCameraY : ownCameraY;
  camera->xScale = camera->yScale = cameraScale;
  layers.cameraGroup = camera;

  const std::string environment = json::getString(view.duel, "backgroundEnvironment");
  const std::string time = daytime();
  const Framing framing = framingOf(environment);
  platform::Group* background = placedGroup(camera, {framing.scale, framing.offsetX, framing.offsetY});
  // Without a path the group stays empty, but it is still framed and kept in the layers.
  if (const auto path = picturePath("backgrounds", environment, time))
    platform::newImageRect(background, *path, backgroundWidth, backgroundHeight);
  layers.backgroundGroup = background;

  const std::optional<std::string> ground = picturePath("grounds", environment, time);
  layers.enemyGround = groundAt(camera, enemyPlace, ground);
  layers.enemyEvoGroup = placedGroup(camera, enemyPlace);
  layers.playerGround = groundAt(camera, playerPlace, ground);
  // The two attack groups share one place, so a sprite has the same coordinates in either and only
  // its depth differs: this one lies over the enemy and under the player's evo, the front one over
  // both.
  layers.atkSpriteGroupBack = placedGroup(camera, attackSpritePlace);
  layers.playerEvoGroup = placedGroup(camera, playerPlace);
  layers.atkSpriteGroupFront = placedGroup(camera, attackSpritePlace);
}

void buildPanels(Layers& layers, const DuelView& view) {
  const Data& d = data();
  layers.environmentGroup = scaledGroup(layers.mainGroup.get());
  for (const bool own : {true, false}) {
    platform::Group* group = scaledGroup(layers.mainGroup.get());
    // The own side goes left of the centre and the enemy right. With scaleN 2 they stand 168
    // either way, at y 34.
    group->x = d.contentWidth / 2 + (own ? -statsX : statsX) * d.scaleN;
    group->y = statsY * d.scaleN;
    (own ? layers.playerStatsGroup : layers.enemyStatsGroup) = group;
    // The group is already scaled, placed and stored here, so the panel module only has to fill
    // it.
    hooks::callSlot(battle_slots::slots().panels.create, own ? "player" : "enemy", group, view);
  }
}

void buildEmotes(Layers& layers, const DuelView& view, bool spectator) {
  platform::Group* emotes = scaledGroup(layers.mainGroup.get());
  layers.emoteGroup = emotes;
  layers.spectatorCounter = pixel_font_box::newTextBox(
      "font_5normal", "",
      {.width = counterWidth, .letterSpacing = 1, .displayedLinesNum = 1, .layer = emotes});
  layers.spectatorCounter->setPosition(data().displayCenterX, spectator ? watchedCounterY : 0, 0.5, 0);
  layers.spectatorCounter->drawText();
  // Starts empty and hidden; battle_spectate::updateSpectators gives it text and shows it.
  layers.spectatorCounter->hide();
  battle_slots::Slots& slots = battle_slots::slots();
  if (!spectator) {
    hooks::callSlot(slots.commands.create, view);
    hooks::callSlot(slots.commands.fadeMain, "out");
  }
  hooks::callSlot(slots.emotes.create, emotes, spectator);
  // The command slot has run by now, so this lifts the emotes over whatever it added to the main
  // group. The counter lives in this group as well and can't be seen while the group is invisible.
  emotes->toFront();
  emotes->isVisible = false;
}

// A watcher's clipping frame holds the main group level with the content's
// left edge and from its own top, so that the panels' name lines stay inside
// it; the framed box under it swallows taps on its area.
void buildFrame(Layers& layers) {
  const Data& d = data();
  const double left = clipInsetX / 2 * d.scaleN;
  const double top = clipInsetY / 2 * d.scaleN;
  // Made before the clipping container so that it lies beneath it.
  layers.frameBox = class_box::create({.width = d.displayWidth - frameInsetX,
                                       .height = d.displayHeight - frameInsetY,
                                       .xPosition = left - d.scaleN,
                                       .yPosition = top - d.scaleN,
                                       .scale = d.scaleN,
                                       .sheetImageName = "mon_box_sheet",
                                       .touchBlocker = true});
  platform::Container* frame = platform::newContainer(nullptr, d.contentWidth - clipInsetX * d.scaleN,
                                                      d.contentHeight - clipInsetY * d.scaleN);
  frame->anchorX = frame->anchorY = 0;
  frame->x = left;
  frame->y = top;
  layers.frame = frame;
  platform::Group* main = platform::newGroup(frame);
  // Undoes the frame's shift sideways only. With scaleN 2 the frame stands at 60, 10 and the group
  // at -60 inside it, so x 0 is still the content's left edge while y 0 lands 10 lower.
  main->x = -left;
  layers.mainGroup = main;
}

// The trainers' names (other players' text, drawn as typed) at the frame's
// lower corners: the watched side's at the left.
void buildNames(Layers& layers, const DuelView& view) {
  const Data& d = data();
  platform::Group* names = scaledGroup(layers.mainGroup.get());
  const double left = frameInsetX / 2 + nameMargin;
  // The main group stands the frame's top inset lower than the display.
  const double bottom = d.displayHeight - frameInsetY / 2 - clipInsetY / 2 - nameMargin;
  // Positions count from 1 and end at the first one without a user. Skipped types still use up a
  // position, which keeps the comparison with playerActorId right.
  for (int position = 1; const Json* user = view.user(position); ++position) {
    const std::string type = json::getString(*user, "type");
    if (type != "human" && type != "npc") continue;
    const bool watched = position == view.playerActorId;
    auto name = pixel_font_box::newTextBox("font_5normal_outlined", json::getString(*user, "name"),
                                           {.wordSpacing = 3, .layer = names, .literal = true});
    name->setPosition(watched ? left : d.displayWidth - left, bottom, watched ? 0 : 1, 1);
    name->drawText();
    // The layers own the text boxes; a box left in the local pointer would be destroyed at the end
    // of the turn.
    layers.spectatorNames.push_back(std::move(name));
  }
}

}  // namespace

Framing framingOf(std::string_view environment) {
  if (environment == "arena") return {0.88, -32, -16};
  if (environment == "inside") return {0.88, -32, 8};
  if (environment == "beach") return {1, -32, 0};
  if (environment == "rooftop") return {1, -32, -22};
  return {1, 0, 36};
}

// Follows the player's map_id to its map record. If any link is missing, entry stays null and the
// clock decides.
std::string daytime() {
  const Data& d = data();
  const Json place = json::getObject(d.playerData, "localization");
  const Json* map = json::find(place, "map_id");
  const auto id = map != nullptr ? mapIdOf(*map) : std::nullopt;
  const Json* entry = id ? mapEntry(*id) : nullptr;
  if (entry != nullptr && json::getBool(*entry, "inside")) return "day";
  return timeModule::getDaytime();
}

// Only the environment is checked by join, so kind and daytime have to be plain words from the
// caller. "grounds", "beach" and "night" give a path ending in grounds/beach/night.png. Whether
// the picture exists is not checked here.
std::optional<std::string> picturePath(std::string_view kind, std::string_view environment,
                                       std::string_view daytime) {
  const std::string folder = "scene/battle/images/" + std::string(kind);
  const auto path = platform::files::join(folder, environment, platform::NameKind::single);
  if (!path) return std::nullopt;
  return path->generic_string() + "/" + std::string(daytime) + ".png";
}

// frame is set only for a watcher, and the main group hangs inside it, so removing the frame takes
// the whole tree along. The touch blocker and the frame box are not under this root; Layers holds
// them separately.
platform::Group* Layers::root() const {
  if (platform::Container* clip = frame.get()) return clip;
  return mainGroup.get();
}

Layers buildBattleScreen(const DuelView& view, bool spectator, std::function<void()> onLeaveTap) {
  Layers layers;
  // Comes first so that it lies behind the rest of the screen. In an own duel it gets no callback,
  // so a tap on it can't leave the battle.
  layers.touchBlocker = class_touch_blocker::create(
      {.background = "black", .alpha = blockerAlpha, .touchCallback = spectator ? onLeaveTap : nullptr});
  if (spectator) {
    buildFrame(layers);
  } else {
    layers.mainGroup = platform::newGroup(nullptr);
  }
  buildCamera(layers, view, spectator);
  buildPanels(layers, view);
  buildEmotes(layers, view, spectator);
  if (spectator) buildNames(layers, view);
  return layers;
}

}  // namespace battle_screen
