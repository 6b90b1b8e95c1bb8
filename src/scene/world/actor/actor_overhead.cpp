/*
 * Builds and runs the small display objects attached to a world actor: speech box, ground effects,
 * duel marker, name tag, touch box and stamina line. create() makes the speech box and, except for
 * objects, the effects; buildTags() is a separate step that adds the parts depending on actor type
 * and name. Sprites are made hidden and held through handles, because the display groups own them
 * and they may disappear first. Touches turn into server requests, and flags in data() shared with
 * the rest of the game keep a second request from going out. Timers, transitions and reply
 * handlers capture this object, so remove() drops them before the display objects, and the
 * destructor calls it again at no cost.
 */
#include "scene/world/actor/actor_overhead.h"

#include <algorithm>
#include <array>
#include <utility>

#include "data/data.h"
#include "data/sheet_cache.h"
#include "module/net/client.h"
#include "module/net/keepAlive.h"
#include "module/pixelFont/pixel_font_box.h"
#include "platform/console.h"

namespace {

using platform::SpriteSequence;

// A sheet of equal frames, kept in the shared cache under its path.
struct SheetCut {
  // The path is also the cache key, so two cuts of one image with different frame sizes would
  // clash. sheetWidth sets the frames per row: the bush's 64 / 32 gives two columns, so its six
  // frames fill three rows.
  const char* path;
  double frameWidth;
  double frameHeight;
  int count;
  double sheetWidth;
};

constexpr SheetCut bushCut{"assets/images/world/bush.png", 32, 16, 6, 64};
constexpr SheetCut flowerCut{"assets/images/world/flower.png", 32, 16, 6, 64};
constexpr SheetCut portalCut{"assets/images/actor/portal_sheet.png", 48, 32, 12, 192};
constexpr SheetCut rageCut{"module/hud/images/rage_button_sheet.png", 13, 13, 12, 156};
constexpr SheetCut typingCut{"module/textbox/images/typing.png", 16, 7, 4, 16};

constexpr const char* inDuelImage = "assets/images/actor/in_duel";
constexpr const char* attackableImage = "assets/images/world/attackable.png";
constexpr const char* tagFont = "font_4normal_outlined";

constexpr double markerAlpha = 0.8;  // action sprite, name tag, icon, countdown
constexpr double inDuelY = -32;
// Width in pixels at full stamina; setRunTimeWidth scales down from it.
constexpr double runLineWidth = 15;
constexpr platform::Color boostedRunColor{0, 0.45, 0.86, 0.6};
constexpr platform::Color runColor{1, 0.9, 0.1, 0.6};
constexpr double shakeEveryMs = 2000;

// The in-duel box's group rests at -6.5, its centre on the actor: one shake
// is these x values, each reached in its time.
struct ShakeStep {
  double x;
  double ms;
};
// One shake lasts 30 + 100 + 100 = 230 ms, well within shakeEveryMs, so it ends before the next
// begins.
constexpr std::array<ShakeStep, 3> shakeSteps{{{-8, 30}, {-4, 100}, {-6, 100}}};

std::shared_ptr<const platform::ImageSheet> sheetOf(const SheetCut& cut) {
  return cachedSheet(data(), cut.path, [&cut](const std::string& path) {
    return platform::ImageSheet::grid(path, cut.frameWidth, cut.frameHeight, cut.count, cut.sheetWidth);
  });
}

// Frames count from 1 and the sequence plays a single time. once("bush", 1, 5, 400) uses frames 1
// to 5 and leaves the sheet's sixth unused.
SpriteSequence once(std::string name, int start, int count, double ms) {
  return {.name = std::move(name), .start = start, .count = count, .time = ms, .loopCount = 1};
}

// A hidden effect sprite at (x, y).
platform::Sprite* effect(platform::Group* parent, const SheetCut& cut, std::vector<SpriteSequence> sequences,
                         double x, double y) {
  // The display tree owns the sprite; callers store the returned pointer in a handle instead of
  // deleting it.
  platform::Sprite* sprite = platform::newSprite(parent, sheetOf(cut), std::move(sequences));
  sprite->x = x;
  sprite->y = y;
  sprite->isVisible = false;
  return sprite;
}

// One centred line of the tag font at (0, y) of its layer.
std::unique_ptr<pixel_font_box::TextBox> tagText(std::string_view text, double y,
                                                 pixel_font_box::TextBoxOptions options) {
  // Overrides whatever alignment the caller put in the options, so it must come before they are
  // moved into the box.
  options.textAlign = pixel_font_box::Align::Center;
  auto box = pixel_font_box::newTextBox(tagFont, text, std::move(options));
  box->setPosition(0, y, 0.5, 0.5);
  box->drawText();
  return box;
}

}  // namespace

std::shared_ptr<const platform::ImageSheet> actor_overhead::typingSheet() {
  return sheetOf(typingCut);
}

const platform::SpriteSequence& actor_overhead::typingAnimationSequence() {
  // A function-local static, so the returned reference stays valid for callers that keep it.
  static const SpriteSequence sequence{.name = "typing", .start = 1, .count = 4, .time = 1000};
  return sequence;
}

std::unique_ptr<ActorOverhead> ActorOverhead::create(ActorOverheadOptions options,
                                                     const ActorOverheadGroups& groups) {
  std::unique_ptr<ActorOverhead> made(new ActorOverhead(std::move(options), groups));
  made->textbox = textboxClass::create({.anchorX = 0.5, .anchorY = 1, .alpha = 0, .actorRef = made->actorRef},
                                       groups.overLayGroup2);
  made->textbox->baseX = made->dialogOffsetX;
  // The offset shifts the resting place: a dialogOffsetY of -6 puts the box at -20. The base
  // values are set first and the group then copies them, so both agree from the start.
  made->textbox->baseY = -14 + made->dialogOffsetY;
  if (platform::Group* box = made->textbox->group.get()) {
    box->x = *made->textbox->baseX;
    box->y = *made->textbox->baseY;
  }
  // An object gets the speech box alone. Its effect handles and inDuelBox stay empty, which is why
  // later methods test them before use.
  if (made->actorType != "object") {
    platform::Group* flowerParent = groups.flowerParent;
    // Without a parent of their own the flowers go beside the sprite group, not inside it, so they
    // do not move along with the actor's sprites.
    if (flowerParent == nullptr && groups.spriteGroup != nullptr) flowerParent = groups.spriteGroup->parent();
    made->buildEffects(flowerParent);
  }
  return made;
}

ActorOverhead::ActorOverhead(ActorOverheadOptions options, const ActorOverheadGroups& groups)
    : ActorOverheadOptions(std::move(options)),
      spriteGroup(groups.spriteGroup),
      overLayGroup1(groups.overLayGroup1),
      overLayGroup2(groups.overLayGroup2) {}

ActorOverhead::~ActorOverhead() {
  remove();
}

void ActorOverhead::buildEffects(platform::Group* flowerParent) {
  platform::Group* sprites = spriteGroup.get();
  platform::Group* upper = overLayGroup2.get();
  bushEffect = effect(sprites, bushCut, {once("bush", 1, 5, 400)}, 0, 8);
  // "hide" is "show" backwards. "run" takes frames 6 to 12, the last of the sheet's 12, and sets
  // no loop count, unlike the other two.
  platform::Sprite* portal = effect(sprites, portalCut,
                                    {once("show", 1, 5, 200),
                                     {.name = "hide", .frames = {5, 4, 3, 2, 1}, .time = 200, .loopCount = 1},
                                     {.name = "run", .start = 6, .count = 7, .time = 280}},
                                    0, 8);
  // Puts the portal behind what the sprite group already holds, the bush included.
  portal->toBack();
  portalSprite = portal;
  platform::Group* flowers = platform::newGroup(flowerParent);
  flowerGroup = flowers;
  // Lives inside flowerGroup, so remove() lists the group and not this sprite.
  flowerSprite = effect(flowers, flowerCut, {once("flower", 1, 6, 250)}, 0, 16);
  platform::Sprite* action =
      effect(upper, rageCut, {{.name = "rage", .start = 1, .count = 12}}, 0, actionRestY(actorType));
  action->alpha = markerAlpha;
  actionSprite = action;
  buildInDuelBox();
  platform::Sprite* typing =
      platform::newSprite(upper, actor_overhead::typingSheet(), {actor_overhead::typingAnimationSequence()});
  typing->anchorX = 0.5;
  typing->anchorY = 1;
  typing->y = actorType == "player" ? -20 : -26;
  typing->isVisible = false;
  typingSprite = typing;
}

// ---- the in-duel box ----

void ActorOverhead::buildInDuelBox() {
  // The button is built even when no duel is on, so that manageInDuelBox only has to show it. Its
  // callbacks capture this, which holds because this object owns the button and drops it in
  // remove().
  inDuelBox = class_button::create({.width = 13,
                                    .height = 13,
                                    .yPosition = inDuelY,
                                    .anchorX = 0.5,
                                    .anchorY = 0.5,
                                    .alpha = inDuelBoxAlpha(false),
                                    .imageBackPath = inDuelImage,
                                    .border = platform::Size{30, 30},
                                    .onTouch = [this](const platform::TouchEvent&) { spectate(); },
                                    .onBegan =
                                        [this](const platform::TouchEvent&) {
                                          if (inDuelBox->group)
                                            inDuelBox->group->alpha = inDuelBoxAlpha(true);
                                        },
                                    .onCancel =
                                        [this](const platform::TouchEvent&) {
                                          if (inDuelBox->group)
                                            inDuelBox->group->alpha = inDuelBoxAlpha(false);
                                        }},
                                   overLayGroup2.get());
  platform::Group* box = inDuelBox->group.get();
  if (box == nullptr) return;
  box->isVisible = inDuel;
  if (inDuel && actorType == "human") startShaking(*box);
}

void ActorOverhead::startShaking(platform::Group& box) {
  // The first shake comes after the delay, not at once. The box is passed as the timer's owner
  // because the callback works on that group.
  inDuelBoxTimer = platform::timer::performWithDelay(
      shakeEveryMs, [this](const platform::TimerEvent&) { inDuelBoxVibrate(); },
      {.iterations = 0, .owner = &box});
}

// Dimmed while the actor is in its own event, or, for a human, while the local player is. That
// gives 0.3 at rest and 0.5 pressed; otherwise 0.8 and 1. A missing actorRef or player counts as
// no event.
double ActorOverhead::inDuelBoxAlpha(bool pressed) const {
  const BubbleActor* player = bubbleWorld().playerActor ? bubbleWorld().playerActor() : nullptr;
  const bool ownEvent = actorRef != nullptr && (actorRef->isInOwnEvent() ||
                                                (actorType == "human" && player && player->isInOwnEvent()));
  if (ownEvent) return pressed ? 0.5 : 0.3;
  return pressed ? 1 : markerAlpha;
}

void ActorOverhead::manageInDuelBox(std::string_view event) {
  platform::Group* box = inDuelBox ? inDuelBox->group.get() : nullptr;
  if (box == nullptr) return;
  // Whatever is not "show" hides the box. The running shake is dropped too, not just the timer, or
  // it would go on moving a hidden box.
  if (event != "show") {
    box->isVisible = false;
    inDuelBoxTimer.reset();
    shake.reset();
    return;
  }
  // Worked out afresh, since an event may have begun or ended while the box was hidden.
  box->alpha = inDuelBoxAlpha(false);
  box->isVisible = true;
  startShaking(*box);
}

void ActorOverhead::inDuelBoxVibrate() {
  shakeFrom(0);
}

// Each finished move starts the next: x goes to -8, -4, then -6, and the call with step 3 ends the
// chain at the size check.
void ActorOverhead::shakeFrom(size_t step) {
  platform::Group* box = inDuelBox ? inDuelBox->group.get() : nullptr;
  if (box == nullptr || step >= shakeSteps.size()) return;
  shake = platform::transition::to(box, {.time = shakeSteps[step].ms,
                                         .x = shakeSteps[step].x,
                                         .onComplete = [this, step] { shakeFrom(step + 1); }});
}

void ActorOverhead::spectate() {
  Data& d = data();
  const WorldActor* player = d.actors.player.get();
  // Only a human can be watched, and not while the local player is stopped. spectatorSent lets one
  // request through until code elsewhere clears it.
  if (actorType != "human" || d.spectatorSent || player == nullptr || player->stop) return;
  const auto& link = client::socket();
  if (!link) return;
  // Set only once a socket is known to exist, so a tap while offline does not block a later one.
  d.spectatorSent = true;
  link->send({{"action", "spectatorJoin"}, {"space", "user"}, {"userId", userId}});
}

// ---- the tags ----

void ActorOverhead::showRunBoost(bool active) {
  // Remembered even when there is no line yet; buildTags applies it once the line exists.
  runBoostActive = active;
  if (platform::Rect* line = runTimeLine.get()) line->fill = active ? boostedRunColor : runColor;
}

void ActorOverhead::buildTags(bool hidden) {
  if (actorType == "player") {
    platform::Rect* line = platform::newRect(overLayGroup1.get(), -7, -16, runLineWidth, 1);
    // Anchored at its left end, so the line shrinks from the right: full, it runs from x -7 to 8.
    line->anchorX = 0;
    line->isVisible = false;
    runTimeLine = line;
    showRunBoost(runBoostActive);
    setRunTimeWidth();
  }
  // An actor without a name gets neither tag nor touch box, but a heal station still gets its
  // clock.
  if ((actorType == "human" || isHealStation) && !onlineName.empty()) {
    buildNameTag(hidden);
    buildTouchHitBox();
  }
  if (isHealStation) buildHealStationTime();
}

void ActorOverhead::buildNameTag(bool hidden) {
  platform::Group* tag = platform::newGroup(overLayGroup1.get());
  tag->alpha = markerAlpha;
  tag->isVisible = !hidden;
  onlineNameGroup = tag;
  onlineNameText =
      tagText(onlineName, -22,
              {.letterSpacing = -1, .wordSpacing = 3, .lineHeight = 8, .layer = tag, .literal = true});
  // Placed by the measured text width, so the text must be drawn first: a name 40 wide puts the
  // icon at -23.5. The icon sits beside the tag's group, not in it, so hiding the tag leaves the
  // icon alone.
  platform::Image* icon =
      platform::newImage(overLayGroup1.get(), attackableImage, -3.5 - onlineNameText->getWidth() / 2, -22);
  icon->alpha = markerAlpha;
  icon->isVisible = attackable;
  attackableIcon = icon;
}

void ActorOverhead::buildHealStationTime() {
  const double now = json::getNumber(data().currentTime, "timestamp");
  healStationTime =
      tagText(keepAlive::healStationLabel(startTime, runTime, now), -30, {.layer = overLayGroup1.get()});
  if (platform::Group* clock = healStationTime->getGroup()) clock->alpha = markerAlpha;
}

// Hands out the times with a way to change the label. setLabel captures this, so the clock must
// not outlive this object; it tests the label again because remove() clears it.
std::optional<hooks::HealStationClock> ActorOverhead::healStationClock() {
  if (!healStationTime) return std::nullopt;
  return hooks::HealStationClock{
      .startTime = startTime, .runTime = runTime, .setLabel = [this](const std::string& label) {
        if (healStationTime) healStationTime->setText(label);
      }};
}

// ---- the touch box of another player ----

void ActorOverhead::buildTouchHitBox() {
  platform::Rect* box = platform::newRect(spriteGroup.get(), 0, -4, 20, 42);
  box->alpha = 0;
  // The rect is fully transparent, so this is what lets it still receive touches.
  box->isHitTestable = true;
  box->addTouchListener([this](const platform::TouchEvent& event) {
    if (event.phase == platform::TouchPhase::Ended) touchEnded();
    // Claims the touch in each phase, so that it does not pass on to what lies beneath.
    return true;
  });
  touchHitBox = box;
}

// A tap asks for the interactions, or closes the bubbles when they are shown. While a request is
// pending, even one from another actor, a tap that would ask does nothing, as the pending flag is
// shared.
void ActorOverhead::touchEnded() {
  if (!interactionShown && !data().getPossibleUserInteractionsSent) {
    askInteractions();
  } else if (interactionShown && removeInteractionBubbles) {
    removeInteractionBubbles();
  }
}

// A heal station knows no owner id to ask about, so its box only takes touches.
void ActorOverhead::askInteractions() {
  const auto& link = client::socket();
  if (actorType != "human" || !link) return;
  const auto target = json::asInteger(userId);
  // Checked before the flag is set: an id that is no integer must not leave the game waiting for a
  // reply to a request never sent.
  if (!target) return platform::console::print("getPossibleUserInteractions: no user id to ask about");
  data().getPossibleUserInteractionsSent = true;
  // Marks the shared flag as raised by this object, so remove() clears it only for its own
  // request.
  asked = true;
  // Bound before the send, so the reply finds its handler.
  interactionsReply = link->functionList().bind("getPossibleUserInteractions",
                                                [this](Json& reply) { onInteractions(reply); });
  link->send({{"action", "getPossibleUserInteractions"}, {"space", "user"}, {"target_id", *target}});
}

void ActorOverhead::onInteractions(Json& reply) {
  // Cleared before the reply is checked, so a malformed one does not block later taps. An empty
  // list passes the check and still counts as shown.
  data().getPossibleUserInteractionsSent = false;
  asked = false;
  const Json* list = json::find(reply, "userInteractions");
  if (list == nullptr || !(list->is_array() || list->is_object())) {
    platform::console::print("getPossibleUserInteractions reply without a userInteractions list");
    return interactionsReply.reset();
  }
  const Json interactions = *list;
  interactionsReply.reset();  // the handler is gone from here on: only copies are used
  if (callInteractionBubbles) callInteractionBubbles(interactions);
  interactionShown = true;
  if (makeActiveInteraction) makeActiveInteraction();
}

// ---- the run stamina ----

void ActorOverhead::setRunTimeWidth() {
  const Data& d = data();
  // With a duration of 60 and 20 left, the line is 15 / 60 * 20 = 5 wide. A duration of zero gives
  // no width instead of a division by zero.
  if (platform::Rect* line = runTimeLine.get())
    line->width = d.runDuration > 0 ? runLineWidth / d.runDuration * d.runTime : 0;
}

// Moves the stamina by one step per call: it recharges when the player is not both moving and
// running, and drains by 1 when running in a glide. Running between glides changes nothing, nor
// does resting at full.
void ActorOverhead::runStamina(const RunMotion& motion) {
  Data& d = data();
  platform::Rect* line = runTimeLine.get();
  if (line == nullptr) return;
  const bool running = motion.moving && motion.running;
  if (!running && d.runTime < d.runDuration) {
    // Capped at both ends: 59.8 of 60 with a recharge of 0.5 becomes 60, and the full line is
    // hidden.
    d.runTime = std::max(0.0, std::min(d.runDuration, d.runTime + d.runRechargeSpeed));
    if (d.runTime >= d.runDuration) line->isVisible = false;
    setRunTimeWidth();
  } else if (running && motion.gliding) {
    line->isVisible = true;
    if (d.runTime > 0) {
      d.runTime = std::max(0.0, d.runTime - 1);
      setRunTimeWidth();
    }
    // Outside the test above, so a run begun with nothing left is also turned into a walk.
    if (d.runTime <= 0 && d.headUpDisplay) d.headUpDisplay->manageRun("walk");
  }
}

// ---- removal ----

void ActorOverhead::remove() {
  // Sets the flag and leaves if it was already set, so an explicit removal followed by the
  // destructor does the work once.
  if (std::exchange(removed, true)) return;
  if (asked) data().getPossibleUserInteractionsSent = false;
  // Callbacks go first, since they capture this and would otherwise reach parts already taken
  // down.
  interactionsReply.reset();
  inDuelBoxTimer.reset();
  shake.reset();
  if (textbox) textbox->remove();
  textbox.reset();
  inDuelBox.reset();
  // The text goes before onlineNameGroup, the layer it is drawn in.
  onlineNameText.reset();
  healStationTime.reset();
  // Held as handles and tested one by one, because a parent group may already have taken some of
  // them away.
  const platform::Handle<platform::DisplayObject> objects[] = {bushEffect,      portalSprite,   flowerGroup,
                                                               actionSprite,    typingSprite,   runTimeLine,
                                                               onlineNameGroup, attackableIcon, touchHitBox};
  for (const auto& object : objects)
    if (object) object->removeSelf();
  interactionShown = false;
}
