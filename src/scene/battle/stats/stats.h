#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "module/pixelFont/text_box.h"
#include "platform/display.h"
#include "platform/handle.h"
#include "platform/json.h"
#include "platform/timer.h"
#include "platform/transition.h"

struct DuelView;

// The status panel of one side of a duel: the shown evo's name, level, HP
// and EN as bars and numbers, the own XP bar, HP tick marks, an icon for
// every effect, boost and field state with its duration and charges, the
// line naming the attack or item just used, and on a wild foe's panel the
// catch-chance rows and the caught mark. It keeps no duel state: every
// operation reads the side's shown entry from the duel view it was given.

struct StatsOptions {
  std::string trainer = "player";  // "player" or "enemy"
  bool preview = false;            // the attack preview: no catch updates, no caught mark
  // The duel the panel reads; it outlives the panel.
  const DuelView* duelView = nullptr;
};

struct FillOptions {
  std::string fillBar = "hp";  // or "en"
  bool instant = false;        // else over 200 ms
};

class stats : public StatsOptions {
 public:
  static constexpr double barWidth = 52;
  static constexpr double xpBarWidth = 79;
  static constexpr double catchBarWidth = 75;

  // The panel, transparent.
  static std::unique_ptr<stats> create(StatsOptions options, platform::Group* parent);
  // The last panel made for a side that still exists, or nullptr.
  static stats* last(std::string_view trainer);
  ~stats();
  stats(const stats&) = delete;
  stats& operator=(const stats&) = delete;

  // Name, DNA, level, XP bar, HP maximum and tick marks of the shown entry;
  // the HP number white again; a wild foe's catch chances from the duel.
  void refresh();
  // HP and EN at once, without animation or callback.
  void directFill();
  // Moves one bar to the entry's value; the callback runs once neither bar moves.
  void fill(FillOptions options = {}, std::function<void()> callback = {});
  // Raises the EN display to the entry's energy; never lowers it.
  void enRec();
  // "in": the icons refreshed, then the alpha to 1 over 500 ms; else 0 at once.
  void fade(std::string_view direction, std::function<void()> callback = {});
  // The attack line revealed letter by letter, then slid out.
  void displayAttack(std::string_view text);
  // The catch rows count towards the chances; nothing when either is absent.
  void updateCatchChance(std::optional<double> classic, std::optional<double> pro);
  // The icons follow the entry's `effect` and `boost`, the user's `field`
  // and the duel's `environment`.
  void refreshIcons(const Json& entry, const Json& user);
  void remove();
  // Handles to the panel (the attack module's) expire when it goes.
  const platform::Lifetime& lifetime() const { return life; }

  // One state's icon: its picture (none when the picture is missing), its
  // duration line with the duration it began with, and its charge dots.
  struct EffectIcon {
    std::string type{};
    platform::Handle<platform::Group> holder{};  // the icon's parts, placed in the row
    platform::Handle<platform::Image> picture{};
    platform::Handle<platform::Rect> durationBar{};
    double fullDuration = 0;
    std::vector<platform::Handle<platform::Rect>> dots{};
  };
  // One catch-chance row.
  struct CatchRow {
    platform::Handle<platform::Image> bar;
    platform::Handle<platform::Image> end;
    std::unique_ptr<pixel_font_box::TextBox> percent;
    platform::ScopedTimer counter;
  };

  platform::Handle<platform::Group> group;
  int hpShow = 0;
  int enShow = 0;
  double hpMaxValue = 0;
  pixel_font_box::Rgb hpClr{};
  bool hpWait = false;
  bool enWait = false;
  bool showPro = false;
  std::optional<double> classicChance;
  std::optional<double> proChance;
  std::vector<EffectIcon> boostEffectIcons;

  platform::Handle<platform::Image> hpBar;
  platform::Handle<platform::Image> enBar;
  platform::Handle<platform::Image> xpBar;
  std::vector<platform::Handle<platform::Rect>> ticks;
  platform::Handle<platform::Image> caughtIcon;
  std::unique_ptr<pixel_font_box::TextBox> levelText;
  std::unique_ptr<pixel_font_box::TextBox> nameText;
  std::unique_ptr<pixel_font_box::TextBox> dnaText;
  std::unique_ptr<pixel_font_box::TextBox> hpText;
  std::unique_ptr<pixel_font_box::TextBox> hpMaxText;
  std::unique_ptr<pixel_font_box::TextBox> enText;
  std::unique_ptr<pixel_font_box::TextBox> attackText;
  CatchRow classicRow;
  CatchRow proRow;
  bool held = false;

 private:
  platform::Lifetime life;
  explicit stats(StatsOptions options) : StatsOptions(std::move(options)) {}
  void build(platform::Group* parent);
  void makeBars(platform::Group& own);
  void makeTexts(platform::Group& own);
  void makeCatchRows(platform::Group& own);
  CatchRow makeCatchRow(platform::Group& own, std::string_view kind, double y);

  // The side's participant and its shown party entry, or nullptr.
  const Json* user() const;
  const Json* entry() const;
  bool wildFoe() const;  // the foe's panel of a wild duel seen by a player
  bool fogged() const;
  bool hiddenEnergy() const;
  double hpMaxOf(const Json& shown) const;

  void fillHp(const Json& shown, bool instant);
  void fillEn(const Json& shown, bool instant);
  void moveBar(platform::Image& bar, double width, bool instant, bool& wait);
  void showFog();
  void colourHpBar();
  void writeHp();
  void writeEn();
  void hold(bool on);
  bool touch(const platform::TouchEvent& event);
  void tryCallback(std::function<void()> callback);
  // Keeps a transition the panel started, so that removing it cancels it.
  void track(platform::TransitionHandle transition);
  void rebuildTicks(double hpMax);
  void countCatchRow(CatchRow& row, std::optional<double>& stored, double value);

  void addIcon(const std::string& key, const Json& state);
  void updateIcon(EffectIcon& icon, const Json& state);
  void setDots(EffectIcon& icon, const Json& state);
  void removeIcon(size_t at);
  void layoutIcons();
  double iconRowY() const;
  double attackLineY() const;
  void holdAttackLine();

  std::vector<std::function<void()>> waiting;  // fill callbacks until both bars rest
  std::vector<platform::ScopedTransition> running;
  platform::ScopedTransition fading;
  platform::ScopedTimer attackHold;
  platform::ScopedTransition attackSlide;
};
