#pragma once
// The party item popup: one card per party evo over a dark backdrop; a tap
// on a card uses one unit of a health item, a reviver or an XP boost from
// the bag on that evo. A tap on the backdrop or Escape closes it; so does
// using up the item. Listed on the open menus while open.
#include <memory>
#include <string>
#include <vector>

#include "data/screens.h"
#include "module/gui/class_touch_blocker.h"
#include "module/party_popup/party_popup_box.h"
#include "platform/listeners.h"

struct PartyPopupOptions {
  Json itemId{};
  std::string mode{};  // the item's custom_data.type
  platform::Handle<CheckoutBag> inventoryRef{};
  SetCommanderView setCommanderView{};
  SetInventoryView setInventoryView{};
};

class party_popup final : public Menu,
                          public PartyPopupOptions,
                          public std::enable_shared_from_this<party_popup> {
 public:
  static constexpr double cardWidth = 45;
  static constexpr double cardHeight = 56;
  static constexpr double cardStep = 50;

  // Opens over everything with a card per entry of the party.
  static std::shared_ptr<party_popup> create(PartyPopupOptions options, platform::Group* parent = nullptr);
  ~party_popup() override;
  party_popup(const party_popup&) = delete;
  party_popup& operator=(const party_popup&) = delete;

  void setPosition(double x, double y);
  void setVisibility(double alpha, bool hitTestable = false);
  // Closes once; replies still pending change the records, not the popup.
  void remove() override;
  bool isOpen() const { return open; }
  void highlightNone();

  // The left edge of the first of n cards on a display that wide.
  static double firstLeft(int cards, double displayWidth);

  bool isEmpty = false;  // the last unit went; the popup waits for the count-up
  std::vector<std::unique_ptr<party_popup_box>> monBox;
  std::unique_ptr<class_touch_blocker> backdrop;
  platform::Handle<platform::Group> group;

 private:
  explicit party_popup(PartyPopupOptions options) : PartyPopupOptions(std::move(options)) {}
  void build(platform::Group* parent);

  bool open = false;
  platform::Subscription onKeyEvent;
};
