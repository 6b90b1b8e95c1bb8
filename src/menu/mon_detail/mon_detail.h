#pragma once
// The EVO screen: the party as a column of rows on the left and the detail
// panel of the selected evo on the right. One screen for the whole run; an
// opener sets its caller fields, then calls init.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/screens.h"
#include "menu/mon_detail/mon_box/mon_box.h"
#include "menu/mon_detail/panel_right.h"
#include "module/gui/class_box.h"
#include "module/gui/class_button.h"
#include "module/gui/class_popup.h"
#include "module/gui/class_touch_blocker.h"
#include "platform/display.h"
#include "platform/handle.h"
#include "platform/listeners.h"

// The empty party's popup texts in that language.
struct NoEvoTexts {
  std::string_view language, title, message, button;
};
const NoEvoTexts& noEvoTexts(std::string_view language);
// The popup a screen shows instead when the party is empty, in the
// player's language; its button and a cancel both call `close`.
std::shared_ptr<class_popup> showNoEvoPopup(const std::function<void()>& close);

// Where the screen's parts stand, in virtual pixels, for a display size.
struct MonDetailLayout {
  double width = 0;      // W: of the column and of the panel
  double height = 0;     // H
  double boxHeight = 0;  // of a row
  double columnRight = 0;
  double panelLeft = 0;
  double centreY = 0;
  static MonDetailLayout of(double displayWidth, double displayHeight);
  // Trade and breed mode: the panel leaves room under it for the bottom button.
  static constexpr double bottomRoom = 24;
  double modePanelHeight() const { return height - bottomRoom; }
  double modePanelCentreY() const { return centreY - bottomRoom / 2; }
  double bottomButtonTop() const { return modePanelCentreY() + modePanelHeight() / 2 + 3; }
};

// What the trade screen hands the EVO screen when the player fills an evo slot.
struct TradeSelection {
  Json untradeableData = Json::object();
  Json ownOffer = Json::object();  // the offer whose opponentId is not the player's
  std::function<void(const Json& uniqueId)> onSelect{};
  std::function<void()> onRemoveCallback{};  // shows the trade screen again
};

class mon_detail final : public Menu, public std::enable_shared_from_this<mon_detail> {
 public:
  // The screen of the run.
  static mon_detail& module();

  // ---- caller fields ----
  bool trade = false;
  bool breed = false;
  std::function<void()> onRemoveCallback{};
  // ---- trade and breed mode: caller fields and result ----
  Json untradeableData = Json::object();
  Json tradeData = Json::object();  // the player's own offer
  std::function<void(const Json& uniqueId)> onSelect{};
  Json toBreedId;  // the egg item of the last breed request, until its reader clears it

  // Opens the screen in trade mode for the trade screen's evo slot.
  void openForTrade(TradeSelection selection);
  // Opens the screen with the row at that party position selected (none: 1).
  void init(std::optional<int> selectedIndex = std::nullopt);
  // Rebuilds the rows from the party, selects the row at selectedBoxIndex and
  // withdraws the readiness notifications of evos not in the party.
  void recallMonBoxes();
  // Shows the view in the panel, for the record at that position when one is given.
  void changeView(const std::string& view, const Json* record = nullptr, std::optional<int> position = {});
  // Closes the screen; nothing on a closed one.
  void remove() override;
  void setHidden(bool hidden) override;
  bool isOpen() const { return open; }

  std::unique_ptr<panel_right> panelRight;
  std::vector<std::unique_ptr<mon_box>> monBox;
  MonBoxColumn column;
  bool blockEscape = false;
  MonDetailLayout layout;
  platform::Handle<platform::Group> group;
  std::unique_ptr<class_touch_blocker> backdrop;
  std::unique_ptr<class_box> leftPanel;
  std::shared_ptr<class_popup> noEvoPopup;
  // ---- trade and breed mode ----
  std::unique_ptr<class_button> tradeButton;
  std::unique_ptr<class_button> tradeInfoButton;
  std::unique_ptr<class_button> breedButton;
  bool bottomGrey = false;  // a greyed button still sees taps; this says it ignores them
  std::optional<int> breedSelection1;
  std::optional<int> breedSelection2;
  Json selectedPublicId1;

 private:
  mon_detail() = default;
  void showNoEvo();
  void makePanel();
  void rowSelected(int position);
  void withdrawStaleNotifications();
  bool key(const platform::KeyEvent& event);
  // ---- trade and breed mode (mon_detail_bottom.cpp) ----
  void makeBottomButton();
  void updateTradeButton();
  void updateBreedButton(int position);
  void tradeTapped();
  void breedTapped();
  void confirmBreed(int position);
  void onBreed(int position);

  bool open = false;
  platform::Subscription onKeyEvent;
};
