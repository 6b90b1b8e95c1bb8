#pragma once
#include <vector>

#include "platform/display_object.h"
#include "platform/handle.h"
#include "platform/json.h"
#include "platform/shapes.h"

// The avatar builder: the stack of frame-sequence sprites, one per worn part,
// that draws an avatar record, all cut alike so one sequence name animates
// the whole stack; and the sequences every avatar layer has.
namespace avatar {

// The avatar sequences: walking 1 to 4 and "1_run" to "4_run", standing 5
// (frame d faces d), idle "5-1" to "5-4", menu pose 6, seated 7 and "7-menu",
// "jump-1" to "jump-4", and "5-1-afk" to "5-4-afk".
const std::vector<platform::SpriteSequence>& sequences();

class AvatarLayers;

// Where a reflection in a mirror draws its copy of an avatar.
struct AvatarReflection {
  AvatarLayers* layers = nullptr;
  platform::Group* group = nullptr;
};

// The layer fields the builder sets on its target, one sprite each; a layer
// whose part is not worn is empty. An actor is its own AvatarLayers; a screen
// keeps one for its preview.
class AvatarLayers {
 public:
  AvatarLayers() = default;
  virtual ~AvatarLayers() = default;
  AvatarLayers(const AvatarLayers&) = delete;
  AvatarLayers& operator=(const AvatarLayers&) = delete;

  platform::Handle<platform::Sprite> body;
  platform::Handle<platform::Group> mimicGroup;  // holds mimic, colorLeft and colorRight
  platform::Handle<platform::Sprite> mimic;
  platform::Handle<platform::Sprite> colorLeft;
  platform::Handle<platform::Sprite> colorRight;
  platform::Handle<platform::Sprite> makeup;
  platform::Handle<platform::Sprite> clothes;
  platform::Handle<platform::Sprite> facialhair;
  platform::Handle<platform::Sprite> hair;
  platform::Handle<platform::Sprite> hat;
  platform::Handle<platform::Sprite> clothesTop;
  platform::Handle<platform::Sprite> hairTop;
  platform::Handle<platform::Sprite> hairBack;
  platform::Handle<platform::Sprite> vezuzera;
  // By the place of their ids in the record's list; empty where one was not built.
  std::vector<platform::Handle<platform::Sprite>> accessoires;
  // The sequences the layers are built with; empty: sequences().
  std::vector<platform::SpriteSequence> animationSequence;

  // The layers present, in the order operations on every layer visit them:
  // body, mimic, colorLeft, colorRight, makeup, clothes, facialhair, hair,
  // hat, clothesTop, hairTop, hairBack, each accessory, vezuzera.
  std::vector<platform::Sprite*> layers() const;

  // The reflection to build again with the target; none by default.
  virtual AvatarReflection reflection() { return {}; }
  // After the reflection was built: it copies the target's sequence and frame.
  virtual void mirrorSequence() {}
};

struct SpriteLayerOptions {
  bool animate = false;  // play the idle sequence of `direction`; else every layer shows sequence 5
  int direction = 1;
};

// Replaces the target's layers with those of `record` (an avatar record, or
// a record holding one under "customization"), drawn into `group` bottom to
// top: body, face with both eye colours, make-up, clothes, backpacks, facial
// hair, hair, the other accessories, hat, clothes top, hair top, vezuzera;
// the hair's back layer behind them all. Sheets come from the sheet cache
// `sheets` of `data`. A layer whose file name is refused, whose part the
// catalog lacks or whose image is missing is not built (console line). A
// target with a reflection has it rebuilt, facing mirrored, not animated.
void createSpriteLayers(AvatarLayers& target, const Json& record, platform::Group& group,
                        const SpriteLayerOptions& options = {});

// Whether a face shows the eye-colour layers (faces 1-19 and 23-25).
bool showsEyeColors(long long face);

}  // namespace avatar
