// The status panel: its parts, the bars and numbers, the tick marks, the
// fog, holding it for the maximum and the DNA, its fades and the attack line.
#include "scene/battle/stats/stats.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "data/data.h"
#include "data/evo_records.h"
#include "module/gui/widget.h"
#include "module/pixelFont/pixel_font_box.h"
#include "module/tools.h"
#include "platform/input.h"
#include "scene/battle/battle_colors.h"
#include "scene/battle/duel_view.h"
#include "scene/battle/stats/stats_layout.h"

using pixel_font_box::Align;

namespace {

using namespace stats_layout;

constexpr double fillMs = 200;
constexpr double fadeMs = 500;
constexpr double attackHoldMs = 1000;
constexpr double attackSlideMs = 100;
constexpr double slideDistance = 20;
constexpr double smallFontFrom = 1000;
constexpr int hiddenEnergyAbility = 12;
constexpr pixel_font_box::Rgb white{1, 1, 1};
constexpr pixel_font_box::Rgb maxGrey{0.8, 0.8, 0.8};
constexpr platform::Color back{0.2, 0.2, 0.2, 1};
constexpr platform::Color fogGrey{0.5, 0.5, 0.5, 1};
constexpr platform::Color tickColor{0.157, 0.29, 0.333, 1};

// Plain pointers that own nothing: create() sets them and the destructor clears them.
stats* lastPlayer = nullptr;
stats* lastEnemy = nullptr;

// Returns a reference so that callers can assign through it. Any trainer other than "player"
// shares the enemy's place.
stats*& lastOf(std::string_view trainer) {
  return trainer == "player" ? lastPlayer : lastEnemy;
}

// The number's font: the smaller one for big numbers.
std::string numberFont(double value, bool maximum) {
  // For whole numbers both tests switch at 1000: 999 keeps font_5normal and 1000 takes
  // font_4normal. They differ only for fractions, as a maximum of 999.5 already takes the smaller
  // font.
  const bool small = maximum ? value > smallFontFrom - 1 : value >= smallFontFrom;
  return small ? "font_4normal" : "font_5normal";
}

void setIfDifferent(pixel_font_box::TextBox* box, const std::string& text) {
  // Leaves a box alone when its text is unchanged, so a refresh with the same values sets nothing
  // anew.
  if (box != nullptr && box->text != text) box->setText(text);
}

// A number box centred on its place, made anew when its font changes.
void writeNumber(std::unique_ptr<pixel_font_box::TextBox>& box, platform::Group* parent,
                 const std::string& font, const std::string& text, platform::Point at) {
  if (box && box->fontName() == font) return setIfDifferent(box.get(), text);
  // The new box takes over the hidden state of the old one. Without this, a font change during a
  // hold would bring the current HP back on top of the maximum, as both stand in the same place.
  const bool hidden = box && box->getGroup() != nullptr && !box->getGroup()->isVisible;
  box =
      pixel_font_box::newTextBox(font, text, {.width = numberWidth, .displayedLinesNum = 1, .layer = parent});
  box->setPosition(at.x, at.y, 0.5, 0.5);
  box->drawText();
  box->hide(hidden);
}

const Json* member(const Json& record, std::string_view key) {
  // A key that holds something other than an object is treated as absent, so callers can look
  // inside the result directly.
  const Json* found = json::find(record, key);
  return found != nullptr && found->is_object() ? found : nullptr;
}

}  // namespace

std::unique_ptr<stats> stats::create(StatsOptions options, platform::Group* parent) {
  std::unique_ptr<stats> made(new stats(std::move(options)));
  made->build(parent);
  // Registered only once it is fully built; a newer panel of the same side takes the place of the
  // older.
  lastOf(made->trainer) = made.get();
  return made;
}

stats* stats::last(std::string_view trainer) {
  return lastOf(trainer);
}

stats::~stats() {
  // Ends the lifetime first, so that handles to the panel have expired before its parts are taken
  // down.
  life.end();
  remove();
  // The test matters when a newer panel of this side was made before the old one went: the old one
  // must not clear the newer one's entry.
  if (lastOf(trainer) == this) lastOf(trainer) = nullptr;
}

// ---- reading the duel ----

const Json* stats::user() const {
  // Looked up on each call and never stored, so a change of the shown evo in the duel is seen by
  // the next operation.
  return duelView != nullptr ? duelView->userOfSide(trainer) : nullptr;
}

const Json* stats::entry() const {
  const Json* side = user();
  return side != nullptr ? DuelView::activeEvo(*side) : nullptr;
}

bool stats::wildFoe() const {
  // Spectators are left out, so they get neither catch rows nor chance updates, and their attack
  // line stays at its normal height.
  return trainer == "enemy" && duelView != nullptr && duelView->wild() && !data().spectator;
}

bool stats::fogged() const {
  const Json* side = trainer == "enemy" ? user() : nullptr;
  const Json* field = side != nullptr ? member(*side, "field") : nullptr;
  // The presence of the key is what counts; its value isn't read. The player's own panel is never
  // fogged, because the field is only looked up for the enemy.
  return field != nullptr && field->contains("fog");
}

bool stats::hiddenEnergy() const {
  const Json* shown = trainer == "enemy" ? entry() : nullptr;
  const Json* species = shown != nullptr ? evo_records::speciesOf(*shown) : nullptr;
  return species != nullptr && json::getInt(*species, "ability") == hiddenEnergyAbility;
}

double stats::hpMaxOf(const Json& shown) const {
  const Json* max = json::find(shown, "hpMax");
  // Falls back to "hp" when "hpMax" is missing or isn't a number.
  const auto value = max != nullptr ? json::asNumber(*max) : std::nullopt;
  return value ? *value : json::getNumber(shown, "hp");
}

// ---- building ----

void stats::build(platform::Group* parent) {
  platform::Group* own = platform::newGroup(parent);
  group = own;
  own->alpha = 0;
  const Side side = sideOf(trainer);
  platform::Rect* backing = platform::newRect(own, 0, 0, panelWidth, side.height);
  backing->fill = back;
  makeBars(*own);
  platform::newImageRect(own, std::string(imageFolder) + trainer + "_new.png", frameWidth, side.frameHeight);
  makeTexts(*own);
  if (wildFoe()) makeCatchRows(*own);
  // Tests the duel itself and not wildFoe(), so that spectators of a wild duel see the caught mark
  // too. In a preview the handle stays empty.
  if (trainer == "enemy" && !preview && duelView != nullptr && duelView->wild()) {
    caughtIcon = platform::newImageRect(own, caughtPicture, caughtSide, caughtSide);
    caughtIcon->x = side.caughtX;
    caughtIcon->y = nameBottom - caughtSide / 2;
    caughtIcon->isVisible = json::getInt(duelView->duel, "caughtStatus") == 2;
  }
  own->addTouchListener([this](const platform::TouchEvent& e) { return touch(e); });
}

void stats::makeBars(platform::Group& own) {
  const Side side = sideOf(trainer);
  const auto bar = [&](double y, double height, platform::Color colour) {
    // Bars start at width 0 and are anchored at their left edge, so that later changes of width
    // grow or shrink them at the right end only.
    platform::Image* made = widget::atTopLeft(
        platform::newImageRect(&own, std::string(imageFolder) + "statsline.png", 0, height), side.barX, y);
    made->fill = colour;
    return made;
  };
  hpBar = bar(side.hpY, 3, battle_colors::hpGreen);
  enBar = bar(side.enY, 3, battle_colors::energy);
  if (trainer != "player") return;
  xpBar = bar(xpY, 1, battle_colors::experience);
  // Centres the full XP bar on the group's origin: it runs from -39.5 to 39.5. The enemy's panel
  // has returned above, which leaves xpBar empty there.
  xpBar->x = -xpBarWidth / 2;
}

void stats::makeTexts(platform::Group& own) {
  const Side side = sideOf(trainer);
  const Align align = trainer == "player" ? Align::Right : Align::Left;
  const double anchorX = trainer == "player" ? 1 : 0;
  const auto line = [&](const char* font, double width, double x, bool literal) {
    auto box = pixel_font_box::newTextBox(font, "",
                                          {.width = width,
                                           .textAlign = align,
                                           .displayedLinesNum = 1,
                                           .layer = &own,
                                           .literal = literal,
                                           .textCutOff = true,
                                           .textCutOffText = "..."});
    box->setPosition(x, nameBottom, anchorX, 1);
    box->drawText();
    return box;
  };
  levelText = line("font_5normal_outlined", levelWidth, side.levelX, false);
  // Nicknames are typed by players: drawn as typed.
  nameText = line("font_5normal_outlined", nameWidth, side.nameX, true);
  dnaText = line("font_5normal_outlined", dnaWidth, side.nameX, true);
  // Name and DNA share one place and width anchor, as the two HP numbers below do. One of each
  // pair is hidden at any time, and hold() swaps them.
  dnaText->hide();
  writeNumber(hpText, &own, "font_5normal", "0", side.hpNumber);
  writeNumber(hpMaxText, &own, "font_5normal", "0", side.hpNumber);
  hpMaxText->hide();
  writeNumber(enText, &own, "font_5normal", "100", side.enNumber);
  pixel_font_box::LetterBlending reveal;
  // Continues the chain begun by displayAttack(): when the line has been revealed, the wait before
  // its slide starts.
  reveal.onLineEnd = [this](pixel_font_box::TextBox&) { holdAttackLine(); };
  attackText = pixel_font_box::newTextBox("font_7normal", "",
                                          {.width = panelWidth,
                                           .textAlign = align,
                                           .letterSpacing = 1,
                                           .wordSpacing = 3,
                                           .displayedLinesNum = 1,
                                           .layer = &own,
                                           .letterBlending = std::move(reveal)});
  attackText->setPosition(0, attackLineY(), 0.5, 0);
}

// ---- refresh and fills ----

void stats::refresh() {
  // Drops any tint left on the HP number; writeHp() further down then draws it with this colour.
  hpClr = white;
  const Json* shown = entry();
  if (shown == nullptr) return;
  const Json* species = evo_records::speciesOf(*shown);
  const std::string name = evo_records::shownName(*shown);
  setIfDifferent(nameText.get(), name);
  const Json* publicId = json::find(*shown, "st_public_id");
  const auto id = publicId != nullptr ? json::asString(*publicId) : std::nullopt;
  // Joins the species' short form and the public id with a dash: "AB" and "123" give "AB-123". If
  // either the species or the id is missing, holding the panel shows the plain name.
  setIfDifferent(dnaText.get(),
                 species != nullptr && id ? json::getString(*species, "short") + "-" + *id : name);
  setIfDifferent(levelText.get(), tools::numberText(json::getNumber(*shown, "lvl")));
  if (platform::Image* xp = xpBar.get()) {
    const double next = json::getNumber(*shown, "next_lvl");
    // With 30 xp of 120 the share is 0.25 and the bar 19.75 wide. A next_lvl of 0 or less gives an
    // empty bar and no division.
    const double share = next > 0 ? json::getNumber(*shown, "xp") / next : 0;
    xp->width = xpBarWidth * std::clamp(share, 0.0, 1.0);
  }
  // Stored because colourHpBar() judges the HP against this value. The bar's width takes the
  // maximum from the entry itself, so after a change of evo refresh() has to run before a fill for
  // the colour to match.
  hpMaxValue = hpMaxOf(*shown);
  writeNumber(hpMaxText, group.get(), numberFont(hpMaxValue, true),
              battle_colors::coloured(tools::numberText(std::floor(hpMaxValue)), maxGrey),
              sideOf(trainer).hpNumber);
  rebuildTicks(hpMaxValue);
  writeHp();
  // The icon is only made when there is a duel view, so its presence also covers the pointer used
  // here.
  if (caughtIcon) caughtIcon->isVisible = json::getInt(duelView->duel, "caughtStatus") == 2;
  if (wildFoe() && !preview) {
    const auto chance = [&](std::string_view key) {
      const Json* value = json::find(duelView->duel, key);
      // An absent or non-numeric chance is passed on as nullopt and not as 0, so the catch rows
      // can tell "unknown" from "no chance".
      return value != nullptr ? json::asNumber(*value) : std::nullopt;
    };
    updateCatchChance(chance("classicChance"), chance("proChance"));
  }
}

void stats::rebuildTicks(double hpMax) {
  for (const auto& tick : ticks)
    if (platform::Rect* dot = tick.get()) dot->removeSelf();
  ticks.clear();
  platform::Group* own = group.get();
  // Written as a negation so that NaN is turned away along with zero and negative values.
  if (own == nullptr || !(hpMax > 0)) return;
  const Side side = sideOf(trainer);
  const double step = tickStep(hpMax);
  // Usually not a whole number, which keeps the spacing true to scale. With a maximum of 250 and a
  // step of 100 it is 2.5, so the dots stand at 19.8 and 40.6 from the left end of the 52-wide
  // bar, after the shift by 1.
  const double steps = hpMax / step;
  for (int i = 1; i <= tickCount(hpMax); ++i) {
    platform::Rect* dot = widget::atTopLeft(platform::newRect(own, 0, 0, 1, 1),
                                            side.barX + barWidth * i / steps - 1, side.hpY + 2);
    dot->fill = tickColor;
    ticks.emplace_back(dot);
  }
}

void stats::fill(FillOptions options, std::function<void()> callback) {
  const Json* shown = entry();
  // The callback is still handed on when there is nothing to show, so that a caller waiting for
  // the fill isn't left hanging.
  if (shown == nullptr) return tryCallback(std::move(callback));
  if (fogged()) {
    showFog();
    return tryCallback(std::move(callback));
  }
  // Any value other than "en" moves the HP bar.
  if (options.fillBar == "en")
    fillEn(*shown, options.instant);
  else
    fillHp(*shown, options.instant);
  // Coloured from the new value at once, while the width may still be on its way to it.
  colourHpBar();
  tryCallback(std::move(callback));
}

void stats::fillHp(const Json& shown, bool instant) {
  const int value = static_cast<int>(std::floor(evo_records::hpLeft(shown)));
  // hpShow is the value the bar is heading for, so a repeated fill to the same value lets a
  // running animation go on undisturbed.
  if (value == hpShow) return;
  hpShow = value;
  writeHp();
  const double max = hpMaxOf(shown);
  // The number has already jumped to the new value; only the bar glides. With 30.7 HP left of 120
  // the number is 30 and the width 52 * 30 / 120 = 13.
  moveBar(*hpBar, max > 0 ? barWidth * std::clamp(hpShow / max, 0.0, 1.0) : 0, instant, hpWait);
}

void stats::fillEn(const Json& shown, bool instant) {
  // Energy is measured against 100, so 45 gives a width of 23.4. Hidden energy always counts as
  // 100, which keeps the bar full and reveals no change.
  const int value = hiddenEnergy() ? 100 : static_cast<int>(std::floor(json::getNumber(shown, "enLeft")));
  if (value == enShow) return;
  enShow = value;
  writeEn();
  moveBar(*enBar, barWidth * std::clamp(enShow / 100.0, 0.0, 1.0), instant, enWait);
}

void stats::moveBar(platform::Image& bar, double width, bool instant, bool& wait) {
  platform::transition::cancel(&bar);
  // Cleared here so that the flag doesn't stay set for an animation that was just cancelled. The
  // instant path needs it false, as fill() calls tryCallback() right afterwards.
  wait = false;
  if (instant) {
    bar.width = width;
    return;
  }
  wait = true;
  // The completion writes to the flag through the reference, so the caller must pass a member and
  // not a local. The call with an empty function adds nothing to the queue and only releases the
  // callbacks that wait.
  track(platform::transition::to(&bar, {.time = fillMs, .width = width, .onComplete = [this, &wait] {
                                          wait = false;
                                          tryCallback({});
                                        }}));
}

void stats::track(platform::TransitionHandle transition) {
  // Finished transitions are dropped on each new start, which keeps the list from growing over a
  // long duel.
  std::erase_if(running, [](const platform::ScopedTransition& t) { return !t.get().isActive(); });
  running.emplace_back(std::move(transition));
}

void stats::tryCallback(std::function<void()> callback) {
  if (callback) waiting.push_back(std::move(callback));
  // Both flags have to be down: an HP callback also waits for an EN bar that is still moving, and
  // the other way round.
  if (hpWait || enWait) return;
  // The queue is emptied before the calls, because a callback may start another fill and so add to
  // it during the loop. They run in the order they were added.
  for (const auto& call : std::exchange(waiting, {})) call();
}

void stats::writeHp() {
  // The font follows hpShow even under fog, where the text itself is a question mark.
  const std::string text = fogged() ? "?" : battle_colors::coloured(std::to_string(hpShow), hpClr);
  writeNumber(hpText, group.get(), numberFont(hpShow, false), text, sideOf(trainer).hpNumber);
}

void stats::writeEn() {
  const std::string text = fogged() || hiddenEnergy() ? "?" : std::to_string(enShow);
  // This number keeps the one font it was made with, so the box never has to be replaced as the HP
  // ones may be.
  setIfDifferent(enText.get(), text);
}

void stats::colourHpBar() {
  if (platform::Image* bar = hpBar.get()) bar->fill = battle_colors::hpColor(hpShow, hpMaxValue);
}

void stats::showFog() {
  setIfDifferent(hpText.get(), "?");
  setIfDifferent(hpMaxText.get(), "?");
  setIfDifferent(enText.get(), "?");
  for (platform::Image* bar : {hpBar.get(), enBar.get()}) {
    platform::transition::cancel(bar);
    // Both bars are drawn full so that their length tells nothing. hpShow and enShow keep their
    // values, which is why directFill() has to set the widths again once the fog is gone.
    bar->width = barWidth;
    bar->fill = fogGrey;
  }
  // No animation is left to lower the flags, so they are lowered here; otherwise the tryCallback()
  // after this call in fill() would hold its callback back.
  hpWait = enWait = false;
}

void stats::directFill() {
  const Json* shown = entry();
  if (shown == nullptr) return;
  if (fogged()) return showFog();
  // Both may return early on an unchanged value, so the lines below repeat the widths, texts and
  // colours regardless.
  fillHp(*shown, true);
  fillEn(*shown, true);
  // In place also when the values stayed, after a fog drew both bars full.
  const double max = hpMaxOf(*shown);
  hpBar->width = max > 0 ? barWidth * std::clamp(hpShow / max, 0.0, 1.0) : 0;
  enBar->width = barWidth * std::clamp(enShow / 100.0, 0.0, 1.0);
  writeHp();
  writeEn();
  colourHpBar();
  // Undoes the grey of the fog; colourHpBar() has just done so for the HP bar. Hidden energy
  // leaves the bar's colour as it is.
  if (!hiddenEnergy()) enBar->fill = battle_colors::energy;
}

void stats::enRec() {
  const Json* shown = entry();
  if (shown == nullptr) return;
  if (fogged()) {
    enBar->width = barWidth;
    enBar->fill = fogGrey;
    return;
  }
  const int value = hiddenEnergy() ? 100 : static_cast<int>(std::floor(json::getNumber(*shown, "enLeft")));
  // With 60 on display, an entry at 45 changes nothing, while one at 80 moves number and bar there
  // without animation. A drop is left to fill() and directFill().
  if (value <= enShow) return;
  enShow = value;
  writeEn();
  platform::transition::cancel(enBar.get());
  enBar->width = barWidth * std::clamp(enShow / 100.0, 0.0, 1.0);
}

// ---- holding, fading, the attack line ----

bool stats::touch(const platform::TouchEvent& event) {
  if (event.phase == platform::TouchPhase::Began) {
    // The focus ties the rest of this touch to the panel, so that a finger lifted outside it still
    // ends the hold.
    platform::setFocus(group.get(), event.id);
    hold(true);
  } else if (event.phase == platform::TouchPhase::Ended || event.phase == platform::TouchPhase::Cancelled) {
    platform::setFocus(nullptr, event.id);
    hold(false);
  }
  // Also returned for moves, which count as handled although they change nothing.
  return true;
}

void stats::hold(bool on) {
  // Four boxes switch together: HP gives way to its maximum and the name to the DNA, and back on
  // release. The tests let it run after remove() has dropped the boxes.
  held = on;
  if (hpText) hpText->hide(on);
  if (hpMaxText) hpMaxText->hide(!on);
  if (nameText) nameText->hide(on);
  if (dnaText) dnaText->hide(!on);
}

void stats::fade(std::string_view direction, std::function<void()> callback) {
  platform::Group* own = group.get();
  if (own == nullptr) return;
  // Stops a fade that is still running; otherwise it would go on raising the alpha after the panel
  // was set to 0 below.
  fading = {};
  if (direction != "in") {
    own->alpha = 0;
    return widget::invoke(callback);
  }
  const Json* side = user();
  const Json* shown = entry();
  // Done while the panel is still transparent, so the icons are up to date before they can be
  // seen.
  if (side != nullptr && shown != nullptr) refreshIcons(*shown, *side);
  fading = platform::transition::to(
      own, {.time = fadeMs, .alpha = 1, .onComplete = [callback = std::move(callback)] {
              widget::invoke(callback);
            }});
}

void stats::displayAttack(std::string_view text) {
  platform::Group* line = attackText ? attackText->getGroup() : nullptr;
  if (line == nullptr) return;
  // The timer and slide of the previous line are dropped first, or they would carry the new text
  // off in the middle of its reveal.
  attackHold = {};
  attackSlide = {};
  attackText->setPosition(0, attackLineY(), 0.5, 0);
  line->alpha = 1;
  attackText->setText(text);
  attackText->drawText();
  attackText->start();
}

// A second after the reveal the line slides outwards as it fades.
void stats::holdAttackLine() {
  attackHold = platform::timer::performWithDelay(attackHoldMs, [this](const platform::TimerEvent&) {
    platform::Group* line = attackText ? attackText->getGroup() : nullptr;
    if (line == nullptr) return;
    // The player's line leaves to the left and the enemy's to the right, by 20 from where it
    // stands.
    const double out = trainer == "player" ? -slideDistance : slideDistance;
    attackSlide = platform::transition::to(line, {.time = attackSlideMs, .x = line->x + out, .alpha = 0});
  });
}

double stats::attackLineY() const {
  if (!wildFoe()) return attackTop;
  // Chooses the height by the number of catch rows: showPro means that a second row is there.
  return showPro ? wildAttackTopTwoRows : wildAttackTop;
}

void stats::remove() {
  // Animations and timers stop first, since their callbacks reach into the panel and its boxes.
  running.clear();
  fading = {};
  attackHold = {};
  attackSlide = {};
  classicRow = {};
  proRow = {};
  for (auto* box : {&levelText, &nameText, &dnaText, &hpText, &hpMaxText, &enText, &attackText}) box->reset();
  boostEffectIcons.clear();
  ticks.clear();
  // Callbacks still waiting for a bar are dropped without being run.
  waiting.clear();
  if (platform::Group* own = group.get()) own->removeSelf();
  group = {};
}
