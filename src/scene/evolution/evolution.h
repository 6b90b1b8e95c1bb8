#pragma once
// The evolution cut-scene: the evo in its old form charges up on an animated
// stage in three stages of energy and aura, vanishes in a white flash and
// comes back in its new form; a dialog line congratulates the player and its
// close answers the opener. Holding a touch or a key for 1.5 s skips to the
// new form. Listed on the open menus from init to remove.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "data/screens.h"
#include "module/gui/class_touch_blocker.h"
#include "module/hooks.h"
#include "module/pixelFont/text_box.h"
#include "platform/display.h"
#include "platform/handle.h"
#include "platform/listeners.h"
#include "platform/timer.h"
#include "platform/transition.h"

class evolution final : public Menu,
                        public hooks::EvolutionOptions,
                        public std::enable_shared_from_this<evolution> {
 public:
  static constexpr double holdTime = 1500;  // ms a hold lasts before it skips

  // Builds the scene on the stage and starts it; returns at once.
  static std::shared_ptr<evolution> init(hooks::EvolutionOptions options);
  ~evolution() override;
  evolution(const evolution&) = delete;
  evolution& operator=(const evolution&) = delete;

  // The image of the old form: the evo's variant, else the old species' picture.
  static std::optional<long long> oldImage(const Json& monData, const Json& oldMonId);
  // The image of the new form: the variant at the old one's place in the new
  // species' variations, else the new species' picture.
  static std::optional<long long> newImage(const Json& monData, const Json& oldMonId, const Json& newMonId);
  // The congratulation line in that language.
  static std::string congratulation(std::string_view language, const Json& oldMonId, const Json& newMonId);

  // (Re)builds the evo layers for that image; keepEnergy leaves the energy columns as they are.
  void callMonster(std::optional<long long> imageId, bool keepEnergy);
  // Shows the new form and leads to the congratulation line; skipped: at once.
  void finalStep(bool skipped);
  // Releases everything the scene started and made, without calling back.
  void remove() override;
  bool isOpen() const { return open; }
  bool isClosing() const { return closing; }
  bool skipHintShown() const;

  std::map<std::string, platform::ScopedTimer> activeTimers;
  std::map<std::string, platform::ScopedTransition> activeTransitions;
  platform::ScopedTimer holdTimer;
  bool keyEventRemoved = false;

  std::unique_ptr<class_touch_blocker> touchBlocker;
  platform::Handle<platform::Group> group;
  platform::Handle<platform::Group> stage;
  platform::Handle<platform::Group> evoGroup;
  platform::Sprite* groundWave = nullptr;  // these live as long as group
  platform::Sprite* groundPattern = nullptr;
  platform::Sprite* background = nullptr;
  platform::Image* gradient = nullptr;
  platform::Sprite* energyBack = nullptr;
  platform::Sprite* energyFront = nullptr;
  platform::Sprite* auraBack = nullptr;
  platform::Sprite* auraFront = nullptr;
  platform::Image* monster = nullptr;
  platform::Image* shape = nullptr;
  std::unique_ptr<pixel_font_box::TextBox> skipText;
  platform::Sprite* skipIndicator = nullptr;
  platform::Rect* touchArea = nullptr;
  platform::Rect* whiteFront = nullptr;
  double stageSpeed = 1;

 private:
  explicit evolution(hooks::EvolutionOptions options) : hooks::EvolutionOptions(std::move(options)) {}
  void build();
  void makeSkipHint();
  void makeTouchArea();
  void timerIn(const std::string& slot, double delay, std::function<void()> then, int iterations = 1);
  void fade(const std::string& slot, platform::DisplayObject* object, double alpha, double time,
            std::function<void()> then = {});
  void setSpeed(double speed);
  void openStage();
  void playWave(std::function<void()> then);
  void pulse(std::function<void()> then = {});
  void chargeStage(int stage);
  void burst();
  void closeLine();
  void onLineClosed();
  void startHold();
  void cancelHold();
  void hideSkipHint();
  void cancelSlots();

  bool open = false;
  bool closing = false;
  std::function<void()> afterWave;
  platform::Subscription onKeyEvent;
};

namespace evolution_module {
// Fills the evo detail panel's cut-scene slot.
void install();
}  // namespace evolution_module
