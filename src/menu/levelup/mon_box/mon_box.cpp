/*
 * Draws one party evo as a row with icon, name, level, HP and XP bars, and animates the XP bar to
 * a growth record's values. build lays out the parts and drawBars fills them from monData.
 * updateExp then picks a run: levelRun fills the bar once per level gained, raising the level in
 * monData as it goes, while steadyRun moves the bar within the level and pulses it. Both move the
 * bar through runBar and end by calling onDone. The pulse is held apart from the other transitions
 * so that it can be stopped alone.
 */
#include "menu/levelup/mon_box/mon_box.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "data/data.h"
#include "data/evo_records.h"
#include "module/gui/class_box.h"
#include "module/pixelFont/pixel_font_box.h"
#include "module/sound/sound_service.h"
#include "scene/battle/battle_colors.h"

namespace levelup_rows {
namespace {

constexpr double iconSide = 38;
constexpr double iconX = -4;
constexpr double iconY = -8;
constexpr double barX = 51;
constexpr double hpY = 14;
constexpr double xpY = 20;
constexpr double barHeight = 2;
constexpr double markX = 44;
constexpr double cornerIcon = 12;
constexpr double boostSide = 10;
constexpr double lowHp = 10;
constexpr double msPerLevelXp = 5;
constexpr double msPerSteadyBar = 1000;
constexpr double pulseMs = 200;
constexpr double pulseAlpha = 0.7;
constexpr double bounceUpMs = 100;
constexpr double bounceDownMs = 100;
constexpr platform::Color frame{0.02, 0.15, 0.165};
constexpr platform::Color red{0.9, 0.2, 0.2};
constexpr platform::Color orange{0.95, 0.55, 0.15};
constexpr platform::Color green{0.25, 0.8, 0.3};
constexpr platform::Color blue{0.25, 0.55, 0.95};
const std::string folder = "menu/levelup/mon_box/";

platform::Image* imageAt(platform::Group* parent, const std::string& path, double x, double y, double side) {
  platform::Image* image = platform::newImageRect(parent, path, side, side);
  image->anchorX = 0;
  image->anchorY = 0;
  image->x = x;
  image->y = y;
  return image;
}

platform::Rect* rectAt(platform::Group* parent, double x, double y, double width, platform::Color color) {
  platform::Rect* rect = platform::newRect(parent, x, y, width, barHeight);
  rect->anchorX = 0;
  rect->anchorY = 0;
  rect->setFillColor(color.r, color.g, color.b, color.a);
  return rect;
}

// The half-transparent ground with its dark frame, and the bar on it.
platform::Rect* barAt(platform::Group* parent, double y, platform::Color color) {
  // The frame reaches one unit past the bar on all sides and is drawn first, so the ground and the
  // bar lie over it. The returned bar has width 0 until drawBars sets it.
  rectAt(parent, barX - 1, y - 1, mon_box::barLength + 2, frame)->height = barHeight + 2;
  rectAt(parent, barX, y, mon_box::barLength, {1, 1, 1, 0.5});
  return rectAt(parent, barX, y, 0, color);
}

// The nickname wins over the species name; with neither, the name is empty.
std::string displayName(const Json& evo) {
  const std::string nickname = json::getString(evo, "nickname");
  if (!nickname.empty()) return nickname;
  const Json* species = evo_records::speciesOf(evo);
  return species != nullptr ? json::getString(*species, "evo_name") : "";
}

std::string iconPath(const Json& evo) {
  // A variant takes precedence; the species' sprite_id serves when the variant is missing or
  // empty.
  std::string id = json::has(evo, "variant") ? json::asString(evo["variant"]).value_or("") : "";
  const Json* species = evo_records::speciesOf(evo);
  if (id.empty() && species != nullptr && json::has(*species, "sprite_id"))
    id = json::asString((*species)["sprite_id"]).value_or("");
  return "assets/images/mon/icons/" + id + ".png";
}

double widthFor(double xp, double nextLvl) {
  // 150 of 200 fills three quarters, and 250 of 200 stops at the full length. A limit of zero or
  // less gives an empty bar instead of a division by zero.
  return nextLvl > 0 ? std::clamp(mon_box::barLength * xp / nextLvl, 0.0, mon_box::barLength) : 0;
}

}  // namespace

// Doubles with each level: 200 at level 1, 400 at level 2, 3200 at level 5.
double nextLevelXp(double lvl) {
  return std::pow(2.0, lvl) * 100;
}

std::unique_ptr<mon_box> mon_box::create(MonBoxOptions options, platform::Group& parent) {
  std::unique_ptr<mon_box> row(new mon_box(std::move(options)));
  row->build(parent);
  return row;
}

mon_box::~mon_box() {
  remove();
}

void mon_box::build(platform::Group& parent) {
  platform::Group* own = platform::newGroup(&parent);
  group = own;
  own->x = xPosition;
  own->y = yPosition;
  back = class_box::create({.width = width, .height = height, .sheetImageName = "mon_box_sheet"}, own);
  imageAt(own, folder + "mon_shadow.png", iconX, iconY, iconSide);
  imageAt(own, iconPath(monData), iconX, iconY, iconSide);
  nameText =
      pixel_font_box::newTextBox("font_5normal_outlined", displayName(monData),
                                 {.width = 80, .textAlign = pixel_font_box::Align::Left, .layer = own});
  nameText->setPosition(barX - 8, 3, 0, 0);
  nameText->drawText();
  levelText = pixel_font_box::newTextBox("font_4normal", "L." + std::to_string(json::getInt(monData, "lvl")),
                                         {.layer = own});
  levelText->setPosition(iconX + iconSide - 6, height - 2, 1, 1);
  levelText->drawText();
  imageAt(own, "assets/images/gui/icon/other/heart_5x5.png", markX, hpY - 2, 5);
  imageAt(own, "assets/images/gui/icon/other/arrow_up_5x5.png", markX, xpY - 2, 5);
  hpBar = barAt(own, hpY, green);
  xpBar = barAt(own, xpY, blue);
  // Both icons share the corner. A growth record leads to either levelRun, which shows the arrow,
  // or steadyRun, which may show the candy, so one record does not show both.
  arrowIcon = imageAt(own, folder + "arrow_icon.png", width - cornerIcon - 1, 1, cornerIcon);
  candyIcon = imageAt(own, folder + "candy_icon.png", width - cornerIcon - 1, 1, cornerIcon);
  arrowIcon->isVisible = candyIcon->isVisible = false;
  drawBars();
}

void mon_box::drawBars() {
  const double hpLeft = json::getNumber(monData, "hp_left");
  // Records without hpMax use hp as the maximum.
  const double hpMax = json::getNumber(monData, "hpMax", json::getNumber(monData, "hp"));
  hpBar->width = widthFor(hpLeft, hpMax);
  // The red limit is a fixed amount and is tested first. Of 100 HP, 10 is red, 49 orange and 50
  // green; of 15 HP, 10 is red although it is more than half.
  const platform::Color colour = hpLeft <= lowHp ? red : hpLeft < hpMax / 2 ? orange : green;
  hpBar->setFillColor(colour.r, colour.g, colour.b, colour.a);
  xpBar->width = widthFor(json::getNumber(monData, "xp"), json::getNumber(monData, "next_lvl"));
}

void mon_box::updateExp(const Json* growth, std::function<void()> onDone) {
  // Without growth the bars are just redrawn and onDone is not called.
  if (growth == nullptr) return drawBars();
  showGain(*growth);
  const double nextLvl = json::getNumber(monData, "next_lvl");
  // With no next level there is nothing to run towards, but onDone must still be called, as the
  // result screen waits for it. Past this point the limit is positive, which steadyRun needs for
  // its division.
  if (nextLvl <= 0) {
    xpBar->width = 0;
    if (onDone) onDone();
    return;
  }
  if (json::getInt(*growth, "lvl") > json::getInt(monData, "lvl"))
    return levelRun(*growth, json::getNumber(monData, "xp"), std::move(onDone));
  steadyRun(*growth, std::move(onDone));
}

void mon_box::showGain(const Json& growth) {
  const std::string gain = "+" + std::to_string(json::getInt(growth, "expGained"));
  gainText = pixel_font_box::newTextBox("font_5normal", battle_colors::coloured(gain, {0, 0, 0}),
                                        {.textAlign = pixel_font_box::Align::Left, .layer = group.get()});
  gainText->setPosition(barX + barLength + 2, hpY + 1, 0, 0.5);
  gainText->drawText();
  // The boost icon appears only while the evo has some boost left.
  if (!(evo_records::boostLeft(monData) > 0)) return;
  boostIcon = imageAt(group.get(), "menu/mon_detail/mon_box/xp_boost_active.png", width - boostSide - 2,
                      xpY - boostSide / 2, boostSide);
}

void mon_box::levelRun(const Json& growth, double startXp, std::function<void()> onDone) {
  const double nextLvl = json::getNumber(monData, "next_lvl");
  // The growth record is copied into the callback, because the run ends long after the caller's
  // reference is gone. At level 2 with 300 of 400 XP, this first run takes 5 * 100 = 500 ms.
  runBar(barLength, msPerLevelXp * std::max(0.0, nextLvl - startXp), [this, growth, startXp, onDone] {
    sound_service::playSound("lvlUp");
    arrowIcon->isVisible = true;
    bounce(*arrowIcon);
    const long long lvl = json::getInt(monData, "lvl") + 1;
    // Level and limit are raised together, since the next round reads both from monData again.
    monData["lvl"] = lvl;
    monData["next_lvl"] = nextLevelXp(static_cast<double>(lvl));
    levelText->setText("L." + std::to_string(lvl));
    levelText->drawText();
    xpBar->width = 0;
    // Levels are passed one at a time, so going from 2 to 4 fills the bar twice before the final
    // run.
    if (lvl < json::getInt(growth, "lvl")) return levelRun(growth, startXp, onDone);
    const double xp = json::getNumber(growth, "xp");
    // The last run starts from the emptied bar. Arriving at level 3 with 200 XP fills a quarter of
    // 800 in 1000 ms, and onDone follows.
    runBar(widthFor(xp, nextLevelXp(static_cast<double>(lvl))), msPerLevelXp * std::max(0.0, xp), onDone);
  });
}

void mon_box::steadyRun(const Json& growth, std::function<void()> onDone) {
  const double nextLvl = json::getNumber(monData, "next_lvl");
  const double startXp = json::getNumber(monData, "xp");
  const double xp = json::getNumber(growth, "xp");
  pulseBar();
  // The time follows the final fill, not the distance moved: ending at 150 of 200 takes 750 ms,
  // even if the bar started at 140.
  runBar(widthFor(xp, nextLvl), msPerSteadyBar * std::max(0.0, xp) / nextLvl,
         [this, growth, startXp, nextLvl, onDone] {
           if (candyDue(growth, startXp, nextLvl)) {
             sound_service::playSound("lvlUp");
             candyIcon->isVisible = true;
             bounce(*candyIcon);
           }
           pulseBar(true);
           if (onDone) onDone();
         });
}

bool mon_box::candyDue(const Json& growth, double startXp, double nextLvl) const {
  // This is reached when the record brings no higher level. A start of 3100 plus 150 gained passes
  // a limit of 3200, so the level decides next; 3100 plus 50 would not.
  if (startXp + json::getNumber(growth, "expGained") < nextLvl) return false;
  const long long lvl = json::getInt(monData, "lvl");
  const Json* species = evo_records::speciesOf(monData);
  const bool threeForms = species != nullptr && json::getArray(*species, "evo_forms").size() == 3;
  // Level 5 counts for all species, level 9 just for those with exactly three evo_forms.
  return lvl == 5 || (lvl == 9 && threeForms);
}

void mon_box::runBar(double toWidth, double ms, std::function<void()> then) {
  // The bar starts from whatever width it has now, so callers that want a run from empty set it to
  // 0 first.
  transitions.emplace_back(
      platform::transition::to(xpBar.get(), {.time = ms, .width = toWidth, .onComplete = [then] {
                                               if (then) then();
                                             }}));
}

void mon_box::bounce(platform::Image& icon) {
  // The resting height is taken before the icon moves, so the second half brings it back to the
  // same place.
  const double y = icon.y;
  transitions.emplace_back(platform::transition::to(
      &icon, {.time = bounceUpMs, .y = y - 1, .onComplete = [this, &icon, y] {
                transitions.emplace_back(platform::transition::to(&icon, {.time = bounceDownMs, .y = y}));
              }}));
}

void mon_box::pulseBar(bool stop) {
  // Ends a running pulse, which may leave the bar half faded; the alpha is therefore put back to 1
  // below.
  pulse = {};
  if (xpBar.get() == nullptr) return;
  xpBar->alpha = 1;
  if (!stop) pulseDown();
}

void mon_box::pulseDown() {
  // Fades to 0.7 and back in 400 ms, then calls itself, so it goes on until pulseBar or remove
  // replaces the pulse.
  pulse = platform::transition::to(xpBar.get(), {.time = pulseMs, .alpha = pulseAlpha, .onComplete = [this] {
                                                   // The finished transition is let go first, so that
                                                   // assigning the next one does not cancel it from
                                                   // within its own callback.
                                                   pulse.release();
                                                   pulse = platform::transition::to(
                                                       xpBar.get(),
                                                       {.time = pulseMs, .alpha = 1, .onComplete = [this] {
                                                          pulse.release();
                                                          pulseDown();
                                                        }});
                                                 }});
}

void mon_box::remove() {
  // The transitions stop first, because their callbacks use the level text, the bar and the icons
  // taken down below.
  transitions.clear();
  pulse = {};
  back.reset();
  nameText.reset();
  levelText.reset();
  gainText.reset();
  if (platform::Group* own = group.get()) own->removeSelf();
}

}  // namespace levelup_rows
