#include "menu/id/id.h"

#include <array>
#include <utility>

#include "data/data.h"
#include "menu/id/id_parts.h"
#include "menu/mon_detail/mon_detail_text.h"
#include "menu/user_title_select/user_title_select.h"
#include "module/gui/widget.h"
#include "module/language_table.h"
#include "module/net/client.h"
#include "module/net/socket_manager.h"
#include "module/pixelFont/pixel_font_box.h"
#include "module/text_color.h"
#include "platform/console.h"
#include "platform/runtime.h"
#include "scene/world/actor/actor.h"
#include "scene/world/actor/actor_id_menu.h"
#include "scene/world/actor/actor_registry.h"

namespace {

using pixel_font_box::Align;

constexpr double cardWidth = 140;
constexpr double cardHeight = 120;
constexpr double lowerTop = cardHeight - 4 - 40;
constexpr std::string_view pendingIcon = "assets/images/button/icons/help_s";
constexpr long long badgeItem = 363;

constexpr std::array<IdTexts, 12> texts{{
    {"EN-US", "Report Player", "Do you really want to report <otherUsername>?", "Report Now"},
    {"DE", "Spieler melden", "Willst du <otherUsername> wirklich melden?", "Jetzt melden"},
    {"ES", "Denunciar jugador", "¿De verdad quieres denunciar a <otherUsername>?", "Denunciar"},
    {"FR", "Signaler le joueur", "Veux-tu vraiment signaler <otherUsername> ?", "Signaler"},
    {"IT", "Segnala giocatore", "Vuoi davvero segnalare <otherUsername>?", "Segnala ora"},
    {"NL", "Speler melden", "Wil je <otherUsername> echt melden?", "Nu melden"},
    {"PT-PT", "Denunciar jogador", "Queres mesmo denunciar <otherUsername>?", "Denunciar"},
    {"PT-BR", "Denunciar jogador", "Quer mesmo denunciar <otherUsername>?", "Denunciar"},
    {"RU", "Пожаловаться", "Вы действительно хотите пожаловаться на <otherUsername>?", "Пожаловаться"},
    {"SV", "Anmäl spelare", "Vill du verkligen anmäla <otherUsername>?", "Anmäl nu"},
    {"PL", "Zgłoś gracza", "Czy na pewno chcesz zgłosić <otherUsername>?", "Zgłoś teraz"},
    {"TR", "Oyuncuyu bildir", "<otherUsername> adlı oyuncuyu gerçekten bildirmek istiyor musun?",
     "Şimdi bildir"},
}};

HandlerToken& ownCardReply() {
  static HandlerToken token;
  return token;
}

Json ownUserId() {
  if (const actor* player = actor_registry::player()) return player->userId;
  const Json* misc = json::find(data().playerData, "misc");
  const Json* own = misc ? json::find(*misc, "user_id") : nullptr;
  return own ? *own : Json();
}

bool sameId(const Json& a, const Json& b) {
  const auto left = json::asString(a);
  return left && !left->empty() && left == json::asString(b);
}

const Json& ownAvatar() {
  static const Json none = Json::object();
  const Json* own = json::find(data().playerData, "customization");
  return own != nullptr && own->is_object() ? *own : none;
}

std::string replaced(std::string text, std::string_view marker, const std::string& with) {
  const size_t at = text.find(marker);
  if (at != std::string::npos) text.replace(at, marker.size(), with);
  return text;
}

}  // namespace

const IdTexts& idTexts(std::string_view language) {
  return language_table::pick(texts, language);
}

IdSlots& idSlots() {
  static IdSlots slots;
  return slots;
}

std::shared_ptr<id> id::init(IdOptions options) {
  std::shared_ptr<id> card(new id(std::move(options)));
  card->build();
  return card;
}

void id::install() {
  actor_id_menu::idCardSlots().init = [](actor_id_menu::IdCardOptions options) {
    init({.contactData = std::move(options.contactData),
          .customization = std::move(options.customization),
          .onRemoveCallback = std::move(options.onClose)});
  };
}

void id::openOwnCard(std::function<void()> onRemoveCallback) {
  const auto& link = client::socket();
  if (!link) {
    platform::console::print("getIdData: no game link");
    return widget::invoke(onRemoveCallback);
  }
  ownCardReply() = link->functionList().bind("getIdData", [onRemoveCallback](Json& reply) {
    Json result = json::getObject(reply, "result");
    result["server_id"] = data().lastServerId;
    const HandlerToken done = std::move(ownCardReply());
    init({.contactData = std::move(result),
          .customization = ownAvatar(),
          .openedFromVezuzera = true,
          .onRemoveCallback = onRemoveCallback});
  });
  link->send({{"action", "getIdData"}, {"space", "user"}, {"userId", ownUserId()}});
}

const Json& id::drawnRecord() const {
  return customization && customization->is_object() ? *customization : contactData;
}

Json id::shownUserId() const {
  for (const Json* record : {&drawnRecord(), &contactData})
    if (const Json* userId = json::find(*record, "user_id")) return *userId;
  return Json();
}

bool id::ownCard() const {
  return openedFromVezuzera || sameId(shownUserId(), ownUserId());
}

void id::build() {
  Data& d = data();
  open = true;
  if (!contactData.is_object()) contactData = Json::object();
  d.menus.push_back(shared_from_this());
  backdrop = class_touch_blocker::create({.background = "black", .touchCallback = [this] { remove(); }});
  platform::Group* own = platform::newGroup(nullptr);
  group = own;
  own->xScale = own->yScale = d.scaleN;
  card = platform::newGroup(own);
  setPosition(d.displayCenterX, d.displayCenterY);
  back = class_box::create(
      {.width = cardWidth, .height = cardHeight, .sheetImageName = "blueBoxSheet", .touchBlocker = true},
      card);
  // Only the own card may fall back on the viewer's own name.
  const std::string given =
      json::getString(contactData, "onlineName", json::getString(contactData, "user_name"));
  const std::string viewer = json::getString(json::getObject(d.playerData, "misc"), "user_name");
  name = !given.empty() ? given : ownCard() ? viewer : "?";
  if (json::getBool(contactData, "showAddFriendButton") && !preventFriendButton) makeAddFriend();
  makeFavoriteEvo();
  makeAvatar();
  if (!preventFriendButton && !ownCard()) makeReportButton();
  makeCorner();
  makeNameAndFlag();
  callUserTitle();
  makeLowerBox();
  onKeyEvent =
      platform::runtime().addKeyListener([this](const platform::KeyEvent& event) { return key(event); });
}

void id::setPosition(double x, double y) {
  if (card == nullptr) return;
  card->x = x - cardWidth / 2;
  card->y = y - cardHeight / 2;
}

std::unique_ptr<pixel_font_box::TextBox> id::text(const char* font, const std::string& shown, double x,
                                                  double y, double anchorX,
                                                  pixel_font_box::TextBoxOptions options) {
  options.layer = card;
  if (!options.width) options.textAlign = anchorX == 1 ? Align::Right : Align::Left;
  auto box = pixel_font_box::newTextBox(font, shown, std::move(options));
  box->setPosition(x, y, anchorX, 0);
  box->drawText();
  return box;
}

void id::makeAddFriend() {
  addFriendButton =
      class_button::create({.width = 58,
                            .height = 22,
                            .xPosition = -58,
                            .imageBackPath = "assets/images/gui/button/green_58x22",
                            .pushable = true,
                            .imageIconPath = "assets/images/gui/icon/button/add_friend",
                            .iconWidth = 14,
                            .iconHeight = 14,
                            .titleText = "ADD FRIEND",
                            .titleFont = "font_4normal",
                            .touchSound = "tap3",
                            .onTouch = [this](const platform::TouchEvent&) { sendInvitation(); }},
                           card);
}

// The button goes at the tap, whatever the server does with the invitation.
void id::sendInvitation() {
  client::send({{"action", "sendContactInvitation"},
                {"space", "user"},
                {"friend_id", json::asString(shownUserId()).value_or("")}});
  addFriendButton.reset();
}

void id::makeReportButton() {
  const bool pending = json::has(json::getObject(contactData, "reportInfo"), "get_unsolved_report_reason");
  reportButton = class_button::create(
      {.width = 22,
       .height = 22,
       .xPosition = cardWidth,
       .imageBackPath = "assets/images/gui/button/red_22x22",
       .pushable = true,
       .imageIconPath = pending ? std::string(pendingIcon) : "assets/images/gui/icon/button/report",
       .iconWidth = 14,
       .iconHeight = 14,
       .onTouch = [this](const platform::TouchEvent&) { report(); }},
      card);
}

void id::makeAvatar() {
  figureGroup = platform::newGroup(card);
  figureGroup->x = cardWidth / 2;
  figureGroup->y = 52;
  avatar::createSpriteLayers(figure, drawnRecord(), *figureGroup);
}

void id::makeFavoriteEvo() {
  favoriteEvo = id_parts::favoriteEvo(card, contactData, "ID card");
  if (favoriteEvo == nullptr) return;
  favoriteEvo->x = cardWidth / 2 + 20;
  favoriteEvo->y = 44;
}

void id::makeCorner() {
  platform::Image* prestige = platform::newImage(card, "assets/images/other/p.png", cardWidth - 5, 8);
  prestige->anchorX = 1;
  prestigeText = text("font_5normal_outlined", id_parts::wholeText(contactData, "prestige"),
                      cardWidth - 5 - prestige->width - 2, 5, 1);
  platform::Image* server =
      platform::newImage(card, "assets/images/button/icons/world.png", cardWidth - 5, 18);
  server->anchorX = 1;
  const std::string serverId = json::getString(contactData, "server_id");
  serverText = text("font_4normal", inBlack(serverId.empty() ? "?" : serverId),
                    cardWidth - 5 - server->width - 2, 15, 1);
}

void id::makeNameAndFlag() {
  nameText = text("font_7normal_outlined", name, 5, 3, 0,
                  {.width = 100, .textAlign = Align::Left, .displayedLinesNum = 1, .literal = true});
  std::string language = json::getString(contactData, "language");
  if (language.empty() && ownCard()) language = data().playerLanguage();
  if (const auto image = id_parts::miniFlag(language))
    flag = widget::atTopLeft(platform::newImage(card, *image), 5, 26);
}

void id::callUserTitle() {
  titleText.reset();
  for (platform::DisplayObject* drawn :
       {static_cast<platform::DisplayObject*>(editIcon), static_cast<platform::DisplayObject*>(editArea)})
    if (drawn != nullptr) drawn->removeSelf();
  editIcon = nullptr;
  editArea = nullptr;
  Json titleId = json::find(contactData, "user_title_id") ? contactData["user_title_id"] : Json();
  if (titleId.is_null() && ownCard())
    titleId = json::find(ownAvatar(), "user_title_id") ? ownAvatar()["user_title_id"] : Json();
  if (titleId.is_null()) return;
  const Json* entry = json::find(data().catalogUserTitle, json::asString(titleId).value_or(""));
  if (entry == nullptr) {
    platform::console::print("ID card: user title not in the catalog: " + json::dump(titleId));
  } else {
    titleText = text("font_5normal_box", inBlack(json::getString(*entry, "title_text")), 5, 17, 0,
                     {.textAlign = Align::Left, .displayedLinesNum = 1});
  }
  if (!openedFromVezuzera) return;
  const double iconLeft = 5 + (titleText ? titleText->getWidth() + 2 : 0);
  editIcon = platform::newImage(card, "assets/images/gui/icon/button/customization_s.png");
  widget::atTopLeft(editIcon, iconLeft, 17);
  editArea = id_parts::tapArea(card, iconLeft - 5, 12, editIcon->width + 10, editIcon->height + 10,
                               [this] { openTitleList(); });
}

void id::makeLowerBox() {
  stats.make(
      card, {.left = 4, .top = lowerTop, .width = 132}, contactData, [this] { openMap(); },
      [] {
        if (const auto& popup = idSlots().itemInfoPopup)
          popup(badgeItem);
        else
          platform::console::print("ID card: the item information popup is not available");
      });
}

void id::hide(bool hidden) {
  if (platform::Group* own = group.get()) own->isVisible = !hidden;
}

void id::openMap() {
  hide(true);
  const std::weak_ptr<id> self = weak_from_this();
  const auto showAgain = [self] {
    if (const std::shared_ptr<id> shown = self.lock(); shown && shown->open) shown->hide(false);
  };
  const auto field = [this](std::string_view key) {
    const Json* value = json::find(contactData, key);
    return value ? *value : Json();
  };
  IdMapOptions options{.userId = field("user_id"),
                       .lastOutsideMap = field("last_outside_map"),
                       .lastOutsideTransition = field("last_outside_transition"),
                       .userX = field("user_x"),
                       .userY = field("user_y"),
                       .userMapId = field("map_id"),
                       .userCustomization = contactData,
                       .onRemoveCallback = showAgain};
  if (const auto& map = idSlots().map) return map(std::move(options));
  platform::console::print("ID card: the world map screen is not available");
  showAgain();
}

void id::report() {
  const Json info = json::getObject(contactData, "reportInfo");
  if (json::has(info, "get_unsolved_report_reason")) return openReportPopup(true);
  const IdTexts& words = idTexts(data().playerLanguage());
  reportConfirm =
      class_popup::create({.title = std::string(words.reportTitle),
                           .message = replaced(std::string(words.reportMessage), "<otherUsername>", name),
                           .centerButtonText = std::string(words.reportButton),
                           .centerButtonFunction = [this] { openReportPopup(false); }});
}

void id::openReportPopup(bool withPending) {
  if (reportConfirm) std::exchange(reportConfirm, nullptr)->remove();
  hide(true);
  if (backdrop && backdrop->group) backdrop->group->isVisible = false;
  const std::weak_ptr<id> self = weak_from_this();
  const auto showAgain = [self] {
    const std::shared_ptr<id> shown = self.lock();
    if (!shown || !shown->open) return;
    shown->hide(false);
    if (shown->backdrop && shown->backdrop->group) shown->backdrop->group->isVisible = true;
  };
  // The drawn look may come without the id the report names.
  Json reported = drawnRecord();
  if (reported.is_object() && !json::has(reported, "user_id")) reported["user_id"] = shownUserId();
  IdReportOptions options{.customizationData = std::move(reported),
                          .userName = name,
                          .reportInfo = withPending ? json::getObject(contactData, "reportInfo") : Json(),
                          .idRef = self,
                          .changeReportButtonIcon =
                              [self] {
                                const std::shared_ptr<id> shown = self.lock();
                                if (shown && shown->reportButton)
                                  shown->reportButton->changeButtonIcon(std::string(pendingIcon));
                              },
                          .onRemoveCallback = showAgain};
  if (const auto& popup = idSlots().reportPopup) return popup(std::move(options));
  platform::console::print("ID card: the report popup is not available");
  showAgain();
}

void id::openTitleList() {
  user_title_select::init({.idMenu = weak_from_this()});
}

bool id::key(const platform::KeyEvent& event) {
  if (event.phase != platform::KeyPhase::Up || event.keyName != "escape") return false;
  // What the card opened over itself (the report popup, the title list) takes Escape first.
  const auto& menus = data().menus;
  if (!menus.empty() && menus.back().get() != this) return false;
  remove();
  return true;
}

void id::remove() {
  if (!open) return;
  open = false;
  const std::shared_ptr<id> keep = shared_from_this();
  backdrop.reset();
  onKeyEvent.reset();
  widget::invoke(onRemoveCallback);
  nameText.reset();
  titleText.reset();
  prestigeText.reset();
  serverText.reset();
  stats.clear();
  if (reportConfirm) std::exchange(reportConfirm, nullptr)->remove();
  addFriendButton.reset();
  reportButton.reset();
  back.reset();
  data().delistMenu(this);
  card = figureGroup = nullptr;
  favoriteEvo = nullptr;
  editIcon = flag = nullptr;
  editArea = nullptr;
  if (platform::Group* own = group.get()) own->removeSelf();
  group = nullptr;
}
