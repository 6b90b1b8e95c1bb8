#pragma once
// One party evo's row on the result screen: icon, name, level, HP bar and
// an XP bar that runs up through every level gained in the duel, with the
// level-up arrow and the evo candy icon. It writes `lvl` and `next_lvl` of
// its own copy of the evo only.
#include <functional>
#include <memory>
#include <vector>

#include "module/gui/class_box.h"
#include "module/pixelFont/text_box.h"
#include "platform/display.h"
#include "platform/handle.h"
#include "platform/json.h"
#include "platform/transition.h"

namespace levelup_rows {

struct MonBoxOptions {
  int monIndex = 1;  // party slot
  Json monData = Json::object();
  double xPosition = 0;
  double yPosition = 0;
};

class mon_box : public MonBoxOptions {
 public:
  static constexpr double width = 136;
  static constexpr double height = 26;
  static constexpr double barLength = 57;

  static std::unique_ptr<mon_box> create(MonBoxOptions options, platform::Group& parent);
  ~mon_box();
  mon_box(const mon_box&) = delete;
  mon_box& operator=(const mon_box&) = delete;

  // Without a growth record both bars show the record; with one the XP bar
  // runs (as the class says) and then `onDone`.
  void updateExp(const Json* growth = nullptr, std::function<void()> onDone = {});
  // Starts the XP bar's pulse; `stop` ends it at full opacity.
  void pulseBar(bool stop = false);
  void remove();

  platform::Handle<platform::Group> group;
  std::unique_ptr<class_box> back;
  platform::Handle<platform::Rect> hpBar;
  platform::Handle<platform::Rect> xpBar;
  platform::Handle<platform::Image> arrowIcon;
  platform::Handle<platform::Image> candyIcon;
  platform::Handle<platform::Image> boostIcon;
  std::unique_ptr<pixel_font_box::TextBox> nameText;
  std::unique_ptr<pixel_font_box::TextBox> levelText;
  std::unique_ptr<pixel_font_box::TextBox> gainText;

 private:
  explicit mon_box(MonBoxOptions options) : MonBoxOptions(std::move(options)) {}
  void build(platform::Group& parent);
  void drawBars();
  void showGain(const Json& growth);
  // Fills the bar to full, gains a level, and goes on until the record's level.
  void levelRun(const Json& growth, double startXp, std::function<void()> onDone);
  void steadyRun(const Json& growth, std::function<void()> onDone);
  void runBar(double toWidth, double ms, std::function<void()> then);
  void bounce(platform::Image& icon);
  void pulseDown();
  bool candyDue(const Json& growth, double startXp, double nextLvl) const;

  std::vector<platform::ScopedTransition> transitions;
  platform::ScopedTransition pulse;
};

// The XP a level needs: 2^lvl x 100.
double nextLevelXp(double lvl);

}  // namespace levelup_rows
