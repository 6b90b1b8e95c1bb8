#pragma once
// The detail panel's growth view: the evo's skill tree level by level with
// locked, learnable and learned nodes, the candy rows of its evolutions, the
// skill-tree id and fertility; it opens the skill node and candy popups and
// plays the level-up slide, the unlocking of the candy row and its closing
// after an evolution.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "menu/mon_detail/growth_tree.h"
#include "menu/mon_detail/panel_right.h"
#include "module/gui/class_box.h"
#include "module/gui/class_touch_blocker.h"
#include "module/gui/scrollView.h"
#include "module/pixelFont/text_box.h"
#include "platform/display.h"
#include "platform/handle.h"
#include "platform/listeners.h"

class skill_popup_mon;
class ravuzedu_popup;

// A picture with a grey copy over it; the copy's opacity is how grey it looks.
struct GreyPicture {
  platform::Image* colour = nullptr;
  platform::Image* grey = nullptr;
  void setGrey(double amount) const;
  double greyness() const;
};

class growth_view final : public PanelView {
 public:
  // The level selector's light fill.
  static constexpr platform::Color selectorColor{0.84, 0.96, 1, 1};
  static constexpr platform::Color learnableTint{227.0 / 255, 155.0 / 255, 113.0 / 255, 1};
  static constexpr platform::Color learnedTint{0.015, 0.757, 0.745, 1};

  // Draws the view of the panel's record into the panel's frame and starts its animations.
  static std::unique_ptr<growth_view> setView(panel_right& panel);
  ~growth_view() override;
  growth_view(const growth_view&) = delete;
  growth_view& operator=(const growth_view&) = delete;

  void remove() override;

  // The level-up slide for pending "skillReady" notifications, which it withdraws.
  void StartNewSkillAnimation();
  // Tints every node as locked, learnable (pulsing) or learned.
  void HandleSkillButtonAnimation();
  // The unlocking of the candy row for a pending "evolutionReady" notification, which it withdraws.
  void AnimateEvolutionReady();
  // The closing of the candy row of the evolution just played.
  void AnimateAfterEvolution();
  // The skill popup's replies: the record of the evo after learning or unlearning.
  void onLearn(const Json& reply);
  void onUnlearn(const Json& reply);

  struct NodeView {
    growth_tree::Node node{};
    int level = 0;
    std::unique_ptr<class_box> box{};       // takes the taps
    platform::RoundedRect* back = nullptr;  // the white box under the icon, tinted by its state
    GreyPicture icon{};                     // the attack's type frame or the ability's icon
    std::optional<GreyPicture> attackImage{};
    bool learnable = false;            // pulses
    platform::Color tint{1, 1, 1, 1};  // of back
  };
  struct LevelView {
    int level = 0;
    platform::Group* group = nullptr;  // at its band's top; every part of the level
    std::vector<NodeView> skillBox;
    std::vector<platform::Image*> connectors;
    std::unique_ptr<pixel_font_box::TextBox> levelDisplay;
    platform::Image* skillTypeIcon = nullptr;
  };
  struct CandyView {
    growth_tree::Candy candy;
    platform::Group* group = nullptr;
    GreyPicture picture;
  };
  struct CandyRowView {
    growth_tree::CandyRow row;
    platform::Group* group = nullptr;  // at its band's top: the lock, the slot backs, the candies
    platform::Group* arrows = nullptr;
    platform::Sprite* evolutionLock = nullptr;
    std::vector<platform::Image*> evocardBack;
    std::vector<CandyView> divorovSprite;
  };

  panel_right& panel;
  growth_tree::Plan plan;
  std::optional<Json> evolutionReady;  // the pending notification's id
  std::vector<Json> newSkillReady;
  platform::Handle<platform::Group> group;
  std::unique_ptr<pixel_font_box::TextBox> treeId;
  std::unique_ptr<pixel_font_box::TextBox> fertilityText;
  platform::Handle<::scrollView> scrollView;
  std::vector<LevelView> skillTree;
  std::vector<platform::Rect*> levelBack;  // by band, from band 1
  platform::Rect* levelSelector = nullptr;
  std::vector<CandyRowView> evolutionRows;
  std::shared_ptr<skill_popup_mon> skillPopup;
  std::shared_ptr<ravuzedu_popup> candyPopup;
  std::unique_ptr<class_touch_blocker> afterEvolutionBlocker;

  CandyRowView* candyRowView(int evolution);

 private:
  explicit growth_view(panel_right& panel) : panel(panel) {}
  void build();
  void collectNotifications();
  void makeHeader();
  void makeList();
  void makeLevel(platform::Group& list, int level, const Json& row, const Json* parentRow);
  void makeNode(LevelView& level, NodeView& view);
  void makeLinks(LevelView& level);
  void makeCandyRow(platform::Group& list, const growth_tree::CandyRow& row, const Json& lastRow);
  void makeCandy(CandyRowView& view, const growth_tree::Candy& candy, double x);
  void addBand(platform::Group& backs, bool candyBand);
  void placeSelector(int band);
  void readiness();
  void openSkillPopup(const NodeView& node);
  void openCandyPopup(int evolution, const growth_tree::Candy& candy);
  void onRavuzeduInsert(int evolution, const growth_tree::Candy& candy);
  void takeRecord(const Json& reply);
  void pulse(double now);
  void withdraw(const Json& notificationId);
  void track(platform::TransitionHandle transition);
  void unlock(CandyRowView& row);
  void closeCandyRow(CandyRowView& row);
  void shiftUp(CandyRowView& row);
  void finishAfterEvolution();

  double width = 0;
  double height = 0;
  double centre = 0;  // of the node columns, in the list
  platform::Group* backs = nullptr;
  platform::Subscription pulses;
  double pulseStart = 0;
  Json& record() { return panel.monData; }
};
