#pragma once
// A party row of the EVO screen: one party evo's icon, name, level, HP and
// XP bars, a badge while an XP boost runs and one while a skill or an
// evolution is ready. A touch selects the row; outside breed mode its grip
// drags it to another party position, which the server is told.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "module/gui/class_box.h"
#include "module/gui/class_notification_display_icon.h"
#include "module/pixelFont/text_box.h"
#include "platform/display.h"
#include "platform/events.h"
#include "platform/handle.h"
#include "platform/json.h"

class mon_box;
class panel_right;

// What the rows of one open EVO screen share; the screen keeps it.
struct MonBoxColumn {
  std::vector<mon_box*> referenceList;  // entry i - 1: the row at position i
  std::vector<double> boxPositions;     // entry i - 1: the y of slot i in the column
  int boxAmount = 0;
  int selectedBoxIndex = 1;
  panel_right* panelRight = nullptr;
  bool dragging = false;  // one drag at a time
};

// The bar tints of a party row.
namespace mon_box_tint {
inline constexpr platform::Color red{1, 0.15, 0.22};
inline constexpr platform::Color orange{1, 0.7, 0.1};
inline constexpr platform::Color green{0, 0.84, 0};
inline constexpr platform::Color blue{0.3, 0.5, 0.8};
// Red at 10 HP or less (points, not a share), orange below half of `hp`, else green.
platform::Color ofHealth(double hpLeft, double hp);
}  // namespace mon_box_tint

struct MonBoxOptions {
  int monIndex = 1;  // the party position, 1-based; a drag changes it
  bool breedSelected = false;
  double xPosition = 0;
  double yPosition = 0;
  double width = 112;
  double height = 29;
  bool breed = false;  // no grip, no drag
  Json uniqueId{};
  std::function<void(int position)> callback{};
};

class mon_box : public MonBoxOptions {
 public:
  // Makes the row in `parent` (the left panel) and appends it to the column's referenceList.
  static std::unique_ptr<mon_box> create(MonBoxOptions options, MonBoxColumn& column,
                                         platform::Group& parent);
  ~mon_box();
  mon_box(const mon_box&) = delete;
  mon_box& operator=(const mon_box&) = delete;

  // Shows this row's selection frame alone and calls callback with the row's position.
  void select();
  void updateExp();
  // Removes the texts, the boost ticker it registered and the group.
  void remove();

  // A value bar: the white back, the tinted core and the dark frame.
  struct Bar {
    platform::Rect* back = nullptr;
    platform::Image* core = nullptr;
    double length = 0;
    // The core at that share of the length (0 to 1).
    void set(double share);
  };

  Json monData;  // a copy of the party record when the row was made
  platform::Handle<platform::Group> group;
  platform::Group* mainGroup = nullptr;
  std::unique_ptr<class_box> backPanel;
  std::unique_ptr<class_box> selectorPanel;
  double realX = 0;  // the box's top-left corner in touch coordinates
  double realY = 0;
  std::unique_ptr<pixel_font_box::TextBox> monName;
  std::unique_ptr<pixel_font_box::TextBox> level;
  Bar hpBar;
  Bar xpBar;
  platform::Image* xpBoostActive = nullptr;  // lives as long as group
  std::unique_ptr<class_notification_display_icon> notificationParty;
  platform::Rect* touchArea = nullptr;  // the grip's, outside breed mode
  platform::Handle<platform::Group> dragLayer;

 private:
  mon_box(MonBoxOptions options, MonBoxColumn& column) : MonBoxOptions(std::move(options)), column(column) {}
  void build(platform::Group& parent);
  void makePortrait();
  void makeTexts();
  Bar makeBar(const std::string& icon, double centreY, platform::Color tint);
  void makeGrip();
  void makeBadges();
  void startBoost();
  void boostTick();
  void endBoost();
  void clearBoostSlot();
  void placeIn(int position);
  void updateRealPosition();
  bool grip(const platform::TouchEvent& event);
  void startDrag(const platform::TouchEvent& event);
  void follow(const platform::TouchEvent& event);
  void reorder(double fingerY);
  void drop();
  double slotTop(int position) const;

  MonBoxColumn& column;
  std::optional<int> boostSlot;  // the position the boost ticker was registered under
  platform::Point grabOffset{};
  int dragStart = 0;
  bool dragged = false;
};
