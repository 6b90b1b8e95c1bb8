#pragma once
// The result screen of the player's own duel: the outcome, one row per
// party evo whose XP bar runs up to its new value, and in league duels the
// prestige change and the duel money, collected with a tap (display only:
// no stored balance changes). A tap once everything has run closes it and
// calls back. Listed on the open menus; no Escape.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/screens.h"
#include "menu/levelup/mon_box/mon_box.h"
#include "module/gui/class_touch_blocker.h"
#include "module/pixelFont/text_box.h"
#include "platform/display.h"
#include "platform/handle.h"
#include "platform/json.h"
#include "platform/timer.h"
#include "platform/transition.h"

// The title of an outcome ("win", "lose", "drawn") in that language.
std::string_view levelupTitle(std::string_view result, std::string_view language);

struct LevelupOptions {
  std::string playerDefeat{};  // the losing position as text, "drawn", or empty
  Json updateData{};           // party slot to growth record; null when none
  Json duelMoney{};            // null when none
  std::function<void()> callback{};
};

class levelup final : public Menu, public LevelupOptions, public std::enable_shared_from_this<levelup> {
 public:
  static std::shared_ptr<levelup> init(LevelupOptions options);
  ~levelup() override;
  levelup(const levelup&) = delete;
  levelup& operator=(const levelup&) = delete;

  void updateEvos();
  void collectDuelMoney(std::function<void()> onDone);
  void collect();
  void lose();
  // Takes everything down and off the menus; calls nothing back.
  void remove() override;

  std::string result = "win";
  bool duelLeague = false;
  double prestige = 0;
  double moneyBalance = 0;
  int updateAmount = 0;
  int onDoneCount = 0;
  bool collecting = false;
  bool losing = false;

  std::unique_ptr<class_touch_blocker> backdrop;
  std::unique_ptr<class_touch_blocker> blocker;  // the league's invisible one
  platform::Handle<platform::Group> group;
  std::unique_ptr<pixel_font_box::TextBox> title;
  std::unique_ptr<class_box> panel;
  std::map<int, std::unique_ptr<levelup_rows::mon_box>> rows;
  std::unique_ptr<pixel_font_box::TextBox> moneyText;
  std::unique_ptr<pixel_font_box::TextBox> changeText;
  std::unique_ptr<pixel_font_box::TextBox> moneyBalanceText;
  std::unique_ptr<pixel_font_box::TextBox> prestigeBalanceText;
  platform::Handle<platform::Image> moneyLineIcon;
  platform::Handle<platform::Image> prestigeLineIcon;
  platform::Handle<platform::Image> moneyBalanceIcon;
  platform::Handle<platform::Image> prestigeBalanceIcon;

 private:
  explicit levelup(LevelupOptions options) : LevelupOptions(std::move(options)) {}
  void build();
  void makeRows(platform::Group& own);
  void makeLeagueBlock(platform::Group& own);
  void leagueTap();
  void backdropTap();
  // Flies a picture from a line's icon to a balance's icon; `arrived` then.
  void fly(const std::string& path, const platform::Image& from, const platform::Image& to,
           std::function<void()> arrived);
  void setText(pixel_font_box::TextBox& box, const std::string& text);
  void dropBlocker();

  bool open = false;
  std::vector<platform::ScopedTimer> timers;
  std::vector<platform::ScopedTransition> transitions;
  std::vector<platform::Handle<platform::Image>> flying;
};
