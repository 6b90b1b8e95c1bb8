#pragma once
// The job detail panel: the selected job's icon, star and title, its
// description revealed page by page, what its step asks for against what the
// player holds, its rewards, and for a fulfilled daily job the button that
// asks the server to pay it out.
#include <memory>
#include <string>
#include <vector>

#include "module/gui/class_box.h"
#include "module/gui/class_button.h"
#include "module/pixelFont/text_box.h"
#include "platform/display.h"
#include "platform/handle.h"
#include "platform/json.h"
#include "platform/timer.h"

struct QuestDetailOptions {
  double xPosition = 0;
  double yPosition = 0;
  double width = 120;
  double height = 140;
  double anchorX = 0;
  double anchorY = 0;
  bool mainQuest = false;  // the star before the first filling
};

// What a selection shows: a job's ids as text, or a daily job's id.
struct QuestView {
  Json questId{};
  Json stateId{};
  std::string iconPath{};
  std::string category{};
  Json dailyJobId{};
};

// One reward as the panel shows it, after the gender filter.
struct QuestReward {
  Json itemId{};
  Json quantity{};
  Json partId{};  // set for an avatar part
  bool hat = false;
};

class quest_detail : public QuestDetailOptions {
 public:
  static constexpr double claimWidthLoss = 6;
  static constexpr double claimHeight = 30;
  static constexpr double rewardStep = 20;
  static constexpr double hatDrop = 8;
  static constexpr double claimLockMs = 15000;

  static std::unique_ptr<quest_detail> create(QuestDetailOptions options, platform::Group& parent);
  ~quest_detail();
  quest_detail(const quest_detail&) = delete;
  quest_detail& operator=(const quest_detail&) = delete;

  void setView(const QuestView& view);
  void setPosition(double x, double y);
  void setVisibility(double alpha, bool hitTestable = false);
  void remove();

  // The rules of a filling, read from the records.
  // How many of a collectable entry count as held; never below 0.
  static long long have(const Json& entry, bool daily, bool finished);
  // The rewards to show in order, the other gender's avatar parts dropped.
  static std::vector<QuestReward> rewardsToShow(const Json& rewards);
  // The count under a reward: the bare amount of a currency, else "x" and the amount.
  static std::string quantityText(const QuestReward& reward);

  struct Collectable {
    platform::Handle<platform::Image> icon;
    std::unique_ptr<pixel_font_box::TextBox> count;
  };
  struct RewardSlot {
    platform::Handle<platform::DisplayObject> icon;
    std::unique_ptr<pixel_font_box::TextBox> quantity;
  };

  platform::Handle<platform::Group> group;
  std::unique_ptr<class_box> panel;
  std::unique_ptr<class_box> iconBox;
  platform::Handle<platform::Image> icon;
  platform::Handle<platform::Image> star;
  std::unique_ptr<pixel_font_box::TextBox> title;
  std::unique_ptr<class_box> textBox;
  std::unique_ptr<pixel_font_box::TextBox> description;
  std::vector<Collectable> collectables;
  std::unique_ptr<pixel_font_box::TextBox> dailyProgress;
  platform::Handle<platform::Group> rewardsArea;
  std::unique_ptr<pixel_font_box::TextBox> rewardHeading;
  std::vector<RewardSlot> rewardSlots;
  std::unique_ptr<class_button> claimButton;
  bool claimSent = false;  // until the tab is drawn again or the lock runs out

 private:
  explicit quest_detail(QuestDetailOptions options) : QuestDetailOptions(std::move(options)) {}
  void build(platform::Group& parent);
  void clearFilling();
  void makeRewardsArea();
  void showIcon(const std::string& path);
  void showTexts(const QuestView& view, bool finished);
  void showDescription(const std::string& text, bool withCollectables);
  void showCollectables(const QuestView& view, bool finished);
  void placeRow(std::vector<std::pair<platform::DisplayObject*, pixel_font_box::TextBox*>> entries);
  void makeClaimButton(const Json& jobId);
  void showRewards(const std::vector<QuestReward>& rewards);
  platform::DisplayObject* rewardIcon(platform::Group& area, const QuestReward& reward);
  void claim(const Json& jobId);

  bool open = false;
  double lineHeight = 9;
  platform::TimerHandle claimLock;
};
