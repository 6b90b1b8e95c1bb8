#pragma once
// The job list: the tabs "jobs" and "dailyJobs" with their badges over a
// scrolling list of job rows. The jobs tab groups the open main jobs, the
// open side jobs and the finished ones; the daily-jobs tab counts the daily
// jobs, counts down to the next ones and lets the player suspend one.
#include <memory>
#include <string>
#include <vector>

#include "menu/quests/class_questbox.h"
#include "module/gui/class_box.h"
#include "module/gui/class_notification_display_icon.h"
#include "module/gui/class_popup.h"
#include "module/gui/class_tapbar.h"
#include "module/gui/row_window.h"
#include "module/gui/scrollView.h"
#include "module/net/socket_manager.h"
#include "module/pixelFont/text_box.h"
#include "platform/display.h"
#include "platform/handle.h"

struct QuestListOptions {
  double xPosition = 0;
  double yPosition = 0;
  double width = 120;
  double height = 170;
  double anchorX = 0;
  double anchorY = 0;
};

// One slot of the list: a row, or the heading of the finished jobs.
struct QuestListSlot {
  std::unique_ptr<class_questbox> row;
  std::unique_ptr<pixel_font_box::TextBox> heading;
};

class quest_list : public QuestListOptions {
 public:
  static constexpr double tabHeight = 20;
  static constexpr double rowStep = 26;

  static std::unique_ptr<quest_list> create(QuestListOptions options, platform::Group& parent);
  ~quest_list();
  quest_list(const quest_list&) = delete;
  quest_list& operator=(const quest_list&) = delete;

  // Draws the tab of that category ("jobs" or "dailyJobs") and selects the row at that position.
  void setView(int selection, const std::string& category);
  // Selects the tab's button and draws it, as a tap on it does.
  void showTab(const std::string& category);
  void setPosition(double x, double y);
  void setVisibility(double alpha, bool hitTestable = false);
  void remove();
  bool suspendOpen() const { return suspendPopup && suspendPopup->isOpen(); }

  // The countdown's time for that many seconds left; each call flips `blink`.
  static std::string countdown(double remaining, bool& blink);
  // The phase of the countdown's separator.
  static bool& blink();

  std::string shown;  // the tab on show
  platform::Handle<platform::Group> group;
  std::unique_ptr<class_tapbar> tapbar;
  std::unique_ptr<class_notification_display_icon> questTab;
  std::unique_ptr<class_notification_display_icon> dailyJobTab;
  std::unique_ptr<class_box> backPanel;
  platform::Handle<::scrollView> list;
  std::unique_ptr<pixel_font_box::TextBox> headline;
  std::unique_ptr<pixel_font_box::TextBox> counter;
  std::unique_ptr<pixel_font_box::TextBox> countdownText;
  lazy_rows<QuestListSlot> rows;
  std::shared_ptr<class_popup> suspendPopup;

 private:
  explicit quest_list(QuestListOptions options) : QuestListOptions(std::move(options)) {}
  void build(platform::Group& parent);
  void clearDrawing();
  ::scrollView& makeScrollView();
  void gather(const std::string& category);
  double drawHeader(::scrollView& view, const std::string& category);
  void dropStaleNotifications() const;
  void startCountdown(::scrollView& view, double below);
  void rewriteCountdown();
  std::unique_ptr<QuestListSlot> makeSlot(size_t i, platform::Group& layer);
  void openSuspend(const Json& jobId);
  void onRemoved(const Json& message);

  bool open = false;
  std::vector<QuestBoxOptions> entries;  // a null index marks the heading
  double rowsTop = 0;
  double countdownTop = 0;
  HandlerToken removeHandler;
};
