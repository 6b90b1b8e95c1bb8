#pragma once
// One row of the job list: a job or a daily job with its icon, the star of a
// main job, a badge while a notification is about it, its title, and for a
// daily job its progress with the delete button or the check mark. The row
// module also owns the selection, which fills the job detail panel.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "module/gui/class_box.h"
#include "module/gui/class_button.h"
#include "module/gui/class_notification_display_icon.h"
#include "module/gui/scrollView.h"
#include "module/pixelFont/text_box.h"
#include "platform/display.h"
#include "platform/handle.h"
#include "platform/json.h"

class quest_detail;

struct QuestBoxOptions {
  int index = 1;   // 1-based over every group of the drawing
  Json questId{};  // a job's ids as text
  Json stateId{};
  Json dailyJobId{};  // a daily job's id
  bool done = false;  // a finished job
  std::string category = "jobs";
  double yPosition = 0;
  double width = 112;
  std::function<void(const Json& dailyJobId)> onDelete{};
};

class class_questbox : public QuestBoxOptions {
 public:
  static constexpr double height = 24;

  // Builds the row in `layer`, a group of `list`, which a vertical drag hands the touch to.
  static std::unique_ptr<class_questbox> create(QuestBoxOptions options, ::scrollView& list,
                                                platform::Group& layer);
  ~class_questbox();
  class_questbox(const class_questbox&) = delete;
  class_questbox& operator=(const class_questbox&) = delete;

  // Selects the row at that position on the tab on show and fills the
  // detail panel from it; with no such row the panel is hidden.
  static void changeSelection(int index);
  // The tab on show.
  static std::string& tabOnShow();
  // The detail panel the selection fills; the jobs screen sets and clears it.
  static quest_detail*& questDetail();
  // The rows of the current drawing built so far, in creation order.
  static const std::vector<class_questbox*>& rows();

  bool isDaily() const { return !dailyJobId.is_null(); }
  bool selected() const;
  void remove();

  platform::Handle<platform::Group> group;
  std::unique_ptr<class_box> back;
  std::unique_ptr<class_box> frame;  // the selected look
  platform::Handle<platform::Image> icon;
  platform::Handle<platform::Image> star;
  std::unique_ptr<class_notification_display_icon> badge;
  Json notificationId{};  // of the badge's notification
  std::unique_ptr<pixel_font_box::TextBox> title;
  std::unique_ptr<pixel_font_box::TextBox> progress;
  std::unique_ptr<class_button> deleteButton;
  platform::Handle<platform::Image> check;

 private:
  explicit class_questbox(QuestBoxOptions options) : QuestBoxOptions(std::move(options)) {}
  void build(::scrollView& list, platform::Group& layer);
  void makeIcon(platform::Group& own);
  void makeBadge(platform::Group& own);
  void makeTitle(platform::Group& own);
  void makeDailyParts(platform::Group& own);
  std::string iconPath() const;
  void select();
};
