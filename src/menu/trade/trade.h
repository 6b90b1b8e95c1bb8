#pragma once
// The trade screen: both offers side by side over the dimmed world, opened
// by the server's startTrade. It fetches the party, the inventory and the
// trade locks one after the other, then builds the panels and follows the
// server's offers and READY pushes; the slot menus open the pickers and views
// that fill and show the slots. Both READY lead to the final confirmation,
// the exchange and "Transaction completed"; the two players chat meanwhile.
// Closing gives the avatar and the HUD back.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "data/screens.h"
#include "menu/trade/trade_offers.h"
#include "menu/trade/trade_panel.h"
#include "module/gui/class_button.h"
#include "module/gui/class_touch_blocker.h"
#include "module/net/socket_manager.h"
#include "module/net/trade_chat.h"
#include "platform/display.h"
#include "platform/handle.h"
#include "platform/json.h"
#include "platform/listeners.h"
#include "platform/timer.h"

class inventory;
class buyItemMenu;
class evo_detail;
class numPad;
class textboxClass;
class trade_final_popup;
class trade_done_popup;
namespace wardrobe {
class customization;
}

struct TradeOptions {
  Json tradeData = Json::array();  // the two offers, in no fixed order
  double width = 196;
  double height = 94;
  double xPosition = 0;
  double yPosition = 0;
  std::string titleFont = "font_5normal";
};

class trade final : public Menu,
                    public TradeChat,
                    public TradeOptions,
                    public std::enable_shared_from_this<trade> {
 public:
  // How long the opening fetches may take before the screen gives the trade up.
  static constexpr double loadingWaitMs = 15000;
  enum class State { loading, editing, closed };
  enum class MenuKind { standard, viewOrRemove, view };

  // Opens the screen at once (Loading); the fetches build it later.
  static std::shared_ptr<trade> create(TradeOptions options, platform::Group* parent = nullptr);
  // Fills the pushes' trade slot.
  static void install();
  ~trade() override;
  trade(const trade&) = delete;
  trade& operator=(const trade&) = delete;

  // Closes the screen and everything it opened, once.
  void remove() override;
  // Takes one offer or the pair into `tradeData` and redraws it; READY cleared on both sides.
  void refreshData(const Json& offers);
  // The slot menu of that kind on slot 1 to 8 of a side.
  void addItemOverlay(int slot, MenuKind kind, trade_offers::Side side);
  // The slot menu of both panels goes (their backdrops stay).
  void removeOverlay();
  void setPosition(double x, double y, double anchorX = 0, double anchorY = 0);
  // The quit button: stopTrade, then remove.
  void quit();
  // The chat keyboard of the trade; its line goes to the left bubble and out as "uChat".
  void callChatKeyboard();
  // A line in the "left" or "right" bubble, replacing the one shown there.
  void callChatBubble(std::string_view side, const std::string& text) override;
  platform::Sprite* typingSpriteRight() override { return partnerTyping.get(); }
  // The final confirmation for the pair the server sent, in place of the panels.
  void showFinalPopup(const Json& pair);
  // Takes the confirmation down and gives the panels their pieces back; the panels stay hidden.
  void closeFinalPopup();
  // The progress popup, or with `done` "Transaction completed".
  void showOnDonePopup(bool done = false);

  State state() const { return current; }
  bool isOpen() const { return current != State::closed; }
  // Shown, and no pad or view in front of it: the screen takes keys.
  bool onTop() const;
  trade_panel* panel(trade_offers::Side side) const {
    return parts[side == trade_offers::Side::own ? 0 : 1].get();
  }

  Json untradeableData = Json::object();
  std::array<std::unique_ptr<trade_panel>, 2> parts;  // the own offer, the partner's
  std::weak_ptr<inventory> inventoryObject;
  bool monDetail = false;  // the party screen is open for an evo slot
  std::weak_ptr<wardrobe::customization> customizationObject;
  std::weak_ptr<::buyItemMenu> buyItemMenu;
  std::weak_ptr<::evo_detail> evoDetail;
  std::weak_ptr<::numPad> numPad;
  std::unique_ptr<class_touch_blocker> blocker;
  platform::Handle<platform::Group> group;    // full screen, scaled
  platform::Handle<platform::Group> content;  // the 196 x 94 box of the panels
  std::unique_ptr<class_button> quitButton;
  std::unique_ptr<trade_final_popup> showFinalPopupGroup;  // while the confirmation is up
  bool doNotTradeSent = false;                             // a refusal waits for its answer
  std::unique_ptr<trade_done_popup> donePopup;
  // ---- the chat (trade_chat.cpp) ----
  platform::Handle<platform::Group> chatGroup;  // above the panels and the confirmation
  std::unique_ptr<class_button> chatButton;
  std::unique_ptr<textboxClass> chatBubbleLeft;
  std::unique_ptr<textboxClass> chatBubbleRight;
  platform::Handle<platform::Sprite> typingSpriteLeft;
  platform::Handle<platform::Sprite> partnerTyping;

 private:
  explicit trade(TradeOptions options);
  void open(platform::Group* parent);
  void freezePlayer();
  void releasePlayer();
  void fetchParty();
  void fetchInventory();
  void fetchUntradeable();
  void giveUpLoading();
  void build();
  void bindTradeHandlers();
  bool key(const platform::KeyEvent& event);
  void listen();
  // The panels and the quit button, without the blocker.
  void showPanels(bool shown);
  void closeChildren();
  void send(Json message) const;

  // ---- the slot menu and what it opens (trade_slot_menu.cpp) ----
  void slotTouched(trade_offers::Side side, int slot);
  void makeOverlayButton(trade_panel& target, int index, const std::string& label,
                         std::function<void()> press);
  void closeOverlay(trade_panel& target);
  // The screen hidden behind a picker, and shown again when it closes.
  void hideForPicker();
  void showScreen(bool shown);
  std::function<void()> backFromPicker();
  std::function<void()> backFromView(trade_offers::Side side);
  std::function<void(Json fields)> insertInto(int slot);
  Json ownOffer() const;
  void pickItem(int slot);
  void pickEvo(int slot);
  void pickStyle(int slot);
  void viewSlot(trade_offers::Side side, int slot, bool withBoxNum);
  void removeSlot(int slot);
  void openPad(const std::string& currency);
  void closeViewsOfEmptied(const Json& partnerOffer);
  platform::Point slotOnScreen(const trade_panel& target, int slot) const;

  // ---- the confirmation and the exchange (trade_confirmation.cpp) ----
  void bindFinalHandlers();
  void refuse();
  void backToEditing(const Json& pair);
  void tradeDone(const Json& message);
  void releaseFinalHandlers();

  // ---- the chat (trade_chat.cpp) ----
  void buildChat();
  // The typing indicators over the panels, or beside the names while the confirmation is up.
  void placeTyping();
  void removeChat();

  State current = State::loading;
  bool built = false;
  bool hidden = false;  // behind a picker
  HandlerToken inventoryReply;
  HandlerToken untradeableReply;
  HandlerToken insertReply;
  HandlerToken buttonReply;
  HandlerToken readyReply;
  HandlerToken finalCheckReply;
  HandlerToken doNotTradeReply;
  HandlerToken doNotTradeFailReply;
  HandlerToken inTransactionReply;
  HandlerToken doneReply;
  platform::ScopedTimer loadingTimer;
  platform::Subscription onKeyEvent;
  platform::Image* arrows = nullptr;
};
