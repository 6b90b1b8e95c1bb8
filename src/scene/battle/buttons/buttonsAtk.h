#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string_view>

#include "module/pixelFont/text_box.h"
#include "platform/display.h"
#include "platform/handle.h"
#include "platform/json.h"
#include "scene/battle/buttons/button_press.h"

struct DuelView;

// One of the four attack buttons: the attack in its slot of the own active
// evo with its icon, name, damage preview, energy cost and hoard count. A
// tap sends the attack when the evo has the energy; otherwise the button
// queues it, shows how far the energy has come, and fires it by itself once
// a later check finds enough.

struct ButtonsAtkOptions {
  int id = 0;  // attack slot 1 to 4
  std::function<void(int slot)> onEnded{};
  double xPosition = 0;
  double yPosition = 0;
  double width = 76;
  double height = 25;
  double anchorX = 0.5;
  double anchorY = 0.5;
  double alpha = 0;
  const char* touchSound = "tap";
  // The duel the button reads; it outlives the button.
  const DuelView* duelView = nullptr;
};

class buttonsAtk : public ButtonsAtkOptions {
 public:
  static std::unique_ptr<buttonsAtk> create(ButtonsAtkOptions options, platform::Group* parent);
  // The latest button of each slot.
  static const std::map<int, buttonsAtk*>& buttonReferenceList();
  ~buttonsAtk();
  buttonsAtk(const buttonsAtk&) = delete;
  buttonsAtk& operator=(const buttonsAtk&) = delete;

  // "in" reloads the slot from the active evo and takes commands; "outHalf"
  // and anything else lock it at opacity 0.5 or 0.
  void fade(std::string_view mode);
  // The cost now; fires the queued attack once the energy covers it.
  void enCheck();
  void dmgCheck();
  void hoardCheck();
  // Lets go of the queued attack.
  void clearQueue();
  void setPosition(double x, double y, std::optional<double> anchorX = {},
                   std::optional<double> anchorY = {});
  void changeButtonState(std::string_view state);  // "big" or "small"
  void remove();

  platform::Handle<platform::Group> group;
  bool locked = true;
  bool attackSet = false;
  std::optional<double> currentEnCost;
  double currentAtkDmg = 0;
  double toShowDmg = 0;

  platform::Handle<platform::Rect> filler;
  platform::Handle<platform::Image> selector;
  platform::Handle<platform::Image> icon;
  platform::Handle<platform::Image> frontBlend;
  platform::Handle<platform::Image> dmgIcon;
  platform::Handle<platform::Image> enIcon;
  platform::Handle<platform::Image> hoardIcon;
  std::unique_ptr<pixel_font_box::TextBox> nameText;
  std::unique_ptr<pixel_font_box::TextBox> dmgText;
  std::unique_ptr<pixel_font_box::TextBox> enText;
  std::unique_ptr<pixel_font_box::TextBox> hoardText;

 private:
  explicit buttonsAtk(ButtonsAtkOptions options) : ButtonsAtkOptions(std::move(options)) {}
  void build(platform::Group* parent);
  void makeValues(platform::Group& own);
  // The own active evo, the attack id in this slot and its catalog entry.
  const Json* ownEvo() const;
  std::optional<long long> attackId() const;
  const Json* attack() const;
  void loadSlot();
  void showValues(bool shown);
  void replaceIcon(const std::string& path);
  bool touch(const platform::TouchEvent& event);
  void tap();
  // Takes the queue; the other three give theirs up.
  void takeQueue(double enLeft);
  void setText(pixel_font_box::TextBox* box, const std::string& text);

  button_press::Press press;
  bool fired = false;  // the last energy check fired the queued attack
};
