#pragma once
// The ID card: one player's public profile with the avatar and favourite
// evo, name, title, prestige, server, language, last sighting, evos caught,
// duels won and the badge; from it the viewer invites the player, reports
// the player, opens the map at the player's last position and, on the own
// card, changes the own title.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "data/screens.h"
#include "menu/id/id_parts.h"
#include "module/gui/class_box.h"
#include "module/gui/class_button.h"
#include "module/gui/class_popup.h"
#include "module/gui/class_touch_blocker.h"
#include "module/pixelFont/text_box.h"
#include "platform/display.h"
#include "platform/handle.h"
#include "platform/json.h"
#include "platform/listeners.h"
#include "scene/world/actor/avatar.h"

class id;

// The card's texts of the report confirmation, in that language.
struct IdTexts {
  std::string_view language, reportTitle, reportMessage, reportButton;
};
const IdTexts& idTexts(std::string_view language);

// What the card hands the world map screen, which shows another player's last position.
struct IdMapOptions {
  bool blockRescueButton = true;
  Json userId{};
  Json lastOutsideMap{};
  Json lastOutsideTransition{};
  Json userX{};
  Json userY{};
  Json userMapId{};
  Json userCustomization{};
  std::function<void()> onRemoveCallback{};
};

// What the card hands the report popup.
struct IdReportOptions {
  Json customizationData{};
  std::string userName{};
  Json reportInfo{};  // set: the popup shows the pending report at once
  std::weak_ptr<id> idRef{};
  std::function<void()> changeReportButtonIcon{};
  std::function<void()> onRemoveCallback{};
};

// The screens of other subsystems the card opens. Until a screen fills its
// slot, a call says so on the console and the card shows again at once.
struct IdSlots {
  std::function<void(IdMapOptions)> map;
  std::function<void(IdReportOptions)> reportPopup;
  std::function<void(long long itemId)> itemInfoPopup;
};
IdSlots& idSlots();

struct IdOptions {
  Json contactData = Json::object();    // the "getIdData" reply's result
  std::optional<Json> customization{};  // the avatar to draw; else contactData's own fields
  bool preventFriendButton = false;     // no ADD FRIEND and no report button
  bool openedFromVezuzera = false;      // the own card from the tablet: the title can be edited
  std::function<void()> onRemoveCallback{};
};

class id final : public Menu, public IdOptions, public std::enable_shared_from_this<id> {
 public:
  static std::shared_ptr<id> init(IdOptions options);
  // The tablet's ID app: the own card data asked for, then the card opened
  // with the client's server, the own avatar and the title editable.
  static void openOwnCard(std::function<void()> onRemoveCallback);
  // Fills the world's head-button slot with the card.
  static void install();

  // Draws the title line again (the edit icon right after it on the own card).
  void callUserTitle();
  void setPosition(double x, double y);
  void remove() override;
  bool isOpen() const { return open; }

  // The shown player: the drawn record's user id, else the card record's.
  Json shownUserId() const;
  // The card of the viewer: opened from the tablet, or the shown player is the viewer.
  bool ownCard() const;
  const std::string& shownName() const { return name; }

  class Figure final : public avatar::AvatarLayers {};

  platform::Handle<platform::Group> group;
  platform::Group* card = nullptr;  // the card's parts, origin at its top-left corner
  std::unique_ptr<class_touch_blocker> backdrop;
  std::unique_ptr<class_box> back;
  std::unique_ptr<class_button> addFriendButton;
  std::unique_ptr<class_button> reportButton;
  Figure figure;
  platform::Group* figureGroup = nullptr;
  platform::SheetFrame* favoriteEvo = nullptr;
  std::unique_ptr<pixel_font_box::TextBox> prestigeText;
  std::unique_ptr<pixel_font_box::TextBox> serverText;
  std::unique_ptr<pixel_font_box::TextBox> nameText;
  std::unique_ptr<pixel_font_box::TextBox> titleText;
  platform::Image* editIcon = nullptr;
  platform::Rect* editArea = nullptr;
  platform::Image* flag = nullptr;
  id_parts::Stats stats;
  std::shared_ptr<class_popup> reportConfirm;

 private:
  explicit id(IdOptions options) : IdOptions(std::move(options)) {}
  void build();
  const Json& drawnRecord() const;
  void makeAddFriend();
  void makeReportButton();
  void makeAvatar();
  void makeFavoriteEvo();
  void makeCorner();
  void makeNameAndFlag();
  void makeLowerBox();
  std::unique_ptr<pixel_font_box::TextBox> text(const char* font, const std::string& shown, double x,
                                                double y, double anchorX = 0,
                                                pixel_font_box::TextBoxOptions options = {});
  void sendInvitation();
  void report();
  void openReportPopup(bool withPending);
  void openMap();
  void openTitleList();
  void hide(bool hidden);
  bool key(const platform::KeyEvent& event);

  bool open = false;
  std::string name;
  platform::Subscription onKeyEvent;
};
