// The battle evo sprite: its picture, fades, markers, the sparkle and the
// tick that its portal animations run on.
#include "scene/battle/vivo/vivo.h"

#include <array>
#include <utility>
#include <vector>

#include "data/evo_records.h"
#include "data/sheet_cache.h"
#include "module/gui/widget.h"
#include "module/shapeMaker.h"
#include "module/sound/music.h"
#include "platform/files.h"
#include "platform/transition.h"
#include "scene/battle/vivo/vivo_sheets.h"

namespace {

constexpr double fadeMs = 500;
constexpr double tickMs = 10;
constexpr double markerOffsetX = 20;  // from the centre: hoard, heat and poison behind, the item in front

// The picture file of a party entry: its variant, else its species' sprite.
std::string imagePath(const Json& entry, std::string_view trainer) {
  const auto sprite = evo_records::spriteId(entry);
  // An entry without a sprite id, such as the empty record showEntry uses for an empty slot, gives
  // an empty path.
  if (!sprite) return {};
  return "assets/images/mon/" + std::to_string(*sprite) + (trainer == "player" ? "_b.png" : "_f.png");
}

// One leg of a marker's hop: to this height above (below) its rest, in this time.
struct Hop {
  double dy;
  double ms;
};
// Down by 10 and back up, 250 ms in all; y grows downwards.
constexpr std::array<Hop, 2> nutHop{{{10, 100}, {0, 150}}};
// A high hop and a low one take 200 ms; with iconRestMs the icon is gone after 600 ms.
constexpr std::array<Hop, 4> iconHop{{{-15, 70}, {0, 70}, {-5, 30}, {0, 30}}};
constexpr double iconRestMs = 400;

// The legs one after another on the clock, then the object goes `restMs` later.
template <size_t N>
void hop(platform::DisplayObject& object, const std::array<Hop, N>& legs, double restMs) {
  // Read once before the first move, because each leg aims at a height relative to this rest and
  // not to where the object is by then.
  const double restY = object.y;
  double at = 0;
  for (const Hop& leg : legs) {
    // All legs are handed over at once, each delayed by the sum of those before it: the nut's
    // second leg starts at 100 ms.
    platform::transition::to(&object, {.time = leg.ms, .delay = at, .y = restY + leg.dy});
    at += leg.ms;
  }
  platform::DisplayObject* shown = &object;
  // Owned by the object it removes, so the timer does not outlive an object that is taken away
  // early.
  platform::timer::performWithDelay(
      at + restMs, [shown](const platform::TimerEvent&) { shown->removeSelf(); }, {.owner = shown});
}

bool carriesVariant(const Json& entry) {
  // A missing or null variant does not count; showEntry stores the result as isShiny.
  const Json* variant = json::find(entry, "variant");
  return variant != nullptr && !variant->is_null() && *variant != "";
}

}  // namespace

std::unique_ptr<vivo> vivo::create(VivoOptions options, platform::Group* parent) {
  std::unique_ptr<vivo> made(new vivo(std::move(options)));
  made->build(parent);
  return made;
}

vivo::~vivo() {
  // The lifetime ends before the parts are taken down, so handles to this sprite, like the one a
  // tick holds, no longer lead to it.
  life.end();
  remove();
}

void vivo::build(platform::Group* parent) {
  platform::Group* own = platform::newGroup(parent);
  group = own;
  platform::Sprite* portal = platform::newSprite(own, vivo_sheets::portal(), vivo_sheets::portalSequences());
  portal->alpha = 0;
  portalSprite = portal;
  // Comes after the portal so that the image lies above it.
  showEntry(num);
}

// Also used by swapQuick, so the old picture goes first.
void vivo::showEntry(int slot) {
  if (platform::Image* old = image.get()) old->removeSelf();
  const Json* entry = nullptr;
  // The slot is 1-based and counted down to 0. A slot below 1 or past the end of the list finds
  // nothing, and an empty record is shown instead.
  for (const Json* listedEntry : json::listed(party))
    if (--slot == 0) entry = listedEntry;
  const Json& shown = entry != nullptr ? *entry : Json::object();
  evoId = json::getInt(shown, "evo_id");
  isShiny = carriesVariant(shown);
  platform::Image* picture = platform::newImageRect(group.get(), imagePath(shown, trainer),
                                                    vivo_sheets::imageSize, vivo_sheets::imageSize);
  // The new picture stays hidden until the portal run reveals it under the fading silhouette.
  picture->alpha = 0;
  image = picture;
}

// Runs on a transition and not on the tick, so it does not wait for a portal animation. Once the
// group is gone nothing happens, and the callback is not called either.
void vivo::fade(std::string_view direction, Callback callback) {
  platform::Group* own = group.get();
  if (own == nullptr) return;
  if (direction == "in") {
    platform::transition::to(own, {.time = fadeMs, .alpha = 1, .onComplete = [this, callback] {
                                     // Set before the sparkle and the callback, so the callback
                                     // already finds the sprite active.
                                     active = true;
                                     if (isShiny) shinyEffect();
                                     widget::invoke(callback);
                                   }});
    return;
  }
  // Dropped before the fade starts, so the sprite is inactive all the while it is still partly
  // visible.
  active = false;
  music::playSound("fadeOut");
  platform::transition::to(
      own, {.time = fadeMs, .alpha = 0, .onComplete = [callback] { widget::invoke(callback); }});
}

void vivo::swapQuick(int slot, Callback callback) {
  // The whole call is queued, arguments included, and checks again when its turn comes.
  if (waitForTick([this, slot, callback] { swapQuick(slot, callback); })) return;
  if (group.expired()) return;
  showEntry(slot);
  // A portalHide before this has left the group transparent.
  group->alpha = 1;
  portalShow(std::move(callback));
}

// Chains three runs through their end callbacks: hide, pause, show. Each callback starts the next
// run before runWaiting is reached, so a queued call cannot slip in between them.
void vivo::swap(int slot, Callback callback) {
  if (waitForTick([this, slot, callback] { swap(slot, callback); })) return;
  portalHide([this, slot, callback] {
    // The pause counts from 0 to 25 and stops on the tick after.
    auto count = std::make_shared<int>(0);
    // Started directly, since the hide run has already cleared theTimer. The count is shared
    // because a std::function may be copied and the copies must count together.
    runTicks(
        [count] {
          if (*count >= 25) return false;
          ++*count;
          return true;
        },
        [this, slot, callback] { swapQuick(slot, callback); });
  });
}

// ---- the tick ----

bool vivo::waitForTick(Callback call) {
  // False means that the caller may start its run now; on true it has to return at once.
  if (!theTimer.isActive()) return false;
  waiting.push_back(std::move(call));
  return true;
}

// Replaces theTimer, so no other run may be active: callers ask waitForTick first or start from
// the end callback of the run before. Without a group neither `tick` nor `onEnd` is called.
void vivo::runTicks(Tick tick, Callback onEnd) {
  platform::Group* own = group.get();
  if (own == nullptr) return;
  // A handle and not a bare `this`, because the end callback may destroy the sprite.
  const platform::Handle<vivo> self(this);
  theTimer = platform::timer::performWithDelay(
      tickMs,
      [self, tick = std::move(tick), onEnd = std::move(onEnd)](const platform::TimerEvent& event) {
        if (tick()) return;
        event.source.cancel();
        const Callback ended = onEnd;  // the callback may start the next run in this timer's place
        // Cleared before the callback, so an animation started from there begins at once instead
        // of being queued.
        if (vivo* v = self.get()) v->theTimer = {};
        widget::invoke(ended);
        // Looked up again after the callback. If that has started a new run, the waiting calls
        // stay queued until it ends.
        if (vivo* v = self.get()) v->runWaiting();
      },
      {.iterations = 0, .owner = own});
}

void vivo::runWaiting() {
  if (theTimer.isActive() || waiting.empty() || group.expired()) return;
  // Taken out of the queue before it is called, since the call may queue others or clear the queue
  // through remove().
  const Callback next = std::move(waiting.front());
  waiting.pop_front();
  next();
}

// ---- markers ----

void vivo::hoardAnimation() {
  platform::Group* own = group.get();
  if (own == nullptr) return;
  platform::Image* nut = platform::newImageRect(own, std::string(vivo_sheets::hoardNutPath), 12, 17);
  nut->x = trainer == "player" ? -markerOffsetX : markerOffsetX;
  hoardNut = nut;
  music::playSound("hoard");
  // No rest time: the nut goes as soon as it is back at its height.
  hop(*nut, nutHop, 0);
}

void vivo::heatAnimation() {
  playMarker(heatSprite, vivo_sheets::heatPath, "heat");
}

void vivo::poisonChargeAnimation() {
  playMarker(poisonChargeSprite, vivo_sheets::poisonChargePath, "poisonCharge");
}

// `slot` only remembers the newest marker. The removal below holds its own marker, so an older one
// still playing finishes undisturbed.
void vivo::playMarker(platform::Handle<platform::Sprite>& slot, std::string_view sheet,
                      std::string_view sound) {
  platform::Group* own = group.get();
  if (own == nullptr) return;
  platform::Sprite* marker =
      platform::newSprite(own, vivo_sheets::marker(sheet), vivo_sheets::markerSequences());
  marker->width = marker->height = 16;
  marker->x = trainer == "player" ? -markerOffsetX : markerOffsetX;
  slot = marker;
  music::playSound(sound);
  // Removed on the next frame: a sprite may not go while it tells of its own end.
  marker->onSprite = [marker](platform::SpritePhase phase) {
    if (phase != platform::SpritePhase::Ended) return;
    platform::timer::performWithDelay(0, [marker](const platform::TimerEvent&) { marker->removeSelf(); },
                                      {.owner = marker});
  };
  marker->play();
}

void vivo::iconAnimation(std::optional<long long> itemId) {
  // The running icon's moves and its removal go with it.
  if (platform::Image* old = hpShotIcon.get()) old->removeSelf();
  platform::Group* own = group.get();
  if (!itemId || own == nullptr) return;
  const auto file =
      platform::files::path(platform::Folder::documents, "world/item/" + std::to_string(*itemId) + ".png");
  // An item whose picture has not come yet shows nothing.
  if (!file || !platform::files::isFile(*file)) return;
  platform::Image* icon = platform::newImage(own, file->string());
  // The sign is the reverse of the other markers', which puts the item in front of the evo.
  icon->x = trainer == "player" ? markerOffsetX : -markerOffsetX;
  hpShotIcon = icon;
  hop(*icon, iconHop, iconRestMs);
}

void vivo::shinyEffect() {
  // The sparkle is not removed at its own end, so the last one is cleared here.
  if (platform::Sprite* old = shinyEffectSprite.get()) old->removeSelf();
  platform::Group* own = group.get();
  if (own == nullptr) return;
  music::playSound("shiny_effect");
  platform::Sprite* sparkle = platform::newSprite(own, vivo_sheets::shiny(), {vivo_sheets::shinySequence()});
  sparkle->width = sparkle->height = vivo_sheets::imageSize;
  shinyEffectSprite = sparkle;
  sparkle->play();
}

void vivo::stunnedAnimationStart() {
  platform::Group* own = group.get();
  if (own == nullptr) return;
  // No handle is kept: the copy goes with the group, and a second call lays another one over it.
  if (platform::Image* tinted = shapeMaker::createColorShape(image.get(), "yellow")) own->insert(*tinted);
}

void vivo::remove() {
  // The queue is emptied before the timer stops, so nothing is left to start. Calling this twice
  // does no harm, as the destructor does after an earlier call.
  waiting.clear();
  theTimer.cancel();
  theTimer = {};
  if (platform::Group* own = group.get()) own->removeSelf();
  group = {};
  active = false;
}
