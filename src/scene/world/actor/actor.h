#pragma once
// The class of every figure and object on the world map: its fields, its
// construction, the per-frame glide that carries the camera, and removal.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/tileList.h"
#include "data/world_actor.h"
#include "data/world_records.h"
#include "module/textbox/textboxClass.h"
#include "platform/display.h"
#include "platform/handle.h"
#include "platform/json.h"
#include "platform/listeners.h"
#include "platform/timer.h"
#include "scene/world/actor/actor_depth.h"
#include "scene/world/actor/actor_mirror.h"
#include "scene/world/actor/actor_motion.h"
#include "scene/world/actor/actor_move.h"
#include "scene/world/actor/actor_overhead.h"
#include "scene/world/actor/actor_tiles.h"
#include "scene/world/actor/avatar.h"
#include "scene/world/actor/interactionBubbles.h"
#include "scene/world/actor/move_type_handler.h"

namespace platform {
struct ImageSheet;
}
class actor;

// One box of a sprite frame in tile columns and rows of the frame; x1 0: none.
struct FrameBox {
  int x1 = 0;
  int x2 = 0;
  int y1 = 0;
  int y2 = 0;
  double yOffset = 0;  // a place box: pixels its top lies lower
  bool present() const { return x1 != 0; }
  bool operator==(const FrameBox&) const = default;
};

// The boxes of one sheet frame.
struct FrameBoxes {
  FrameBox collision;
  FrameBox action;
  FrameBox size;
  FrameBox place;
  bool isGround = false;
};

// What makers pass. Every option stays a field of the actor under its name;
// the defaults are the class's.
struct ActorOptions {
  // ---- identity and look ----
  std::string npcNum{};  // id within its registry slot (numbers as text)
  std::string
      actorType{};  // "player", "npc", "object", "randomDrop", "wildMon", "follower", "human", "furniture"
  std::string category{};  // "npc", "object" or ""
  Json userId{};           // the owning user, as the server sends it
  std::optional<long long> stateId{};
  std::optional<long long> spriteId{};
  std::optional<long long> evoId{};
  Json customization{};  // an avatar record; null for sprite actors
  std::string onlineName{};
  std::string specialActor{};  // "mirror", "mirrorChar", "door", "caveDoor", "stoneLiftR"
  bool isHealStation = false;
  double startTime = 0;  // seconds
  double runTime = 0;    // seconds
  long long partId = 0;
  long long index = 0;
  long long itemId = 0;
  long long furId = 0;
  bool onTop = false;
  bool attackable = false;
  bool inDuel = false;
  bool isInOwnEvent = false;
  bool isAfk = false;
  std::string inMiniGame{};
  Json surfBoardColor{};
  bool hidden = false;
  std::optional<double> alpha{};

  // ---- place and level ----
  int x = 1;
  int y = 1;
  std::optional<int> baseX{};
  std::optional<int> baseY{};
  std::optional<MapId> mapId{};  // none: the player's map
  int layer = 5;
  int layerLevel = 1;
  int direction = 1;
  double offsetX = 0;
  double offsetY = 0;
  double adjustOffsetX = 0;
  double placeOffsetX = 0;
  double placeOffsetY = 0;
  bool noSortSprite = false;
  int zIndex = 1;
  double dialogOffsetX = 0;
  double dialogOffsetY = 0;
  bool layerChange = false;
  bool wallUp = false;

  // ---- movement ----
  double moveTime = 200;
  bool isMoving = false;
  bool isRunning = false;
  std::string movement{};
  Json stepTime = 0;  // ms, or two numbers joined by a hyphen ("1000-3000")
  bool collision = true;
  bool firstStepMap = false;
  bool showOnFirstStep = false;  // hidden until its first step
  double swipeCharge = 720;

  // ---- behaviour from the server's event record ----
  std::string callCondition = "active";
  std::string activate = "talkTo";
  std::string activateDir = "all";
  Json doStop{};
  bool counter = false;
  bool pushable = false;
  bool isHole = false;
  std::string abilityObject{};
  bool isDuelist = false;
  Json waypoints{};
  int initFrame = 0;
  std::string initSequence{};
  std::string initSound{};
  Json initSoundDistance{};
  Json refActorId{};
  Json liftEntry{};
  bool blockHandleY = false;
  bool available = true;

  // ---- the player ----
  bool runBoostActive = false;
  bool surfMiniGame = false;
  bool isSwimming = false;
};

// The behaviours of the class that later parts of the world fill; an empty
// slot is skipped, so an actor is built and removed without them.
struct ActorSlots {
  std::function<void(actor&, std::string_view mode)> inOwnEvent;
  std::function<void(actor&)> afk;
  std::function<void(actor&)> resetAfk;
  // The portal: "show" or "hide", then `onDone`.
  std::function<void(actor&, std::string_view mode, std::function<void()> onDone)> summon;
  std::function<void(actor&, std::string_view mode)> follow;  // "start" or "stop"
  std::function<void(actor&)> electroShock;
  // A wild evo that noticed the player looks for its path to the player on
  // its encounter grid and, with one, answers "evoAttentionAccept".
  std::function<void(actor&)> checkForPathLength;
  std::function<void(actor&, const Json& color)> callSurfBoard;
  // The step check on the player's tile, which fires its contact effects.
  std::function<void(int x, int y, actor&)> checkTile;
  // Head buttons over an actor, from a server's list of interactions.
  std::function<void(actor&, const Json& interactions)> callInteractionBubbles;
  std::function<void(actor&)> removeInteractionBubbles;
};
ActorSlots& actorSlots();

// A furniture piece standing on another, as its carrier keeps it.
struct OnTopRef {
  platform::Handle<actor> piece{};
  long long furCount = 0;  // the piece's furniture id under its owner
  TilePos offset{};        // its tile less the carrier's
};

// How a turn in place came about.
struct TurnOptions {
  bool collisionInFront = false;  // the step ahead is blocked
  bool skipCheck = false;         // no step check on the own tile
  bool removeInMenu = false;      // the menu pose ends
};

struct CreatePlayerOptions {
  bool hidden = false;
  int layer = 5;
  std::string callCondition = "active";
  bool inOutChange = false;  // no step check on the player's tile
  std::optional<int> locX{};
  std::optional<int> locY{};
};

// What a speech bubble reads of its actor.
class ActorBubble final : public BubbleActor {
 public:
  explicit ActorBubble(const actor& owner) : owner(owner) {}
  bool isInOwnEvent() const override;
  std::string actorType() const override;
  std::string userId() const override;

 private:
  const actor& owner;
};

class actor : public ActorOptions,
              public WorldActor,
              public TileActor,
              public avatar::AvatarLayers,
              public ActorTiles,
              public ActorInteraction,
              public ActorMotion,
              public ActorStepKinds,
              public ActorMove {
 public:
  using SoundActor::initSoundDistance;
  using TileActor::isSwimming;
  static constexpr int tile = 16;
  static constexpr double framesPerSecond = 60;

  // The actor, or nothing when no map manager exists yet, when a sprite
  // actor's catalog entry is missing or its sheet cannot be read (console line).
  static std::unique_ptr<actor> create(ActorOptions options);
  ~actor() override;
  actor(const actor&) = delete;
  actor& operator=(const actor&) = delete;

  // Tears the actor down: nothing of it runs afterwards and every reference to
  // it reads it as gone. A second call does nothing.
  void remove();
  bool removed() const { return isRemoved; }
  // A timer bound to the actor: removal ends it before it fires again.
  platform::TimerHandle after(double delayMs, platform::TimerCallback callback, int iterations = 1);

  // Starts a glide of the sprite group to a plane position, one tile per
  // `stepTime` ms; both axes when both change. `onComplete` runs on arrival.
  void glide(double toX, double toY, double stepTime, std::function<void()> onComplete = {});
  // One displayed frame: the glide with the camera, the jump arc and the
  // overlay groups.
  void step();

  // ---- tile registration, looks and visibility (actor_tiles.cpp, actor_visibility.cpp) ----
  // "set", "remove", or any other text, which frees (a wild evo's step).
  void manageCollisionMap(std::string_view mode);
  // The grass over the lower body, cut by `mask` (the body and the clothes
  // take it; a wild evo swaps its body for its grass sprite); none takes it away.
  void grassMask(const std::optional<platform::Mask>& mask);
  // "remove" hides the wading sprite; no mode shows it, except while surfing.
  void waterMask(std::string_view mode = "");
  void hide();
  // Shows the actor again; its name tag as the online-off setting allows.
  void show();
  // Shows a text in the speech bubble: the player's and other players' lines
  // turn their pages by themselves unless they ask for an answer, a script's
  // timed text sooner.
  void talk(DialogOptions options);
  // The name tag over another player: hidden for "hide", shown otherwise,
  // unless the player keeps the tags off (then the attackable icon stands for it).
  void manageOnlineName(std::string_view mode = "");

  // ---- depth, overlays and mirrors (actor_depth.cpp, actor_mirror.cpp) ----
  // Puts the sprite group into its row's group of its level at its `zIndex`.
  void handleYLayer(std::optional<int> row = {});
  void checkForOverlay(int tileX, int tileY);
  void removeOverlayTiles();
  // On a mirror: starts reflecting an actor.
  void mirrorActor(actor& reflected);
  // Shows an actor's look in a reflection; on the mirror it also flips the reflection.
  void mirrorSequence(std::optional<std::string> sequence, std::optional<int> frame, Reflection& shown,
                      int facing, actor* reflected);
  // On a reflected actor: places its reflection; re-sorts all reflections of its mirror.
  void positionMirror();
  void handleMirrorLayering();
  // The reflection the avatar builder builds again, and its look afterwards.
  avatar::AvatarReflection reflection() override;
  void mirrorSequence() override;
  // Removal: the actor's reflection goes, and a mirror forgets the actors it reflected.
  void releaseReflections();
  // On a mirror: its reflections shown (at full opacity) or hidden.
  void showReflections(bool shown);

  // ---- sequences and turning ----
  // Starts a sequence with the ground effects of the tile ahead; `onComplete`
  // when it ends, or on the next frame when the sequence already shows.
  void setSequence(const std::string& name, std::function<void()> onComplete = {});
  // The sequence, or the frame, on every layer (or the body) and the overlay shown.
  void setLayeredSequence(const std::string& name);
  void setLayeredFrame(int frame);
  void playLayered();
  void pauseLayered();
  // Plays the current sequence; `onEnd` when the body's sequence ends.
  void play(std::function<void()> onEnd = {});
  // The flower puff on a tile of the actor's map.
  void flower(int tileX, int tileY);
  // Turns in place, takes a seat on the tile, and reports the turn.
  void turn(std::optional<int> facing = {}, const TurnOptions& options = {});

  // ---- arrival, levels and seats (actor_arrival.cpp) ----
  // Places the actor at the arrival of `transitionId` on the map (default:
  // its own) and steps it out, with the door asked open first where one
  // stands; `onDone` afterwards. Nothing at all when the map has no place.
  void comingFromTransition(std::optional<MapId> map, long long transitionId, bool checkDoor,
                            std::function<void()> onDone);
  // Moves the actor to a height level (1 to 3) or a layer (5, 9, 13), the
  // missing one following from the other. Unless `keepFollower`, the
  // player's follower walks over and follows again on the new level. On a
  // map that is not loaded only the fields change.
  void changeLayer(std::optional<int> level, std::optional<int> layer = {}, bool keepFollower = false);
  // Stops wandering and any path being walked; that path never calls back.
  void stopMove();
  // Seats the actor when its tile is a seat, facing as the seat allows
  // (`direction` requested, else the current one); the player and its
  // follower report the turn every time.
  void checkForSit(std::optional<int> direction = {});

  // ---- the player's step and the tile kinds (player_movement.cpp, move_type_*.cpp) ----
  // One input step of the player toward `movement` of the record; while the
  // input lasts the next follows when it has ended. Nothing without the
  // HUD's touch pad or a placed map.
  void playerMovement();
  // Carries out a judged step onto (toX, toY) of the actor's map as its kind
  // says; the player's and the follower's steps that start a movement are
  // reported with "uMove".
  void moveTypeHandler(int toX, int toY, const checker::stepResultRecord& info, MoveTypeOptions options = {});
  // Replays another client's step: the actors its `info` names by number are
  // this client's on the actor's map; nothing is sent.
  void moveTypeHandler(int toX, int toY, const Json& remoteInfo, MoveTypeOptions options = {});

  // ---- tile moves (actor_move.cpp, actor_hop.cpp) ----
  // Starts one glide to a tile of the actor's map with its sequence, ground
  // effects and reports; a move during a glide replaces its target and
  // arrival. Nothing without a plane position for the map.
  void move(int toX, int toY, MoveOptions options = {});
  // Puts the actor on a tile at once, ending a glide without its arrival.
  void sendTo(int toX, int toY, bool noNet = false);
  // Hops in place, then the callback.
  void jump(JumpOptions options = {});
  // A 20 ms shove of the sprite toward a direction (the victim stays), then the callback.
  void smash(int direction, SmashRole role, std::function<void()> callback = {});
  // Emote n over the actor for 2000 ms; anything but a number is ignored.
  void showEmoji(const Json& emojiNum);

  // A dash of up to 4 free tiles ahead, then `onDone`.
  void swipe(int direction, std::function<void()> onDone = {});

  // ---- pushing and shocks (actor_push.cpp, actor_stonebreak.cpp) ----
  // Slides this object one tile "up", "down", "left" or "right", with
  // `repeat` until it is blocked; it may fall into a hole or water or drop
  // down a ledge. Then `onDone`, with true when the last step was blocked.
  void push(std::string_view direction, actor& pusher, bool repeat, std::function<void(bool blocked)> onDone);
  // On the follower: it walks onto the player's tile while the player steps
  // aside, strikes the object twice and starts its "onAbility" script.
  void stonebreak(actor& object);
  // On the follower: as stonebreak, with a shock in place of the blows.
  void electro(actor& object);
  // On the follower: as stonebreak with a forced walk; afterwards the player
  // walks back and the follower wanders and follows again.
  void pushNew(actor& object);
  // The shock effect over the actor; the player's own follower reports it.
  void electroShock();
  platform::Handle<platform::Sprite> electroShockSprite;

  // ---- stacked furniture (actor_furniture.cpp) ----
  // The tiles of this piece's top where other pieces of its owner can stand:
  // its collision box where it stands; none for a piece that stands on another.
  void refreshFurOnTopPosList();
  // Brings the stack up to date: a piece placed on top finds its carrier; a
  // carrier takes in the owner's pieces on its top and brings the pieces it
  // carries along to where it stands now.
  void recallOnTops();
  // Before a move: the piece leaves the piece it stands on; unless
  // `keepStack`, the pieces on it let go of it too.
  void resetFur(bool keepStack);

  // The frame sequences of a sprite catalog entry; those without frames are left out.
  static std::vector<platform::SpriteSequence> catalogSequences(const Json& entry);
  // A sheet frame's boxes from the catalog entry; nothing when it has none for that frame.
  std::optional<FrameBoxes> frameBoxes(int frame) const;
  // A sheet frame's boxes become the actor's; false when the entry has none.
  bool takeFrameBoxes(int frame);
  // The sprite group's plane position on a tile of the actor's map.
  platform::Point placeOf(int tileX, int tileY) const;
  // The sprite catalog entry as the catalog holds it now; null without one.
  const Json& dataActorCategoryFile() const;
  // The avatar record the actor draws; null for sprite actors.
  const Json& avatarRecord() const;
  bool isAvatar() const { return avatar; }
  // Every sprite of the actor's look: the avatar layers, or the body.
  std::vector<platform::Sprite*> lookSprites() const;
  platform::Group* group() const;

  const platform::Lifetime& lifetime() const { return life; }
  const BubbleActor& bubble() const { return bubbleRef; }
  std::string shownName() const override { return onlineName; }

  // ---- place ----
  int lastX = 1;
  int lastY = 1;

  // ---- the action key ----
  platform::Handle<actor> tempFur;        // on the player: the furniture piece it is placing
  std::optional<int> lastCheckDirection;  // on an addressed actor: the player's facing then

  // ---- sprite data ----
  int width = 0;
  int height = 0;
  int frameCount = 0;
  std::shared_ptr<const platform::ImageSheet> sheet;
  FrameBox collisionCoordinates;
  FrameBox actionCoordinates;
  FrameBox sizeCoordinates;
  FrameBox placeCoordinates;
  int collisionWidth = 0;
  int collisionHeight = 0;
  bool ableToRun = false;
  bool ableToJump = false;
  bool isFlying = false;

  // ---- glide state ----
  bool enterFrameMove = false;
  double finalDestinationX = 0;
  double finalDestinationY = 0;
  double pointsPerTick = 0;
  bool diagonalMovement = false;
  std::optional<int> moveJump;  // 0 rising, 1 falling
  double jumpHeight = -6;
  double jumpPointsPerTick = 0;
  std::function<void()> enterFrameMoveComplete;

  // ---- display ----
  platform::Handle<platform::Group> jumpGroup;
  platform::Handle<platform::Group> spritePartGroup;
  platform::Handle<platform::Group> overLayGroup1;  // name tag, run-time line, countdown, emote
  platform::Handle<platform::Group> overLayGroup2;  // speech box, action sprite, head buttons
  // The speech box, ground effects, markers, name tag, touch box, countdown and run-time line.
  std::unique_ptr<ActorOverhead> overhead;
  std::optional<platform::Mask> cutMask;
  platform::Handle<platform::Sprite> grassSpriteBack;
  platform::Handle<platform::Sprite> grassSpriteFront;
  platform::Handle<platform::Sprite> grassSpriteMon;
  platform::Handle<platform::Sprite> waterWalkSprite;
  // The away animation over the head.
  platform::Handle<platform::Sprite> afkSprite;
  platform::Handle<platform::Rect> mirrorBody;  // a mirror's tinted surface
  std::optional<platform::Mask> mirrorMask;
  platform::Handle<platform::Container> mirrorContainer;
  // Furniture standing on other furniture: its carrier and where its
  // speech box sits on it.
  platform::Handle<actor> placeActor;
  double placeX = 0;
  double placeY = 0;
  // On a carrier: the pieces standing on it, and the tiles its top offers.
  std::vector<OnTopRef> onTopRefs;
  std::vector<TilePos> onTopPosList;
  std::optional<double> selectButtonOffsetY;

  // ---- depth, overlays and mirrors ----
  std::optional<int> elevatedHeight;  // rows further down while standing on a raised object
  std::vector<OverlayTile> overlayTiles;
  std::optional<PlaceTile> lastPlaceTile;  // an object's top in a grid of object tops
  std::map<std::string, std::unique_ptr<Reflection>> mirroredActors;  // on a mirror, by reflection key
  platform::Handle<actor> mirrorRef;                                  // on a reflected actor
  platform::Handle<Reflection> mirrorRefObj;
  std::string mirrorNpcNum;

  // ---- timers the behaviours keep; removal cancels them ----
  platform::ScopedTimer timer;  // wandering
  platform::ScopedTimer actionAnimationTimer;
  platform::ScopedTimer checkTimer;
  platform::ScopedTimer followRetryTimer;
  platform::ScopedTimer emojiTimer;

 private:
  explicit actor(ActorOptions options);
  bool readSprite();
  void readBoxes();
  bool readSheet(const Json& entry);
  void buildBody();
  void buildSprite();
  void buildAvatar();
  void buildMirror();
  void buildEffects();
  void buildGrass();
  void buildWater();
  void buildOverhead();
  void place();
  void firstLook();
  void reflect();
  void startSound();
  void showAllFrames(int frame);
  bool glideAxis(double& position, double target, double& moved) const;
  void glideStep();
  void jumpStep();
  void followWithOverlays();
  void moveCamera(double dx, double dy) const;
  void stopSound() const;
  void removeDisplay();
  void endReferences();

  bool avatar = false;
  bool isRemoved = false;
  std::optional<int> boxFrame;
  platform::Subscription frameListener;
  ActorBubble bubbleRef{*this};
  platform::Lifetime life;
};

namespace actor_module {

// Makes the player's actor from `localization` of `playerData`, replacing
// (and removing) one that exists: tile, swipe charge, surf state and a
// jailed player's facing carry over.
void createPlayer(const CreatePlayerOptions& options = {});
// The player of a full load: the first stands where `localization` says; a
// later one on the arrival tile, hidden for a walk out of a door or a lift.
void createPlayerOnLoad(bool firstLoad, bool inOutChange);
// Loading the module: the shared grass and water sheets, the map manager's
// player hook, the removal of the player's actors at a start-up, and the
// player the speech bubbles read.
void load();

}  // namespace actor_module
