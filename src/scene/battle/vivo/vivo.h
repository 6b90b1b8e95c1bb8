#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/display.h"
#include "platform/handle.h"
#include "platform/json.h"
#include "platform/timer.h"

// One evo standing on the battlefield: its picture, the portal it comes out
// of and goes back into, the struggle of a catch, the shiny sparkle and the
// small markers of hoard, heat, poison charge and a used item. It decides
// nothing about the duel; it animates and reports back through callbacks and
// `active`.

struct VivoOptions {
  std::string trainer = "player";  // "player": the own side, seen from behind; "enemy": seen from the front
  int num = 1;                     // party slot (1-based) of the shown evo
  Json party = Json::array();      // that side's party list of the duel record
};

class vivo : public VivoOptions {
 public:
  using Callback = std::function<void()>;
  using CatchCallback = std::function<void(std::string_view result)>;  // "success" or "fail"

  // The sprite of the evo at slot `num` of `party`: portal and image
  // transparent, the group opaque, in `parent` (nullptr: the stage).
  static std::unique_ptr<vivo> create(VivoOptions options, platform::Group* parent);
  ~vivo();
  vivo(const vivo&) = delete;
  vivo& operator=(const vivo&) = delete;

  // "in": the group fades in over 500 ms, then the sprite is active, a shiny
  // evo sparkles and the callback runs. Anything else: inactive at once, the
  // group fades out over 500 ms, then the callback.
  void fade(std::string_view direction, Callback callback = {});

  // The portal animations run on the sprite's one tick, one at a time: a
  // call made while another runs waits until that one has called back.
  // The evo comes out of the portal; then active, the sparkle, the callback.
  void portalShow(Callback callback = {});
  // The evo goes back into the portal (inactive from its start); at the end
  // the group is transparent and the callback runs.
  void portalHide(Callback callback);
  // The catch struggle, `portalTime` hundred ticks long at least (a random
  // 120 to 260 without one); the callback gets "success" or "fail".
  void portalCatch(bool success, std::optional<double> portalTime, CatchCallback callback);
  // Another evo of the side at that slot comes out of the portal.
  void swapQuick(int slot, Callback callback = {});
  // portalHide, a pause of 26 ticks, then swapQuick.
  void swap(int slot, Callback callback = {});

  // The markers; each call shows its own, so quick calls overlap.
  void hoardAnimation();
  void heatAnimation();
  void poisonChargeAnimation();
  // The picture of the item used bounces for 600 ms; a running one goes
  // first. Without an item id it only clears the running one.
  void iconAnimation(std::optional<long long> itemId = std::nullopt);
  // The sparkle of a shiny evo, over the sprite until the next one.
  void shinyEffect();
  // A yellow copy of the evo laid over it until the sprite goes.
  void stunnedAnimationStart();

  // Takes everything away; no callback of a running animation runs after it.
  void remove();

  platform::Handle<platform::Group> group;
  platform::Handle<platform::Sprite> portalSprite;
  platform::Handle<platform::Image> image;  // 128 x 128, at the group's centre
  platform::Handle<platform::Image> shape;  // the silhouette of the running animation
  long long evoId = 0;
  bool isShiny = false;
  bool active = false;
  platform::TimerHandle theTimer;  // the tick; inactive when none runs

  // The latest marker of each kind.
  platform::Handle<platform::Image> hoardNut;
  platform::Handle<platform::Sprite> heatSprite;
  platform::Handle<platform::Sprite> poisonChargeSprite;
  platform::Handle<platform::Image> hpShotIcon;
  platform::Handle<platform::Sprite> shinyEffectSprite;

  const platform::Lifetime& lifetime() const { return life; }

  // One run of a tick animation: moves it on and says whether it goes on.
  using Tick = std::function<bool()>;

 private:
  explicit vivo(VivoOptions options) : VivoOptions(std::move(options)) {}
  void build(platform::Group* parent);
  // Shows the party entry at `slot`: a new transparent image on top of the group.
  void showEntry(int slot);
  // Runs `tick` every 10 ms until it says it is over, then `onEnd`, then the next waiting call.
  void runTicks(Tick tick, Callback onEnd);
  // True when the call has to wait: it is kept for when the running tick ends.
  bool waitForTick(Callback call);
  void runWaiting();
  void playMarker(platform::Handle<platform::Sprite>& slot, std::string_view sheet, std::string_view sound);
  std::deque<Callback> waiting;
  platform::Lifetime life;
};
