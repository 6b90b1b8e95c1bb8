// The growth view's node looks and animations: the pulse of learnable
// nodes, the level-up slide, the unlocking of the candy row and its closing
// after an evolution, each in the panel's transitions; and the withdrawal
// of the notifications they answer.
#include <cmath>
#include <utility>

#include "data/data.h"
#include "data/evo_records.h"
#include "menu/mon_detail/growth_view.h"
#include "menu/mon_detail/mon_detail_text.h"
#include "module/gui/class_notification_display_icon.h"
#include "module/net/client.h"
#include "platform/runtime.h"

namespace {

using growth_tree::bandStep;
using mon_detail_text::field;

// Both values share the unit of the clock and the frame times. The first pulse starts 500 after
// the looks were last set, and one turn from grey to colour and back takes 1800.
constexpr double pulseDelay = 500;
constexpr double pulsePeriod = 1800;

}  // namespace

// ---- node looks ----

void growth_view::HandleSkillButtonAnimation() {
  // The old listener goes first, since this runs again after a node is learned or unlearned. If
  // nothing is learnable afterwards, the early return leaves the pulse stopped.
  pulses.reset();
  const long long level = json::getInt(record(), "lvl");
  bool anyLearnable = false;
  for (LevelView& row : skillTree) {
    // This is the column of the learned node, not its index in the row, so it is compared with
    // node.column below. It is empty when nothing was learned at that level.
    const auto chosen = growth_tree::learnedAt(record(), row.level);
    for (NodeView& node : row.skillBox) {
      const bool learned = chosen == node.node.column;
      // One choice closes the whole row. At lvl 3 with nothing learned in row 3, its nodes are
      // learnable and those of row 4 are not; once one of row 3 is learned, its neighbours stop
      // being learnable.
      node.learnable = !learned && !chosen && row.level <= level;
      anyLearnable = anyLearnable || node.learnable;
      node.tint = learned ? learnedTint : node.learnable ? learnableTint : platform::Color{1, 1, 1, 1};
      node.back->fill = node.tint;
      // A learnable node starts with a clear back and a fully grey icon, the same look as strength
      // 0 in pulse(), so nothing jumps when the delay ends.
      node.back->alpha = node.learnable ? 0 : 1;
      const double grey = learned ? 0 : 1;
      node.icon.setGrey(grey);
      if (node.attackImage) node.attackImage->setGrey(grey);
    }
  }
  if (!anyLearnable) return;
  pulseStart = platform::runtime().clock().now();
  // The listener captures this view and walks skillTree, so pulses has to be reset before either
  // goes; remove() does that.
  pulses =
      platform::runtime().addFrameListener([this](const platform::FrameEvent& frame) { pulse(frame.time); });
}

// Each learnable node goes from grey to colour and its box from clear to
// opaque and back, once every period.
void growth_view::pulse(double now) {
  // Before the delay has passed this is negative, and the nodes keep the look they were given at
  // the start.
  const double into = now - pulseStart - pulseDelay;
  if (into < 0) return;
  // The strength rises over the first half of a period and falls over the second. 450 into it the
  // phase is 0.25 and the strength 0.5; at 900 it is 1, and at 1350 it is 0.5 again.
  const double phase = std::fmod(into, pulsePeriod) / pulsePeriod;
  const double strength = phase < 0.5 ? 2 * phase : 2 - 2 * phase;
  for (LevelView& row : skillTree)
    for (NodeView& node : row.skillBox) {
      if (!node.learnable) continue;
      node.back->alpha = strength;
      node.icon.setGrey(1 - strength);
      if (node.attackImage) node.attackImage->setGrey(1 - strength);
    }
}

// ---- notifications ----

void growth_view::track(platform::TransitionHandle transition) {
  // The panel holds the handles, not the view. Steps started from a completion callback come
  // through here as well, so a chained animation adds a handle at each stage.
  panel.transitions.emplace_back(std::move(transition));
}

// The request is sent whether or not a local copy is found, and its reply is not awaited. The
// local copy is dropped here so that a display update right afterwards no longer counts it.
void growth_view::withdraw(const Json& notificationId) {
  client::send({{"action", "removeNotification"}, {"space", "user"}, {"notification_id", notificationId}});
  Json& player = data().playerData;
  if (!player.is_object() || !player.contains("notification")) return;
  Json& stored = player["notification"];
  const std::string id = json::asString(notificationId).value_or("");
  if (!stored.is_object() && !stored.is_array()) return;
  for (auto entry = stored.begin(); entry != stored.end(); ++entry)
    if (field(*entry, "notification_id") == id) {
      // Erasing invalidates the iterator, so the loop has to end here; a second record with the
      // same id would stay.
      stored.erase(entry);
      return;
    }
}

// Slides the selector from the previous level's band to the current one. At level 4 it is put at y
// 49, one above band 3, and moves 23 down to 72. At level 1 there is no band to come from, so the
// notifications are withdrawn without a slide.
void growth_view::StartNewSkillAnimation() {
  if (newSkillReady.empty()) return;
  const long long level = json::getInt(record(), "lvl");
  if (level >= 2) {
    placeSelector(static_cast<int>(level) - 1);
    track(platform::transition::to(
        levelSelector,
        {.time = 1000, .y = levelSelector->y + bandStep, .transition = platform::easing::inQuint}));
  }
  // The exchange empties the member before the first request goes out, so no id can be withdrawn
  // twice.
  for (const Json& id : std::exchange(newSkillReady, {})) withdraw(id);
  class_notification_display_icon::updateAllDisplay();
}

// Needs the selector already placed. With a waiting notification the move onto the candy row is
// animated; without one, a mon that is ready gets its selector moved there at once.
void growth_view::readiness() {
  const Json* species = evo_records::speciesOf(record());
  if (species == nullptr || !json::has(*species, "evo_at")) return;
  if (evolutionReady) return AnimateEvolutionReady();
  if (evo_records::readyToEvolve(record())) levelSelector->y += bandStep;
}

void growth_view::AnimateEvolutionReady() {
  const Json* species = evo_records::speciesOf(record());
  const long long evoAt = species != nullptr ? json::getInt(*species, "evo_at") : 0;
  // An evo_at of 6 belongs to the row after level 5, and other values are taken as the second
  // evolution.
  const int evolution = evoAt == 6 ? 1 : 2;
  CandyRowView* row = candyRowView(evolution);
  // Hidden now because unlock() fades them in after the selector has arrived.
  if (row != nullptr)
    for (CandyView& candy : row->divorovSprite) candy.group->alpha = 0;
  placeSelector(plan.bandOfLevel(static_cast<int>(evoAt) - 1));
  // The slide is one short of a full band step because a candy band starts 1 higher. For an evo_at
  // of 6 the selector goes from 95 to 117, again 1 above its band, which starts at 118.
  track(platform::transition::to(levelSelector, {.time = 1000,
                                                 .y = levelSelector->y + bandStep - 1,
                                                 .transition = platform::easing::inQuint,
                                                 .onComplete = [this, evolution] {
                                                   // The row is looked up again by its number, so the
                                                   // callback holds no pointer into evolutionRows,
                                                   // which remove() clears.
                                                   CandyRowView* shown = candyRowView(evolution);
                                                   if (shown != nullptr) unlock(*shown);
                                                 }}));
  if (const auto id = std::exchange(evolutionReady, std::nullopt)) withdraw(*id);
  class_notification_display_icon::updateAllDisplay();
}

// The candies appear in slot order: slot 1 starts at 450, slot 4 at 1350. The lock plays its
// opening for 300 and fades during the next 300. A row drawn without a lock has no sprite, hence
// the null check.
void growth_view::unlock(CandyRowView& row) {
  for (const CandyView& candy : row.divorovSprite)
    track(platform::transition::to(candy.group,
                                   {.time = 300, .delay = 150.0 + 300 * candy.candy.slot, .alpha = 1}));
  if (row.evolutionLock == nullptr) return;
  row.evolutionLock->play();
  track(platform::transition::to(row.evolutionLock, {.time = 300, .delay = 300, .alpha = 0}));
}

// ---- after an evolution ----

void growth_view::AnimateAfterEvolution() {
  // Nothing is touched until the row has closed: not the tabs, the rows or the tree.
  afterEvolutionBlocker = class_touch_blocker::create({.background = "empty"});
  // The record is already at the new level here: 6 means the first row was passed, otherwise the
  // second is looked for.
  const long long level = json::getInt(record(), "lvl");
  CandyRowView* row = candyRowView(level == 6 ? 1 : 2);
  // With no row to close, the last step is run directly; otherwise the touch blocker would stay
  // up.
  if (row == nullptr || row->evocardBack.empty()) return finishAfterEvolution();
  for (CandyView& candy : row->divorovSprite) {
    candy.picture.setGrey(0);
    // A candy's delay equals that of its slot's back below, so both fade together: 300 for slot 1,
    // 600 for slot 2.
    track(
        platform::transition::to(candy.group, {.time = 300, .delay = 300.0 * candy.candy.slot, .alpha = 0}));
  }
  const int evolution = row->row.evolution;
  const size_t slots = row->evocardBack.size();
  for (size_t i = 0; i < slots; ++i) {
    // The backs fade one after another, so the last one's end marks the end of the row. With 4
    // slots it starts at 1200 and the band begins to close at 1500.
    const bool last = i + 1 == slots;
    track(platform::transition::to(row->evocardBack[i], {.time = 300,
                                                         .delay = 300.0 * static_cast<double>(i + 1),
                                                         .alpha = 0,
                                                         .onComplete = [this, last, evolution] {
                                                           if (CandyRowView* shown =
                                                                   last ? candyRowView(evolution) : nullptr)
                                                             closeCandyRow(*shown);
                                                         }}));
  }
}

// Runs in strict sequence through completion callbacks: the band shrinks to nothing, the selector
// fades out, then shiftUp() moves the rest.
void growth_view::closeCandyRow(CandyRowView& row) {
  const int evolution = row.row.evolution;
  // Bands count from 1 and levelBack from 0: the row after level 5 is band 6, held at index 5.
  platform::Rect* band = levelBack[static_cast<size_t>(plan.bandOfCandyRow(row.row)) - 1];
  track(platform::transition::to(band, {.time = 300, .height = 0, .onComplete = [this, evolution] {
                                          track(platform::transition::to(
                                              levelSelector,
                                              {.time = 300, .alpha = 0, .onComplete = [this, evolution] {
                                                 if (CandyRowView* shown = candyRowView(evolution))
                                                   shiftUp(*shown);
                                               }}));
                                        }}));
}

// The levels after the closed row take its place.
void growth_view::shiftUp(CandyRowView& row) {
  // With the first row closed this is band 6. Level 6, planned in band 7, moves up into it, and
  // the selector, already placed at band 6, needs no move of its own.
  const int closedBand = plan.bandOfCandyRow(row.row);
  const auto up = [this](platform::DisplayObject* object) {
    track(platform::transition::to(object, {.time = 600, .y = object->y - bandStep}));
  };
  // The arrows move for 600 like everything else here, so their completion stands for that of all
  // the moves, and the selector returns when the levels are in place.
  track(platform::transition::to(
      row.arrows, {.time = 600, .y = row.arrows->y + 2, .onComplete = [this] {
                     track(platform::transition::to(
                         levelSelector,
                         {.time = 300, .alpha = 1, .onComplete = [this] { finishAfterEvolution(); }}));
                   }}));
  // The loop begins with the closed band itself, whose height is already 0.
  for (size_t band = static_cast<size_t>(closedBand); band <= levelBack.size(); ++band)
    up(levelBack[band - 1]);
  for (LevelView& level : skillTree)
    if (plan.bandOfLevel(level.level) > closedBand) up(level.group);
  for (CandyRowView& later : evolutionRows)
    if (later.row.evolution > row.row.evolution) {
      up(later.group);
      up(later.arrows);
    }
}

// levelBack still counts the closed band, so one is taken off: 10 entries give 9 * 23 - 1 = 206.
void growth_view::finishAfterEvolution() {
  if (::scrollView* list = scrollView.get())
    list->setScrollHeight((static_cast<double>(levelBack.size()) - 1) * bandStep - 1);
  afterEvolutionBlocker.reset();
  // While this value is set, plan() keeps the passed candy row; clearing it lets the next build
  // leave the row out.
  data().afterEvolution.reset();
}
