#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "module/pixelFont/text_box.h"
#include "platform/display.h"
#include "platform/handle.h"
#include "platform/json.h"
#include "platform/timer.h"

// The trainer bar: a duellist's name, "Ready!" once their first evo is
// chosen, five party slots that stay covered until each evo has been shown,
// a cross on each shown evo that fell, and a thin bar that runs down the
// time left to choose.

struct MonBarOptions {
  // The duellist's name as the duel record has it; "<username></username>" is the player.
  std::string name{};
  // The side's party list of the duel record, read in place (it outlives the bar),
  // so that the crosses follow later changes of hp_left.
  const Json* party = nullptr;
  std::string trainer = "player";  // "player" or "enemy"
  double xPosition = 0;
  double yPosition = 0;
  double width = 32;
  double height = 32;
  double anchorX = 0;
  double anchorY = 0;
};

class monBar : public MonBarOptions {
 public:
  static constexpr int slots = 5;
  static constexpr double baseWidth = 87;  // the timer bar when full

  // The bar, transparent, every slot covered, "Ready!" not drawn.
  static std::unique_ptr<monBar> create(MonBarOptions options, platform::Group* parent);
  ~monBar();
  monBar(const monBar&) = delete;
  monBar& operator=(const monBar&) = delete;

  // "in": crosses on the uncovered slots whose evo has no HP left, then the
  // bar fades in over 500 ms and the callback runs. Anything else: it fades
  // out over 500 ms and "Ready!" is hidden for good as it ends.
  void fade(std::string_view direction, std::function<void()> callback = {});
  // Draws "Ready!", unless a fade out has hidden it.
  void showReady();
  // Shows the evo icon of the party slot (1-based) in place of its cover.
  void uncover(int slot);
  // The timer bar at `current` of `max` used up; full for a max that is not positive.
  void updateSwapTimerBar(double max, double current);
  void setPosition(double x, double y, double anchorX = 0, double anchorY = 0);
  void setVisibility(double alpha);
  void remove();

  platform::Handle<platform::Group> group;
  std::unique_ptr<pixel_font_box::TextBox> TextName;
  std::unique_ptr<pixel_font_box::TextBox> readyText;
  platform::Handle<platform::Rect> swapTimerBar;
  std::array<platform::Handle<platform::Image>, slots> monIcon;
  std::array<platform::Handle<platform::Image>, slots> hideIcon;
  std::array<platform::Handle<platform::Image>, slots> crossIcon;
  std::vector<platform::Handle<platform::Image>> empty;

 private:
  explicit monBar(MonBarOptions options) : MonBarOptions(std::move(options)) {}
  void build(platform::Group* parent);
  void makeSlots(platform::Group& own);
  void makeTexts(platform::Group& own);
  // The name of the bar's entry in the shared timer list.
  std::string hideReadyTimer() const { return "hideReady_" + trainer; }
  void cancelHideReady();

  platform::TimerHandle hideReady;  // also listed in the shared timers
  bool readyHidden = false;
};
