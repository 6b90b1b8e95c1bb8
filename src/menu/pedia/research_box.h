#pragma once
// A row of the research list: one task's title, reward and count, with a
// tick once done, "CLAIM REWARD" once its goal is reached, and otherwise the
// task's description.
#include <memory>
#include <optional>
#include <string>

#include "module/gui/class_box.h"
#include "module/gui/class_button.h"
#include "module/gui/scrollView.h"
#include "module/pixelFont/text_box.h"
#include "platform/display.h"
#include "platform/handle.h"
#include "platform/json.h"

struct ResearchBoxOptions {
  Json taskData = Json::object();  // the task of the species' taskList
  long long evo_id = 0;
  bool done = false;
  double x = 0;
  double y = 0;
  double width = 112;
  double height = 43;
};

class research_box : public ResearchBoxOptions {
 public:
  // `list` is the research list's scroll view, which a vertical drag hands the touch to.
  static std::unique_ptr<research_box> create(ResearchBoxOptions options, ::scrollView& list);
  ~research_box();
  research_box(const research_box&) = delete;
  research_box& operator=(const research_box&) = delete;
  void remove();

  // The count the row shows: the player's progress of the task's action
  // with this species, 0 when none, at most the goal.
  static long long shownCount(const Json& task, long long evoId);
  // The reward's icon: the coins of the three currencies, else the item's downloaded picture.
  static std::string rewardIcon(long long rewardId);

  platform::Handle<platform::Group> group;
  std::unique_ptr<class_box> back;
  std::unique_ptr<pixel_font_box::TextBox> title;
  platform::Image* rewardImage = nullptr;
  std::unique_ptr<pixel_font_box::TextBox> rewardText;
  std::unique_ptr<pixel_font_box::TextBox> progressText;
  platform::Image* tick = nullptr;
  std::unique_ptr<class_button> claimButton;
  std::unique_ptr<class_box> descriptionBack;
  std::unique_ptr<pixel_font_box::TextBox> description;
  bool claimSent = false;

 private:
  explicit research_box(ResearchBoxOptions options) : ResearchBoxOptions(std::move(options)) {}
  void build(::scrollView& list);
  void makeReward();
  void makeClaimButton();
  void makeDescription(const std::string& language);
  void claim();
};
