#pragma once
// One party evo's card in the party item popup: portrait, level, name, HP
// with its bar and the XP boost badge. A tap uses one unit of the item on
// the evo through the server and keeps the bag's count in step.
#include <functional>
#include <memory>
#include <string>

#include "menu/inventory/panel_commander/class_checkout.h"
#include "module/gui/class_box.h"
#include "module/pixelFont/text_box.h"
#include "platform/display.h"
#include "platform/handle.h"
#include "platform/json.h"
#include "platform/timer.h"

class party_popup;

struct PartyPopupBoxOptions {
  Json itemId{};
  int monIndex = 1;    // the party position, 1-based
  Json monData{};      // a copy; replies change the record in the party by unique_id
  std::string mode{};  // "hp", "reviver" or "xp"
  double xPosition = 0;
  double yPosition = 0;
  double width = 45;
  double height = 56;
  SetCommanderView setCommanderView{};
  SetInventoryView setInventoryView{};
  party_popup* popupRef = nullptr;
  platform::Handle<CheckoutBag> inventoryRef{};
};

class party_popup_box : public PartyPopupBoxOptions {
 public:
  static constexpr double barLength = 37;
  static constexpr double countUpMs = 500;
  static constexpr int countUpSteps = 5;
  static constexpr double replyWaitMs = 10000;  // a request without a reply frees the item again

  static std::unique_ptr<party_popup_box> create(PartyPopupBoxOptions options, platform::Group& parent);
  ~party_popup_box();
  party_popup_box(const party_popup_box&) = delete;
  party_popup_box& operator=(const party_popup_box&) = delete;

  // Uses one unit of the item on the card's evo when the item fits it.
  void useItem();
  // Whether the item may be used on the evo now (in the order the checks run).
  bool canUse() const;
  // The HP shown while the bar counts up, and its bar.
  void showHealth(double hpLeft);
  void showBoost(bool on);
  void highlight(bool on);
  // The card's part of a reply: the count-up to the new HP, or the boost badge.
  void afterHealth(double oldHp, double newHp);
  void afterBoost(const Json& time);
  void remove();

  // A health request waits for its reply: no second one goes out meanwhile.
  static bool healthPending();

  double shownHp = 0;
  platform::Handle<platform::Group> group;
  std::unique_ptr<class_box> box;
  std::unique_ptr<class_box> selector;
  std::unique_ptr<pixel_font_box::TextBox> level;
  std::unique_ptr<pixel_font_box::TextBox> name;
  std::unique_ptr<pixel_font_box::TextBox> hpText;
  platform::Handle<platform::Image> hpFill;
  platform::Handle<platform::Image> boostBadge;

  const platform::Lifetime& lifetime() const { return life; }

 private:
  explicit party_popup_box(PartyPopupBoxOptions options) : PartyPopupBoxOptions(std::move(options)) {}
  void build(platform::Group& parent);
  void makePortrait();
  void makeTexts();
  void makeBar();
  bool touch(const platform::TouchEvent& event);
  void sendHealth();
  void sendBoost();

  platform::ScopedTimer countUp;
  platform::Lifetime life;
};
