// The attack sprites playing over the battlefield: their sheets made once,
// their placement by the row of their name, their travel and their end.
#include "scene/battle/attacks/attacks_animations.h"

#include <algorithm>
#include <map>

#include "platform/console.h"
#include "platform/timer.h"
#include "scene/battle/vivo/vivo.h"

namespace attacks_animations {
namespace {

// Plays one-shot sprites at or between the two evos. play() looks the name up, turns both evos'
// origins into the sprite group's coordinates and has place() work out path, scale and flip, from
// which draw() makes the sprite. The shared list behind live() keeps each sprite's callback and
// motions until its sequence ends, when ended() hides it and finish() clears it away a frame
// later, or until stop() empties the list. The groups and evos in fields() have to be set before
// play(), which otherwise just reports and calls back.
constexpr double ownDepth = 1;
constexpr double opponentDepth = 0.75;
constexpr double ownStandingScale = 1.25;  // a sprite kept on its evo
constexpr double opponentStandingScale = 1;

std::vector<std::shared_ptr<LiveSprite>>& live() {
  static std::vector<std::shared_ptr<LiveSprite>> list;
  return list;
}

struct Sheet {
  std::shared_ptr<const platform::ImageSheet> sheet;
  platform::SpriteSequence sequence;
};

// Every sheet and sequence by sprite name, made on first use for the whole run.
const Sheet* sheetOf(std::string_view name) {
  static const std::map<std::string, Sheet, std::less<>> sheets = [] {
    std::map<std::string, Sheet, std::less<>> all;
    for (const SpriteEntry& sprite : table()) {
      const SheetLayout& l = sprite.layout;
      // The duration covers the whole sequence, whatever its length: "bite" has 12 steps in 600
      // ms, so 50 ms a step. A loop count of 1 lets the sequence reach its end, on which the
      // clean-up hangs.
      all[sprite.name] = {
          platform::ImageSheet::grid(std::string(sheetFolder) + sprite.file, l.frameSize, l.frameSize,
                                     l.frames, l.sheetWidth),
          {.name = sprite.name, .frames = sprite.sequence, .time = sprite.row.duration, .loopCount = 1}};
    }
    return all;
  }();
  const auto found = sheets.find(name);
  return found != sheets.end() ? &found->second : nullptr;
}

double pick(const Pair& pair, bool own) {
  return own ? pair.first : pair.second;
}

platform::Point offsetAt(const SpriteRow& row, bool own) {
  return {pick(row.xOffset, own), pick(row.yOffset, own)};
}

platform::Point plus(platform::Point p, platform::Point offset, double times = 1) {
  return {p.x + offset.x * times, p.y + offset.y * times};
}

// An evo's origin in the sprite group's coordinates.
std::optional<platform::Point> evoPoint(const vivo* evo, const platform::Group& into) {
  // The evos stand in other groups than the sprites, so the origin goes through content
  // coordinates. A missing evo or group gives an empty result, which play() checks.
  const platform::Group* group = evo != nullptr ? evo->group.get() : nullptr;
  if (group == nullptr) return std::nullopt;
  const platform::Point screen = group->localToContent(0, 0);
  return into.contentToLocal(screen.x, screen.y);
}

// Compared by address, since the same name may be playing several times at once.
void forget(const LiveSprite* record) {
  std::erase_if(live(), [record](const std::shared_ptr<LiveSprite>& r) { return r.get() == record; });
}

// The record leaves the live list, the callback runs, then the sprite goes.
void finish(const std::shared_ptr<LiveSprite>& record) {
  // Taken out first, so the callback may call play() or stop() without meeting this record in the
  // list. The reference passed in must not be the list's own element, because forget() destroys
  // that one and the record is still read below.
  const std::function<void()> callback = std::move(record->callback);
  forget(record.get());
  if (callback) callback();
  if (platform::Sprite* gone = record->sprite.get()) gone->removeSelf();
}

// The sequence has played. The rest comes on the next frame: a sprite may
// not go while it tells of its own end.
void ended(const std::shared_ptr<LiveSprite>& record) {
  platform::Sprite* sprite = record->sprite.get();
  if (sprite == nullptr) return;
  sprite->isVisible = false;
  // The travel may be longer than the sequence: "tempokick" plays for 300 ms but travels for 500,
  // so its motions are cut here.
  record->moving.cancel();
  record->scaling.cancel();
  // The timer's copy of the pointer keeps the record alive until finish(). If stop() comes in
  // between, it has already emptied the callback, so finish() calls none.
  platform::timer::performWithDelay(0, [record](const platform::TimerEvent&) { finish(record); },
                                    {.owner = sprite});
}

platform::Sprite* draw(const SpriteEntry& sprite, const Sheet& sheet, std::string_view trainer,
                       platform::Group& group, platform::Point own, platform::Point opponent,
                       const std::shared_ptr<LiveSprite>& record) {
  const Placement at = place(sprite.row, trainer, own, opponent);
  platform::Sprite* shown = platform::newSprite(&group, sheet.sheet, {sheet.sequence});
  shown->x = at.start.x;
  shown->y = at.start.y;
  shown->xScale = at.startScale * at.mirrorX;
  shown->yScale = at.startScale * at.mirrorY;
  shown->rotation = at.rotation;
  if (at.travelMs > 0) {
    record->moving = platform::transition::to(shown, {.time = at.travelMs, .x = at.end.x, .y = at.end.y});
    // The mirror factors stay in the end scale too. A flipped sprite from the opponent goes from
    // -0.75 to -1; without the factor it would shrink through zero and turn round on the way.
    record->scaling = platform::transition::to(
        shown, {.time = at.travelMs, .xScale = at.endScale * at.mirrorX, .yScale = at.endScale * at.mirrorY});
  }
  // Held weakly, so the handler does not keep the record alive; once the record is dropped, a late
  // end does nothing.
  shown->onSprite = [weak = std::weak_ptr<LiveSprite>(record)](platform::SpritePhase phase) {
    if (phase != platform::SpritePhase::Ended) return;
    if (const auto held = weak.lock()) ended(held);
  };
  return shown;
}

}  // namespace

Placement place(const SpriteRow& row, std::string_view trainer, platform::Point ownEvo,
                platform::Point opponentEvo) {
  // Any trainer other than "player" counts as the opponent's side.
  const bool fromOwn = trainer == "player";
  const platform::Point from = fromOwn ? ownEvo : opponentEvo;
  const platform::Point to = fromOwn ? opponentEvo : ownEvo;
  const double fromDepth = fromOwn ? ownDepth : opponentDepth;
  const double toDepth = fromOwn ? opponentDepth : ownDepth;
  Placement at;
  if (!fromOwn) {
    at.mirrorX = row.mirroring == Mirroring::both || row.mirroring == Mirroring::horizontal ? -1 : 1;
    at.mirrorY = row.mirroring == Mirroring::both || row.mirroring == Mirroring::vertical ? -1 : 1;
  }
  if (row.rotation) at.rotation = pick(*row.rotation, fromOwn);
  const platform::Point startOffset = offsetAt(row, fromOwn);
  // The offset at the far end is that of the evo standing there. "spark" has x offsets 20 and -20:
  // from the player it runs from own x + 20 to opponent x - 20, its scale going from 1 to 0.75.
  const platform::Point endOffset = offsetAt(row, !fromOwn);
  if (row.travel > 0) {
    at.start = plus(from, startOffset);
    at.end = plus(to, endOffset);
    at.startScale = fromDepth;
    at.endScale = toDepth;
    at.travelMs = row.travel;
  } else if (row.travel == 0) {
    at.start = at.end = plus(to, endOffset);
    at.startScale = at.endScale = toDepth;
  } else {
    // A standing sprite takes its offset twice: "howl", with 20 and -20, stands at own x + 40 or
    // opponent x - 40.
    at.start = at.end = plus(from, startOffset, 2);
    at.startScale = at.endScale = fromOwn ? ownStandingScale : opponentStandingScale;
  }
  return at;
}

Fields& fields() {
  static Fields instance;
  return instance;
}

const std::vector<std::shared_ptr<LiveSprite>>& liveSprites() {
  return live();
}

void play(std::string_view name, std::string_view trainer, std::function<void()> callback) {
  const Fields& f = fields();
  const SpriteEntry* sprite = entry(name);
  const Sheet* sheet = sheetOf(name);
  // An unknown name falls to the back group here, which keeps the null entry from being read
  // before the check below.
  platform::Group* group =
      (sprite != nullptr && sprite->row.layer == 2 ? f.atkSpriteGroupFront : f.atkSpriteGroupBack).get();
  const auto own = group != nullptr ? evoPoint(f.playerVivo.get(), *group) : std::nullopt;
  const auto opponent = group != nullptr ? evoPoint(f.enemyVivo.get(), *group) : std::nullopt;
  if (sprite == nullptr || sheet == nullptr || !own || !opponent) {
    platform::console::print("attack sprite " + std::string(name) +
                             (sprite == nullptr ? " is unknown" : " has no sprite group or evo to stand on"));
    // This runs before play() returns, so a caller must be ready for its callback at once.
    if (callback) callback();
    return;
  }
  auto record = std::make_shared<LiveSprite>(LiveSprite{
      .theType = std::string(name), .trainer = std::string(trainer), .callback = std::move(callback)});
  live().push_back(record);
  platform::Sprite* shown = draw(*sprite, *sheet, trainer, *group, *own, *opponent, record);
  record->sprite = shown;
  shown->play();
}

void stop() {
  // The list is emptied before any sprite goes, so the loop works on its own copy whatever changes
  // the live one.
  std::vector<std::shared_ptr<LiveSprite>> stopped = std::move(live());
  live().clear();
  for (const std::shared_ptr<LiveSprite>& record : stopped) {
    record->moving.cancel();
    record->scaling.cancel();
    // Emptied because an end already waiting on its timer still holds this record.
    record->callback = {};
    if (platform::Sprite* sprite = record->sprite.get()) {
      sprite->onSprite = {};
      sprite->removeSelf();
    }
  }
}

}  // namespace attacks_animations
