#pragma once
// A row of the detail panel's attack view: one attack of the evo with its
// icon, name, type, damage and energy cost. A tap opens the attack preview;
// outside trade and the read-only modes its handle drags it to another
// place in the evo's attack list, which the server is told at once.
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "module/gui/class_box.h"
#include "module/gui/scrollView.h"
#include "module/pixelFont/text_box.h"
#include "platform/display.h"
#include "platform/events.h"
#include "platform/handle.h"
#include "platform/json.h"

class attack_box;
class attack_detail;
class panel_right;

// Moves the attack at 1-based `from` of the evo's `attack_pool` to `to`,
// the ones between shifting by one; false (nothing changed) when either is
// outside the list.
bool moveAttack(Json& evo, int from, int to);

// What the rows of the one attack view share; the view keeps it.
struct AttackBoxList {
  std::vector<attack_box*> referenceList;  // entry k - 1: the row at slot k
  std::vector<double> boxPositions;        // entry k - 1: the y of slot k in the list
  int boxAmount = 0;
  attack_box* dragged = nullptr;  // one drag at a time
  platform::Handle<platform::Group> overlay;
  // Entry k becomes the row whose atkIndex is k.
  void refreshReferenceList();
};

struct AttackBoxOptions {
  Json attackId{};
  int atkIndex = 1;  // 1-based place in attack_pool; a drag changes it
  panel_right* panelRight = nullptr;
  std::function<void(std::string_view direction)> monDetailFade{};
  std::function<void()> onAtkSwap{};
  double xPosition = 4;
  double yPosition = 0;
  double width = 120;  // the panel's
  double height = 23;
  bool blockSwap = false;
  bool trade = false;
};

class attack_box : public AttackBoxOptions {
 public:
  static constexpr double margin = 4;

  // Builds the row in `parent` (the list's content) and appends it to the list's referenceList.
  static std::unique_ptr<attack_box> create(AttackBoxOptions options, AttackBoxList& list,
                                            ::scrollView& scroll, platform::Group& parent);
  ~attack_box();
  attack_box(const attack_box&) = delete;
  attack_box& operator=(const attack_box&) = delete;

  // The group at x - width x ax, y - height x ay.
  void setPosition(double x, double y, double anchorX = 0, double anchorY = 0);
  // Closes the row's preview, releases its texts and removes its group.
  void remove();
  bool hasHandle() const { return !blockSwap && !trade; }

  platform::Handle<platform::Group> group;
  std::unique_ptr<class_box> back;
  std::unique_ptr<class_box> iconBox;
  std::unique_ptr<pixel_font_box::TextBox> nameText;
  std::unique_ptr<pixel_font_box::TextBox> dmgText;
  std::unique_ptr<pixel_font_box::TextBox> enText;
  platform::Rect* touchArea = nullptr;  // the handle's, when it has one
  double realX = 0;                     // the row's corner on the screen
  double realY = 0;
  std::shared_ptr<attack_detail> attackDetail;

 private:
  attack_box(AttackBoxOptions options, AttackBoxList& list, ::scrollView& scroll)
      : AttackBoxOptions(std::move(options)), list(list), scroll(&scroll) {}
  void build(platform::Group& parent);
  void makeNumbers(const Json& attack);
  void makeHandle();
  std::unique_ptr<pixel_font_box::TextBox> number(const std::string& value, double iconRight, double centreY);
  void openPreview();
  void updateRealPosition();
  void placeIn(int slot);
  double slotTop(int slot) const;
  bool handle(const platform::TouchEvent& event);
  void startDrag(const platform::TouchEvent& event);
  void follow(const platform::TouchEvent& event);
  void reorder(double fingerY);
  void drop(platform::TouchId touch);
  void commit(int from, int to);

  AttackBoxList& list;
  platform::Handle<::scrollView> scroll;
  platform::Group* listGroup = nullptr;
  platform::Point grabOffset{};
  int dragStart = 0;
};
