#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "module/gui/class_button.h"
#include "module/hooks.h"
#include "module/net/socket_manager.h"
#include "module/pixelFont/text_box.h"
#include "module/textbox/textboxClass.h"
#include "platform/display.h"
#include "platform/handle.h"
#include "platform/json.h"
#include "platform/timer.h"
#include "platform/transition.h"

// The display objects an actor carries over and around its sprite (speech
// box, ground effects, markers, name tag, touch box, heal-station countdown
// and the player's run-time line), what their touches send, and the
// player's run stamina.

namespace actor_overhead {
// The shared sheet of the chat typing indicator, and its one sequence.
std::shared_ptr<const platform::ImageSheet> typingSheet();
const platform::SpriteSequence& typingAnimationSequence();
}  // namespace actor_overhead

// Where the objects go; positions are relative to the sprite group's origin,
// which both overlay groups follow.
struct ActorOverheadGroups {
  platform::Group* spriteGroup = nullptr;
  platform::Group* overLayGroup1 = nullptr;  // name tag, icon, run-time line, countdown
  platform::Group* overLayGroup2 = nullptr;  // speech box, action sprite, in-duel box, typing sprite
  // Where the flower group waits until the depth structure takes it; none:
  // the sprite group's parent.
  platform::Group* flowerParent = nullptr;
};

// The actor as the overhead objects read it, with the calls they make back.
struct ActorOverheadOptions {
  std::string actorType{};
  bool isHealStation = false;
  std::string onlineName{};  // peer text, drawn literally
  bool inDuel = false;
  bool attackable = false;
  Json userId{};  // as the server sends it
  double dialogOffsetX = 0;
  double dialogOffsetY = 0;
  bool runBoostActive = false;
  double startTime = 0;  // a heal station's clock, seconds
  double runTime = 0;
  // The actor itself: its speech box's owner, and whose own event dims the in-duel box.
  const BubbleActor* actorRef = nullptr;
  // The head buttons over the actor.
  std::function<void(const Json& userInteractions)> callInteractionBubbles{};
  std::function<void()> removeInteractionBubbles{};
  // Makes the actor `activeInteraction` of the shared record.
  std::function<void()> makeActiveInteraction{};
};

// What the run stamina reads of the player on a frame.
struct RunMotion {
  bool moving = false;
  bool running = false;
  bool gliding = false;  // a step is under way
};

class ActorOverhead : public ActorOverheadOptions {
 public:
  // The speech box and, unless the actor is an "object", the bush, portal
  // and flower effects, the action sprite, the in-duel box and the typing
  // sprite.
  // Where the action sprite rests over an actor of that type.
  static double actionRestY(std::string_view actorType) { return actorType == "npc" ? -25 : -32; }
  static std::unique_ptr<ActorOverhead> create(ActorOverheadOptions options,
                                               const ActorOverheadGroups& groups);
  ~ActorOverhead();
  ActorOverhead(const ActorOverhead&) = delete;
  ActorOverhead& operator=(const ActorOverhead&) = delete;

  // The player's run-time line; another player's or a named heal station's
  // name tag, attackable icon and touch box; a heal station's countdown.
  // The name tag of a hidden actor starts hidden.
  void buildTags(bool hidden);

  // "show" shows the in-duel box at its resting alpha and shakes it every
  // 2000 ms; anything else hides it and stops the shaking.
  void manageInDuelBox(std::string_view event);
  // One shake of the in-duel box.
  void inDuelBoxVibrate();

  // The run-time line in the boosted colour, or in the normal one.
  void showRunBoost(bool active);
  // One frame of the player's run stamina; at none left the HUD switches the
  // player to walking.
  void runStamina(const RunMotion& motion);

  // Another player's offers: "getPossibleUserInteractions", whose reply raises
  // the head buttons over the actor. Nothing for other actors.
  void askInteractions();

  // A heal station's clock for the keep-alive tick; nothing for other actors.
  // Valid while the overhead lives.
  std::optional<hooks::HealStationClock> healStationClock();

  // Takes every object away and ends every timer, transition and reply
  // handler it made; a pending head-button request is given up. A second
  // call does nothing.
  void remove();

  std::unique_ptr<textboxClass> textbox;
  platform::Handle<platform::Sprite> bushEffect;
  platform::Handle<platform::Sprite> portalSprite;
  platform::Handle<platform::Group> flowerGroup;
  platform::Handle<platform::Sprite> flowerSprite;
  platform::Handle<platform::Sprite> actionSprite;
  std::unique_ptr<class_button> inDuelBox;
  platform::Handle<platform::Sprite> typingSprite;
  platform::Handle<platform::Rect> runTimeLine;
  platform::Handle<platform::Group> onlineNameGroup;
  std::unique_ptr<pixel_font_box::TextBox> onlineNameText;
  platform::Handle<platform::Image> attackableIcon;
  platform::Handle<platform::Rect> touchHitBox;
  std::unique_ptr<pixel_font_box::TextBox> healStationTime;
  platform::ScopedTimer inDuelBoxTimer;
  // The head buttons are up (set on the reply, cleared by their removal).
  bool interactionShown = false;

 private:
  ActorOverhead(ActorOverheadOptions options, const ActorOverheadGroups& groups);
  void buildEffects(platform::Group* flowerParent);
  void buildInDuelBox();
  void startShaking(platform::Group& box);
  void shakeFrom(size_t step);
  double inDuelBoxAlpha(bool pressed) const;
  void spectate();
  void buildNameTag(bool hidden);
  void buildTouchHitBox();
  void touchEnded();
  void onInteractions(Json& reply);
  void buildHealStationTime();
  void setRunTimeWidth();

  platform::Handle<platform::Group> spriteGroup;
  platform::Handle<platform::Group> overLayGroup1;
  platform::Handle<platform::Group> overLayGroup2;
  platform::ScopedTransition shake;
  HandlerToken interactionsReply;
  bool asked = false;  // this actor's head-button request is the pending one
  bool removed = false;
};
