// Building an actor: its sprite data from the catalog, its body or avatar,
// ground and water sprites, speech box, place in its map and first look.
#include "scene/world/actor/actor.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "data/data.h"
#include "module/assets/preloadSheets.h"
#include "module/sound/music.h"
#include "platform/console.h"
#include "platform/runtime.h"
#include "platform/shapes.h"
#include "scene/world/actor/actor_registry.h"
#include "scene/world/actor/actor_sheets.h"
#include "scene/world/map/map_manager.h"

namespace {

namespace console = platform::console;
using platform::Group;
using platform::Sprite;
using platform::SpriteSequence;

// Builds an actor in stages that depend on each other. create() fills in defaults, then
// readSprite() settles whether the look is an avatar or a catalog sheet, along with size, boxes
// and sequences. The build methods turn that into display objects under one sprite group, and
// place(), firstLook() and reflect() give them position, pose and mirror images. An actor whose
// sprite cannot be read is dropped before any display object is made. Behaviour from other parts
// of the world comes in through the shared slots, and the catalog is read through references, not
// copied.
constexpr int avatarSize = preloadSheets::avatarFrameSize;
constexpr double avatarOffsetX = -0.5;
constexpr double avatarOffsetY = 2;
constexpr double bodyDrop = 24;  // a sprite's bottom edge sits 8 + 16 below the group's origin
constexpr platform::Color mirrorTint{0.305, 0.784, 0.961, 0.369};

// Map 0 stands in when the player's record has no map id or one that does not convert.
MapId playerMap() {
  const Json localization = json::getObject(data().playerData, "localization");
  return mapIdOf(json::find(localization, "map_id") != nullptr ? localization["map_id"] : Json()).value_or(0);
}

// A missing or malformed box comes back all zero, which present() reads as none because x1 is 0.
// The yOffset is not read here; frameBoxes() adds it for the place box.
FrameBox box(const Json& frame, std::string_view key) {
  const Json* value = json::find(frame, key);
  if (value == nullptr || !value->is_object()) return {};
  return {static_cast<int>(json::getInt(*value, "x1")), static_cast<int>(json::getInt(*value, "x2")),
          static_cast<int>(json::getInt(*value, "y1")), static_cast<int>(json::getInt(*value, "y2"))};
}

// Entry `index` (from 1) of a table sent as an array or keyed by its numbers;
// read in place, since the sequences look a frame up at every change.
const Json* entryAt(const Json* table, int index) {
  if (table == nullptr || index < 1) return nullptr;
  // Index 3 reads element 2 of an array, or the key "3" of a keyed table. An index past the end
  // gives null.
  if (table->is_array()) return static_cast<size_t>(index) <= table->size() ? &(*table)[index - 1] : nullptr;
  return json::find(*table, std::to_string(index));
}

// A catalog sequence's frames: a list of numbers, or numbers in a text separated by commas.
std::vector<int> framesOf(const Json& frames) {
  std::vector<int> list;
  const auto add = [&list](const Json& value) {
    // Frames outside 1 to 65535, or not readable as integers, are dropped without a message, so
    // the list can come out shorter than the catalog's.
    if (const auto frame = json::asInteger(value); frame && *frame >= 1 && *frame <= 0xffff)
      list.push_back(static_cast<int>(*frame));
  };
  if (frames.is_string()) {
    const std::string text = frames.get<std::string>();
    // For "4,5" the first pass takes "4" and moves to 2; the second finds no comma, so the end is
    // clamped to the length 3 and "5" is taken. The position then becomes 4 and the loop ends.
    for (size_t at = 0; at <= text.size();) {
      const size_t end = std::min(text.find(',', at), text.size());
      add(Json(text.substr(at, end - at)));
      at = end + 1;
    }
  } else {
    for (const Json* value : json::listed(frames)) add(*value);
  }
  return list;
}

std::vector<SpriteSequence> catalogSequences(const Json& entry) {
  std::vector<SpriteSequence> sequences;
  const Json* table = json::find(entry, "animation_sequence");
  for (const Json* listed : table != nullptr ? json::listed(*table) : std::vector<const Json*>{}) {
    const Json& sequence = *listed;
    const Json* frames = json::find(sequence, "frames");
    SpriteSequence made{.name = json::getString(sequence, "name"),
                        .frames = frames != nullptr ? framesOf(*frames) : std::vector<int>{},
                        .time = std::max(0.0, json::getNumber(sequence, "time"))};
    // Clamped while still a long long, so a huge number cannot wrap when narrowed to int: 5000
    // becomes 1000 and -1 becomes 0.
    made.loopCount = static_cast<int>(std::clamp<long long>(json::getInt(sequence, "loopCount"), 0, 1000));
    if (json::getString(sequence, "loopDirection") == "bounce")
      made.loopDirection = SpriteSequence::Direction::Bounce;
    // A sequence left without a usable frame is skipped, so its name will not exist on the sprite.
    if (!made.frames.empty()) sequences.push_back(std::move(made));
  }
  return sequences;
}

// Accepts a boolean or a nonzero number; a missing key or a value that is not numeric counts as
// false.
bool flagOf(const Json& entry, std::string_view key) {
  const Json* value = json::find(entry, key);
  if (value == nullptr) return false;
  if (value->is_boolean()) return value->get<bool>();
  const auto number = json::asNumber(*value);
  return number && *number != 0;
}

// The first evo catalog entry whose field equals the id.
bool flyingBy(std::string_view field, long long id) {
  // The first match decides, even when its flag is false; later entries with the same id are not
  // looked at. No match means not flying.
  for (const auto& [key, entry] : data().evoCatalog.items())
    if (const auto value = json::asInteger(json::find(entry, field) ? entry[std::string(field)] : Json());
        value && *value == id)
      return flagOf(entry, "is_flying");
  return false;
}

bool isFollower(const actor& a) {
  return a.actorType == "follower" || a.npcNum == "onlineFollower";
}

}  // namespace

std::vector<SpriteSequence> actor::catalogSequences(const Json& entry) {
  // The leading :: is needed: without it the name would resolve to this member, which would call
  // itself without end.
  return ::catalogSequences(entry);
}

ActorSlots& actorSlots() {
  // Created on the first call and shared by all actors. Callers get a mutable reference, so slots
  // can be filled at any time.
  static ActorSlots slots;
  return slots;
}

bool ActorBubble::isInOwnEvent() const {
  // Read from the owner at each call, so the bubble follows later changes. The reference requires
  // the bubble not to outlive its actor, which holds as the actor's own member.
  return owner.isInOwnEvent;
}
std::string ActorBubble::actorType() const {
  return owner.actorType;
}
std::string ActorBubble::userId() const {
  return json::asString(owner.userId).value_or("");
}

actor::actor(ActorOptions options) : ActorOptions(std::move(options)) {
  // Both names exist in the options and in a base class, and the class's using declarations select
  // the base's. Without these two copies the maker's values would stay in the options, unseen by
  // code that uses the plain names.
  SoundActor::initSoundDistance = ActorOptions::initSoundDistance;
  TileActor::isSwimming = ActorOptions::isSwimming;
}

std::unique_ptr<actor> actor::create(ActorOptions options) {
  const std::shared_ptr<map_manager> manager = data().mapManager;
  if (!manager) return nullptr;
  // The object stays at one heap address from here on, which matters because the frame listener,
  // the overhead callbacks and bubbleRef all refer back to it.
  std::unique_ptr<actor> made(new actor(std::move(options)));
  actor& a = *made;
  if (!a.mapId) a.mapId = playerMap();
  a.lastX = a.x;
  a.lastY = a.y;
  // baseX speaks for the pair: when it is absent, both base coordinates take the starting tile.
  if (!a.baseX) {
    a.baseX = a.x;
    a.baseY = a.y;
  }
  // The player and wild evos get their step time here whatever the maker passed; other types keep
  // the option.
  if (a.actorType == "player") a.moveTime = 200;
  if (a.actorType == "wildMon") a.moveTime = data().wildMonSpeed;
  // Must happen before readSprite(), which treats an actor with a customization as an avatar. The
  // copy keeps this figure's look separate from the player's record.
  if (a.specialActor == "mirrorChar")
    a.customization = Data::deepCopy(json::getObject(data().playerData, "customization"));
  if (!a.readSprite()) return nullptr;
  a.buildBody();
  a.buildEffects();
  a.stop = a.actorType == "player";
  const ActorSlots& slots = actorSlots();
  // Hidden from the start: never entered into the registry.
  if (a.callCondition == "hidden") a.hidden = true;
  a.manageCollisionMap("set");
  // buildBody() made both groups inside the sprite group. Moving them to map layers puts them
  // above the figures' depth sorting, but they no longer inherit the sprite group's position, so
  // step() has to carry them along.
  manager->layerList[13]->insert(*a.overLayGroup1);
  manager->layerList[14]->insert(*a.overLayGroup2);
  a.buildOverhead();
  // Comes after buildOverhead(), so that the overhead already exists when the actor is hidden.
  if (a.hidden) a.hide();
  a.overhead->buildTags(a.hidden);
  a.frameListener = platform::runtime().addFrameListener([&a](const platform::FrameEvent&) { a.step(); });
  a.place();
  a.firstLook();
  a.reflect();
  if (a.isInOwnEvent && slots.inOwnEvent) slots.inOwnEvent(a, "hide");
  a.startSound();
  if (a.isAfk && slots.afk) slots.afk(a);
  // The board is called after firstLook() has already turned the actor, so the turn is repeated
  // with the board in place.
  if (a.inMiniGame == "surfRounds") {
    if (slots.callSurfBoard) slots.callSurfBoard(a, a.surfBoardColor);
    a.turn(a.direction);
  }
  return made;
}

// The catalog entry, boxes, sequences and frame size; false for a sprite
// actor that cannot be drawn.
bool actor::readSprite() {
  const Json& catalogEntry = dataActorCategoryFile();
  const Json* entry = catalogEntry.is_null() ? nullptr : &catalogEntry;
  if (entry != nullptr) readBoxes();
  // A catalog entry without sprite_width describes an avatar, not a sheet. Its customization_data
  // is used just when the maker passed no customization, and never for the player.
  const bool catalogAvatar = entry != nullptr && !json::has(*entry, "sprite_width");
  if (actorType != "player" && customization.is_null() && catalogAvatar)
    customization = json::getObject(*entry, "customization_data");
  // Has to follow the step above, which may have filled the customization. The player is an avatar
  // even without any catalog entry.
  avatar = actorType == "player" || !customization.is_null();
  // Players and humans occupy one tile whatever their boxes say.
  if (actorType == "player" || actorType == "human") {
    collisionWidth = collisionHeight = 1;
  } else if (collisionCoordinates.present()) {
    // Both edges belong to the box, hence the + 1: columns 2 to 4 are 3 tiles wide. Without a
    // collision box the sizes keep their 0.
    collisionWidth = collisionCoordinates.x2 - collisionCoordinates.x1 + 1;
    collisionHeight = collisionCoordinates.y2 - collisionCoordinates.y1 + 1;
  }
  if (avatar) {
    animationSequence = avatar::sequences();
    width = height = avatarSize;
    frameCount = preloadSheets::avatarFrameCount;
  } else if (entry == nullptr || !readSheet(*entry)) {
    console::print("No actor " + npcNum + ": sprite " + (spriteId ? std::to_string(*spriteId) : "none") +
                   " has no catalog entry or no readable sheet");
    return false;
  }
  // Starts at frame 1 and spans the whole sheet, so frame n of this sequence is sheet frame n;
  // showAllFrames() relies on that. It must be added before the sprites are created from the list.
  animationSequence.push_back({.name = "allFrames", .start = 1, .count = frameCount, .time = 0});
  for (const SpriteSequence& sequence : animationSequence) {
    ableToRun = ableToRun || sequence.name.find("_run") != std::string::npos;
    ableToJump = ableToJump || sequence.name.find("jump-") != std::string::npos;
  }
  // The evo id takes precedence: when it is set, the sprite id is not tried, even if the evo id
  // matches nothing.
  if (evoId)
    isFlying = flyingBy("evo_id", *evoId);
  else if (spriteId)
    isFlying = flyingBy("sprite_id", *spriteId);
  return true;
}

// The boxes of the initial frame (frame 1 unless an initial frame is given).
void actor::readBoxes() {
  const int frame = initFrame != 0 ? initFrame : 1;
  // Missing boxes are reported but do not stop the build; the actor goes on with empty boxes.
  if (!takeFrameBoxes(frame))
    console::print("MISSING COLLISION COORDINATES! npcNum: " + npcNum +
                   " spriteId: " + std::to_string(spriteId.value_or(0)) + " frame: " + std::to_string(frame));
}

std::optional<FrameBoxes> actor::frameBoxes(int frame) const {
  const Json* found = entryAt(json::find(dataActorCategoryFile(), "box_coordinates"), frame);
  if (found == nullptr || !found->is_object()) return std::nullopt;
  const Json& boxes = *found;
  FrameBoxes read{.collision = box(boxes, "c"),
                  .action = box(boxes, "a"),
                  .size = box(boxes, "s"),
                  .place = box(boxes, "p"),
                  .isGround = flagOf(boxes, "isGround")};
  // The place box alone carries a pixel offset, added here because box() reads just the four
  // edges.
  if (const Json* place = json::find(boxes, "p")) read.place.yOffset = json::getNumber(*place, "yOffset");
  return read;
}

bool actor::takeFrameBoxes(int frame) {
  const std::optional<FrameBoxes> boxes = frameBoxes(frame);
  // Without an entry the actor keeps its previous boxes and boxFrame untouched.
  if (!boxes) return false;
  boxFrame = frame;
  collisionCoordinates = boxes->collision;
  actionCoordinates = boxes->action;
  sizeCoordinates = boxes->size;
  placeCoordinates = boxes->place;
  // Overwrites the noSortSprite option with the frame's ground flag. The collision width and
  // height are not recalculated here; readSprite() derives them.
  noSortSprite = boxes->isGround;
  return true;
}

bool actor::readSheet(const Json& entry) {
  animationSequence = catalogSequences(entry);
  // spriteId is set whenever this runs: readSprite() calls it with an entry, and
  // dataActorCategoryFile() finds one just for an actor with a sprite id.
  sheet = preloadSheets::spriteSheet(data(), std::to_string(*spriteId), json::getString(entry, "ver"));
  if (!sheet) return false;
  width = static_cast<int>(json::getInt(entry, "sprite_width"));
  height = static_cast<int>(json::getInt(entry, "sprite_height"));
  // Counted from the loaded sheet rather than taken from the catalog, so "allFrames" matches the
  // frames that exist.
  frameCount = static_cast<int>(sheet->frames.size());
  return true;
}

void actor::buildBody() {
  Group* own = platform::newGroup(data().mapManager->innerGroup.get());
  spriteGroup = own;
  // The body hangs in this inner group while grass and water are attached to the outer one, so a
  // jump can lift the body and leave the ground effects where they are.
  jumpGroup = platform::newGroup(own);
  if (alpha) own->alpha = *alpha;
  overLayGroup1 = platform::newGroup(own);
  overLayGroup2 = platform::newGroup(own);
  if (specialActor == "mirror")
    buildMirror();
  else if (avatar)
    buildAvatar();
  else
    buildSprite();
}

void actor::buildSprite() {
  Sprite* sprite = platform::newSprite(jumpGroup.get(), sheet, animationSequence);
  // Anchored at its bottom edge and set 24 down, which cancels the 24 that placeOf() subtracts.
  // With no other offsets, row 5 on a plane at 0 puts the group at 56 and the sprite's bottom at
  // 80, which is 5 * 16.
  sprite->anchorY = 1;
  sprite->y = bodyDrop;
  body = sprite;
}

void actor::buildAvatar() {
  Group* parts = platform::newGroup(jumpGroup.get());
  spritePartGroup = parts;
  avatar::createSpriteLayers(*this, avatarRecord(), *parts);
}

void actor::buildMirror() {
  Group* own = group();
  platform::Rect* surface = platform::newRect(own, 0, -8, width, height);
  surface->fill = mirrorTint;
  mirrorMask = platform::Mask{.path = sheet->path};
  // Measured once the surface is in the group, since its extent sets the size of the container
  // that holds the reflections.
  const platform::Bounds extent = own->localBounds();
  platform::Container* reflections =
      platform::newContainer(own, extent.xMax - extent.xMin, extent.yMax - extent.yMin);
  // Behind the surface, so the tint lies over the reflections.
  reflections->toBack();
  mirrorContainer = reflections;
  jumpGroup->insert(*surface);
  surface->anchorY = 1;
  // The surface goes from -8 to 16. With the 8 that reflect() adds to the group, its bottom ends
  // 24 below the placed origin, level with an ordinary sprite's.
  surface->y += bodyDrop;
  mirrorBody = surface;
}

void actor::buildEffects() {
  if (actorType == "object") return;
  if (actorType == "wildMon") {
    grassSpriteMon = actor_sheets::grassSprite(group(), actor_sheets::Grass::mon);
  } else {
    cutMask = platform::Mask{.path = actor_sheets::cutMask};
    Sprite* back = actor_sheets::grassSprite(group(), actor_sheets::Grass::back);
    // Sent behind the body, while the front grass is created after it and stays above, so the
    // figure stands between the two.
    back->toBack();
    grassSpriteBack = back;
    grassSpriteFront = actor_sheets::grassSprite(group(), actor_sheets::Grass::front);
  }
  // Depends on isFlying from readSprite(); a flying actor gets no wading sprite.
  if (!isFlying) buildWater();
}

// Followers and wild evos wade in their own sheet; other actors of 52
// frames in the avatar's.
void actor::buildWater() {
  Sprite* water = nullptr;
  if (isFollower(*this) || actorType == "wildMon") {
    // Needs the frame size from readSprite(). The wading sprite takes the actor's own sequences,
    // so both answer to the same sequence names.
    if (const auto own = actor_sheets::evoWaterSheet(spriteId.value_or(0), width, height))
      water = platform::newSprite(group(), own, animationSequence);
  } else if (frameCount == preloadSheets::avatarFrameCount) {
    if (const auto shared = actor_sheets::avatarWaterSheet())
      water = platform::newSprite(group(), shared, animationSequence);
  }
  if (water == nullptr) return;
  // Hidden until waterMask() shows it. When no sheet was found, the handle stays empty.
  water->isVisible = false;
  waterWalkSprite = water;
}

void actor::buildOverhead() {
  overhead = ActorOverhead::create(
      {.actorType = actorType,
       .isHealStation = isHealStation,
       .onlineName = onlineName,
       .inDuel = inDuel,
       .attackable = attackable,
       .userId = userId,
       .dialogOffsetX = dialogOffsetX,
       .dialogOffsetY = dialogOffsetY,
       .runBoostActive = runBoostActive,
       .startTime = startTime,
       .runTime = runTime,
       .actorRef = &bubbleRef,
       .callInteractionBubbles =
           [this](const Json& list) {
             // The slot is looked up when the overhead calls, not when the actor is built, so one
             // filled later still takes effect.
             if (const auto& call = actorSlots().callInteractionBubbles) call(*this, list);
           },
       .removeInteractionBubbles =
           [this] {
             if (const auto& take = actorSlots().removeInteractionBubbles) take(*this);
           },
       .makeActiveInteraction = [this] { data().activeInteraction = this; }},
      {.spriteGroup = group(), .overLayGroup1 = overLayGroup1.get(), .overLayGroup2 = overLayGroup2.get()});
}

// Depth row, the centring offset of the body's width, the avatar's offsets
// and the plane position.
void actor::place() {
  handleYLayer();
  const double tiles = width / static_cast<double>(tile);
  const bool evenWhole = tiles == std::floor(tiles) && static_cast<long long>(tiles) % 2 == 0;
  // Widths of an even whole number of tiles need no shift: 32 is 2 tiles and gives 0. A 16 wide
  // sprite is 1 tile and a 40 wide one 2.5, and both move 8 to the left.
  adjustOffsetX = evenWhole ? 0 : 8;
  // Applied when the maker left offsetY at 0; a nonzero offsetY keeps both given offsets. This
  // must precede placeOf(), which reads them.
  if (avatar && json::getInt(avatarRecord(), "skin_color") != 0 && offsetY == 0) {
    offsetY = avatarOffsetY;
    offsetX = avatarOffsetX;
  }
  const platform::Point at = placeOf(x, y);
  group()->x = at.x;
  group()->y = at.y;
}

platform::Point actor::placeOf(int tileX, int tileY) const {
  const auto& positions = data().mapPos;
  const auto found = positions.find(mapId.value_or(0));
  const MapPos plane = found != positions.end() ? found->second : MapPos{};
  // The plane's position counts in tiles and is added before scaling: column 10 on a plane at 3
  // gives 208, less 8 for an odd width, so 200. A map without a position uses a default MapPos.
  return {(tileX + plane.x) * tile - adjustOffsetX - placeOffsetX + offsetX,
          (tileY + plane.y) * tile - bodyDrop - placeOffsetY + offsetY};
}

void actor::firstLook() {
  if (actorType == "player") {
    turn(direction);
  } else {
    // An initial sequence, applied second, wins over an initial frame. With neither, the actor
    // turns to its direction unless its catalog type is "object". The text "undefined" counts as
    // no sequence.
    if (initFrame != 0) showAllFrames(initFrame);
    if (!initSequence.empty() && initSequence != "undefined") {
      setSequence(initSequence);
    } else if (initFrame == 0 && json::getString(dataActorCategoryFile(), "actor_type") != "object") {
      turn(direction);
    }
  }
  checkForOverlay(x, y);
}

void actor::showAllFrames(int frame) {
  for (Sprite* sprite : lookSprites()) {
    // The sequence is chosen first because the frame number counts within the current sequence.
    sprite->setSequence("allFrames");
    sprite->setFrame(frame);
  }
}

// Every mirror of the map reflects the actor; a mirror reflects everyone shown.
void actor::reflect() {
  if (specialActor == "mirror") {
    // Relies on place() having run already, since that sets the group's y afresh and would discard
    // this shift.
    group()->y += 8;
    group()->mask = mirrorMask;
  }
  if (specialActor == "mirror") {
    // A mirror gathers the actors present when it is built, and the branch below lets a later
    // actor report itself to existing mirrors. Between them, the order of creation does not
    // matter.
    std::vector<actor*> shown = actor_registry::onMap(mapId.value_or(0));
    std::ranges::copy(actor_registry::walkers(), std::back_inserter(shown));
    for (actor* other : shown)
      if (other != this && !other->hidden) mirrorActor(*other);
  } else if (actorType != "object") {
    for (actor* mirror : actor_registry::onMap(mapId.value_or(0)))
      if (mirror != this && mirror->specialActor == "mirror") mirror->mirrorActor(*this);
  }
}

void actor::startSound() {
  if (initSound.empty() || hidden) return;
  // The channel key joins actor and sound, so two actors with the same sound do not share a key:
  // "12" and "x" give "12_x".
  music::playSound(initSound, {.loops = -1, .actor = this, .channelKey = npcNum + "_" + initSound});
}

const Json& actor::dataActorCategoryFile() const {
  static const Json none;
  // Looked up anew at each call. The result points into the catalog, or to a shared null value
  // when the id or entry is missing, so callers can test is_null() and need no pointer check.
  const Json* entry = spriteId ? json::find(data().spriteCatalog, std::to_string(*spriteId)) : nullptr;
  return entry != nullptr ? *entry : none;
}

const Json& actor::avatarRecord() const {
  if (actorType == "player") {
    // The player's look comes straight from the player data, so changes there show at the next
    // read; the actor's own customization field is not consulted.
    const Json* own = json::find(data().playerData, "customization");
    static const Json none;
    return own != nullptr ? *own : none;
  }
  return customization;
}

std::vector<Sprite*> actor::lookSprites() const {
  if (avatar) return layers();
  // Yields an empty list when the body is gone or was never built, so loops over the result simply
  // do nothing.
  if (Sprite* sprite = body.get()) return {sprite};
  return {};
}

Group* actor::group() const {
  // The cast holds because buildBody() stores a Group in this handle; code that uses the result
  // must run after it.
  return static_cast<Group*>(spriteGroup.get());
}
