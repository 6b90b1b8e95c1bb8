// Translucency outside the player's own event, and the away look.
#include "scene/world/actor/actor_looks.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "data/data.h"
#include "data/sheet_cache.h"
#include "module/assets/preloadSheets.h"
#include "platform/display.h"
#include "scene/world/actor/actor.h"
#include "scene/world/actor/avatar.h"
#include "scene/world/actor/interactionBubbles.h"

namespace actor_looks {
namespace {

using platform::ImageSheet;
using platform::Sprite;
using preloadSheets::AvatarImage;
using preloadSheets::AvatarLayer;

// The name tag keeps its own pair of values: it drops to 0.15 and comes back to 0.8, not to full
// opacity.
constexpr double hiddenAlpha = 0.2;
constexpr double hiddenNameAlpha = 0.15;
constexpr double dimmedSpeechAlpha = 0.3;
constexpr double shownNameAlpha = 0.8;

const AvatarImage awayFace{.folder = "assets/images/actor/body/mimic", .name = "21_normal.png"};
constexpr const char* awaySheetPath = "assets/images/actor/afk_animation.png";
constexpr int awayFrameWidth = 18;
constexpr int awayFrameHeight = 5;
constexpr int awayFrames = 4;
constexpr double awayY = -15.5;

std::shared_ptr<const ImageSheet> awaySheet() {
  return cachedSheet(data(), awaySheetPath, [](const std::string& path) {
    return ImageSheet::grid(path, awayFrameWidth, awayFrameHeight, awayFrames, awayFrameWidth);
  });
}

void setAlpha(platform::DisplayObject* object, double alpha) {
  if (object != nullptr) object->alpha = alpha;
}

// An empty handle is passed over, so an actor without eye colour layers needs no check at the
// call.
void setShown(const platform::Handle<Sprite>& layer, bool shown) {
  if (Sprite* sprite = layer.get()) sprite->isVisible = shown;
}

// The idle sequences, for which afk builds the name of a slowed twin by adding "-afk".
bool isIdle(const std::string& sequence) {
  return sequence == "5-1" || sequence == "5-2" || sequence == "5-3" || sequence == "5-4";
}

// Sequences that animate by themselves: walking, running and idle.
bool plays(const std::string& sequence) {
  static const std::vector<std::string> playing = {"1",     "2",     "3",   "4",   "1_run", "2_run",
                                                   "3_run", "4_run", "5-1", "5-2", "5-3",   "5-4"};
  return std::ranges::find(playing, sequence) != playing.end();
}

// The face layer made again from another image, under the eye colours.
Sprite* replaceFace(actor& a, const AvatarImage& image) {
  // The old face goes first, so without a face group or a sheet the actor is left with no face and
  // the caller gets null. The new sprite starts on the actor's default sequence, and the caller
  // has to bring it in step with the body.
  if (Sprite* old = a.mimic.get()) old->removeSelf();
  a.mimic = {};
  platform::Group* face = a.mimicGroup.get();
  const auto sheet = face != nullptr ? preloadSheets::avatarSheet(data(), image) : nullptr;
  if (!sheet) return nullptr;
  Sprite* made = platform::newSprite(face, sheet, a.animationSequence);
  made->toBack();
  a.mimic = made;
  return made;
}

void removeAwaySprite(actor& a) {
  if (Sprite* away = a.afkSprite.get()) away->removeSelf();
  a.afkSprite = {};
}

void showAwaySprite(actor& a) {
  // Taking the old sprite away first keeps a repeated afk from stacking two of them.
  removeAwaySprite(a);
  platform::Group* own = a.group();
  if (own == nullptr) return;
  Sprite* away = platform::newSprite(own, awaySheet(), {{.name = "afk", .frames = {2, 3, 4}, .time = 3000}});
  away->y = awayY;
  away->play();
  a.afkSprite = away;
}

// The avatar record the actor draws, whether kept alone or under "customization".
Json faceRecord(const actor& a) {
  // A "body_type" at the top level marks a record that is itself the avatar; otherwise the nested
  // object is used.
  const Json& record = a.avatarRecord();
  return json::has(record, "body_type") ? record : json::getObject(record, "customization");
}

// The face the avatar builder draws for the record.
std::optional<AvatarImage> ownFace(const Json& record) {
  // The builder lists the images of all layers; the first one on the mimic layer is the face.
  for (AvatarImage& image : preloadSheets::avatarImages(record, data().customizationCatalog))
    if (image.layer == AvatarLayer::mimic) return image;
  return std::nullopt;
}

}  // namespace

void inOwnEvent(actor& a, std::string_view mode, SpeechBox speech) {
  const bool hide = mode == "hide";
  ActorOverhead* overhead = a.overhead.get();
  // The group's opacity is set before the overhead is looked up, so an actor without an overhead
  // still fades and comes back.
  setAlpha(a.group(), hide ? hiddenAlpha : 1);
  if (overhead == nullptr) return;
  setAlpha(overhead->onlineNameGroup.get(), hide ? hiddenNameAlpha : shownNameAlpha);
  setAlpha(overhead->typingSprite.get(), hide ? hiddenAlpha : 1);
  // Bringing the look back ends here: the removed bubbles are not built again and the speech box
  // keeps the opacity it has.
  if (!hide) return;
  interactionBubbles::removeInteractionBubbles(a);
  platform::Group* box = overhead->textbox ? overhead->textbox->group.get() : nullptr;
  // A box already at 0 stays there, as dimming it to 0.3 would make an unseen box appear.
  if (box != nullptr && box->alpha > 0) box->alpha = speech == SpeechBox::hide ? 0 : dimmedSpeechAlpha;
}

void afk(actor& a) {
  if (!a.isAvatar()) return;
  // The eye colours lie over the face, so they are hidden while the away face shows.
  Sprite* face = replaceFace(a, awayFace);
  setShown(a.colorLeft, false);
  setShown(a.colorRight, false);
  showAwaySprite(a);
  const Sprite* body = a.body.get();
  if (body == nullptr) return;
  const std::string sequence = body->sequence();
  // An idle body moves all layers to the slowed twin, "5-2" to "5-2-afk". In any other sequence
  // the rest of the body goes on as it was, and just the new face is set to the body's sequence,
  // frame and playing state.
  if (isIdle(sequence)) {
    a.setLayeredSequence(sequence + "-afk");
    a.playLayered();
  } else if (face != nullptr) {
    face->setSequence(sequence);
    face->setFrame(body->frame());
    if (body->isPlaying()) face->play();
  }
}

void resetAfk(actor& a) {
  if (!a.isAvatar()) return;
  const Json record = faceRecord(a);
  if (const auto image = ownFace(record)) replaceFace(a, *image);
  // Eye colours come back only for faces that show them, judged by the record's mimic number.
  const bool eyes = avatar::showsEyeColors(json::getInt(record, "mimic"));
  setShown(a.colorLeft, eyes);
  setShown(a.colorRight, eyes);
  removeAwaySprite(a);
  const Sprite* body = a.body.get();
  if (body == nullptr) return;
  std::string sequence = body->sequence();
  // Idle names are three characters long, so "5-3-afk" cut to three gives "5-3" again.
  if (sequence.ends_with("-afk")) sequence.resize(3);
  // The frame is read before the sequence is set, because setting a sequence starts it over and
  // the facing of a still pose would be lost.
  const int frame = body->frame();
  a.setLayeredSequence(sequence);
  if (plays(sequence))
    a.playLayered();
  else
    a.setLayeredFrame(frame);  // a pose that does not play keeps its facing
}

void load() {
  ActorSlots& slots = actorSlots();
  // The slot carries no speech argument, so calls through it dim the speech box and do not hide
  // it.
  slots.inOwnEvent = [](actor& a, std::string_view mode) { inOwnEvent(a, mode); };
  slots.afk = afk;
  slots.resetAfk = resetAfk;
}

}  // namespace actor_looks
