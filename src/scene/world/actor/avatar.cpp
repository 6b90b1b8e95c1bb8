/*
 * Builds a character's picture from a customization record as a stack of sprites, one per layer,
 * that share one table of animation sequences. A rebuild first removes the old sprites, then
 * creates the new ones in stacking order and sets their standing or idle sequence. The handles in
 * the target are the shared state: building fills them, and starting and removing go through them.
 * If the target has a reflection, the same record is then built into that as well, without
 * animation.
 */
#include "scene/world/actor/avatar.h"

#include <array>
#include <string>

#include "data/data.h"
#include "module/assets/preloadSheets.h"
#include "module/spriteColors.h"
#include "platform/display.h"

namespace avatar {

namespace {

using platform::Group;
using platform::Handle;
using platform::Sprite;
using platform::SpriteSequence;
using preloadSheets::AvatarImage;
using preloadSheets::AvatarLayer;

// A layer of the target and the image it is built from.
struct Slot {
  AvatarLayer layer;
  // A pointer to member lets one table serve both filling and clearing the handles, so a single
  // layer missing from the table would be neither stored nor reset.
  Handle<Sprite> AvatarLayers::*field;
};

// The single layers the builder fills, by the layer their image names.
constexpr std::array<Slot, 13> slots = {{
    {AvatarLayer::body, &AvatarLayers::body},
    {AvatarLayer::mimic, &AvatarLayers::mimic},
    {AvatarLayer::colorLeft, &AvatarLayers::colorLeft},
    {AvatarLayer::colorRight, &AvatarLayers::colorRight},
    {AvatarLayer::makeup, &AvatarLayers::makeup},
    {AvatarLayer::clothes, &AvatarLayers::clothes},
    {AvatarLayer::facialhair, &AvatarLayers::facialhair},
    {AvatarLayer::hair, &AvatarLayers::hair},
    {AvatarLayer::hat, &AvatarLayers::hat},
    {AvatarLayer::clothesTop, &AvatarLayers::clothesTop},
    {AvatarLayer::hairTop, &AvatarLayers::hairTop},
    {AvatarLayer::hairBack, &AvatarLayers::hairBack},
    {AvatarLayer::vezuzera, &AvatarLayers::vezuzera},
}};

const Json& field(const Json& record, std::string_view key) {
  // The shared null value outlives the call, so the returned reference stays valid when the key is
  // absent.
  static const Json none;
  const Json* value = json::find(record, key);
  return value != nullptr ? *value : none;
}

// Takes every layer out of the display and clears it.
void removeLayers(AvatarLayers& target) {
  // The sprites have to leave the display before the handles are cleared below, because layers()
  // finds them through those handles.
  for (Sprite* layer : target.layers()) layer->removeSelf();
  // The face group holds no other layer; one is made anew by each build.
  if (platform::Group* face = target.mimicGroup.get()) face->removeSelf();
  for (const Slot& slot : slots) target.*slot.field = {};
  target.mimicGroup = {};
  target.accessoires.clear();
}

// One build: the images of the record by layer, and the sprites made from them.
class Builder {
 public:
  // The builder keeps references to the target, the record and the sequences, so all three must
  // outlive it. The image list is worked out once and searched again for each layer.
  Builder(AvatarLayers& target, const Json& record, const std::vector<SpriteSequence>& sequences)
      : target(target),
        record(record),
        sequences(sequences),
        images(preloadSheets::avatarImages(record, data().customizationCatalog)) {}

  // Every layer, bottom to top; nothing for a record without a known body type.
  void build(Group& group) {
    // The old layers are already gone by now, so such a record leaves the target empty.
    if (images.empty()) return;
    // Accessories are stored by their position in the record's list, so the slots must exist
    // before any is made. A position whose sprite is not made keeps an empty handle.
    target.accessoires.resize(json::asList(field(record, "accessoires")).size());
    make(AvatarLayer::body, group);
    // The group is created between the body and the makeup, which keeps the face and both eye
    // layers between those two.
    Group* face = platform::newGroup(&group);
    target.mimicGroup = face;
    make(AvatarLayer::mimic, *face);
    tintEyes(make(AvatarLayer::colorLeft, *face), "eye_color_left");
    tintEyes(make(AvatarLayer::colorRight, *face), "eye_color_right");
    make(AvatarLayer::makeup, group);
    make(AvatarLayer::clothes, group);
    // Backpacks go in before the hair and the other accessories after it, so hair covers a
    // backpack but not the rest.
    makeAccessories(group, true);
    make(AvatarLayer::facialhair, group);
    make(AvatarLayer::hair, group);
    makeAccessories(group, false);
    make(AvatarLayer::hat, group);
    make(AvatarLayer::clothesTop, group);
    make(AvatarLayer::hairTop, group);
    // This layer is made late but then moved to the bottom of the group, behind the body.
    if (Sprite* back = make(AvatarLayer::hairBack, group)) back->toBack();
    make(AvatarLayer::vezuzera, group);
  }

 private:
  Sprite* sprite(const AvatarImage& image, Group& into) {
    auto sheet = preloadSheets::avatarSheet(data(), image);
    // Without a sheet there is no sprite; the build carries on with the other layers.
    return sheet ? platform::newSprite(&into, std::move(sheet), sequences) : nullptr;
  }

  // Only the first image of a layer is used. Its result is stored even when it is null, which
  // leaves that handle empty.
  Sprite* make(AvatarLayer layer, Group& into) {
    for (const AvatarImage& image : images) {
      if (image.layer != layer) continue;
      Sprite* made = sprite(image, into);
      for (const Slot& slot : slots)
        if (slot.layer == layer) target.*slot.field = made;
      return made;
    }
    return nullptr;
  }

  void makeAccessories(Group& into, bool backpacks) {
    for (const AvatarImage& image : images) {
      if (image.layer != AvatarLayer::accessory || isBackpack(image.part) != backpacks) continue;
      // An image whose position lies beyond the record's list is skipped, which keeps the write
      // inside the vector.
      if (image.position < target.accessoires.size())
        target.accessoires[image.position] = sprite(image, into);
    }
  }

  static bool isBackpack(const std::string& part) {
    const Json entry = json::getObject(data().customizationCatalog, part);
    return json::getString(entry, "subcategory") == "backpacks";
  }

  // An eye colour outside the palette leaves the layer white.
  void tintEyes(Sprite* layer, std::string_view key) const {
    if (layer == nullptr) return;
    if (const auto color = spriteColors::colorAt(spriteColors::eyes(), json::getInt(record, key)))
      layer->fill = *color;
    // The eye layers are hidden for faces that do not show them. They still exist, but start()
    // passes over them and sets no sequence.
    layer->isVisible = showsEyeColors(json::getInt(record, "mimic"));
  }

  AvatarLayers& target;
  const Json& record;
  const std::vector<SpriteSequence>& sequences;
  std::vector<AvatarImage> images;
};

// An animated build plays the idle loop of its direction, such as "5-2". A still build only
// selects "5" and picks no frame for the direction.
void start(const AvatarLayers& target, const SpriteLayerOptions& options) {
  const std::string idle = "5-" + std::to_string(options.direction);
  for (Sprite* layer : target.layers()) {
    if (!layer->isVisible) continue;
    if (!options.animate) {
      layer->setSequence("5");
      continue;
    }
    layer->setSequence(idle);
    layer->play();
  }
}

int mirrored(int direction) {
  // The two vertical facings swap, 1 with 3, while 2 and 4 stay as they are.
  return direction == 1 ? 3 : direction == 3 ? 1 : direction;
}

SpriteSequence sequence(std::string name, std::vector<int> frames, double time) {
  return {.name = std::move(name), .frames = std::move(frames), .time = time};
}

}  // namespace

const std::vector<SpriteSequence>& sequences() {
  // Sequences "5", "6", "7" and "7-menu" are not loops: their four frames are indexed by
  // direction. Frame 2 of "5" is sheet frame 4, the same frame that "5-2" begins with. The table
  // is built once and lives until the program ends, so references to it stay valid.
  static const std::vector<SpriteSequence> table = {
      sequence("1", {17, 21, 25, 21}, 600),
      sequence("2", {20, 24, 28, 24}, 600),
      sequence("3", {18, 22, 26, 22}, 600),
      sequence("4", {19, 23, 27, 23}, 600),
      sequence("1_run", {29, 33, 37, 33}, 450),
      sequence("2_run", {32, 36, 40, 36}, 450),
      sequence("3_run", {30, 34, 38, 34}, 450),
      sequence("4_run", {31, 35, 39, 35}, 450),
      sequence("5", {1, 4, 2, 3}, 0),
      sequence("5-1", {1, 1, 5, 9, 9, 13}, 1000),
      sequence("5-2", {4, 4, 8, 12, 12, 16}, 1000),
      sequence("5-3", {2, 2, 6, 10, 10, 14}, 1000),
      sequence("5-4", {3, 3, 7, 11, 11, 15}, 1000),
      sequence("6", {41, 44, 42, 43}, 0),
      sequence("7", {45, 48, 46, 47}, 0),
      sequence("7-menu", {49, 52, 50, 51}, 0),
      sequence("jump-1", {13, 9, 5, 5, 5, 5, 9, 13}, 200),
      sequence("jump-2", {16, 12, 8, 8, 8, 8, 12, 16}, 200),
      sequence("jump-3", {14, 10, 6, 6, 6, 6, 10, 14}, 200),
      sequence("jump-4", {15, 11, 7, 7, 7, 7, 11, 15}, 200),
      sequence("5-1-afk", {1, 5, 1}, 3000),
      sequence("5-2-afk", {4, 8, 4}, 3000),
      sequence("5-3-afk", {2, 6, 2}, 3000),
      sequence("5-4-afk", {3, 7, 3}, 3000),
  };
  return table;
}

std::vector<Sprite*> AvatarLayers::layers() const {
  std::vector<Sprite*> present;
  const auto add = [&present](const Handle<Sprite>& layer) {
    if (Sprite* sprite = layer.get()) present.push_back(sprite);
  };
  // The vezuzera layer is held back so that it comes after the accessories in the list. Empty
  // handles are left out, so an index into the result does not identify a layer.
  for (const Slot& slot : slots)
    if (slot.layer != AvatarLayer::vezuzera) add(this->*slot.field);
  for (const Handle<Sprite>& accessory : accessoires) add(accessory);
  add(vezuzera);
  return present;
}

bool showsEyeColors(long long face) {
  // Faces 20 to 22 and numbers outside 1 to 25 show no eye colours: 19 and 23 do, 20 does not.
  return (face >= 1 && face <= 19) || (face >= 23 && face <= 25);
}

void createSpriteLayers(AvatarLayers& target, const Json& record, Group& group,
                        const SpriteLayerOptions& options) {
  // A target with sequences of its own keeps them; the shared table is only the fallback.
  const std::vector<SpriteSequence>& layerSequences =
      target.animationSequence.empty() ? sequences() : target.animationSequence;
  removeLayers(target);
  // The record may be the customization itself or hold it under "customization"; the body type
  // tells which.
  const Json& avatarRecord = json::has(record, "body_type") ? record : field(record, "customization");
  Builder(target, avatarRecord, layerSequences).build(group);
  start(target, options);
  const AvatarReflection reflection = target.reflection();
  // A target that names itself as its reflection stops here, which prevents endless recursion.
  if (reflection.layers == nullptr || reflection.group == nullptr || reflection.layers == &target) return;
  createSpriteLayers(*reflection.layers, avatarRecord, *reflection.group,
                     {.animate = false, .direction = mirrored(options.direction)});
  // The reflection can take over the sequence only once its layers exist, so this comes after they
  // are built.
  target.mirrorSequence();
}

}  // namespace avatar
