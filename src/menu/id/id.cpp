#include "menu/id/id.h"

#include <array>
#include <cmath>
#include <utility>

#include "data/data.h"
#include "menu/mon_detail/mon_detail_text.h"
#include "menu/user_title_select/user_title_select.h"
#include "module/gui/widget.h"
#include "module/language_table.h"
#include "module/net/client.h"
#include "module/net/socket_manager.h"
#include "module/pixelFont/pixel_font_box.h"
#include "module/sound/sound_service.h"
#include "module/text_color.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/image_info.h"
#include "platform/runtime.h"
#include "scene/world/actor/actor.h"
#include "scene/world/actor/actor_id_menu.h"
#include "scene/world/actor/actor_registry.h"

namespace {

using pixel_font_box::Align;

constexpr double cardWidth = 140;
constexpr double cardHeight = 120;
constexpr double frameSide = 48;  // of an actor sprite sheet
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

// An invisible area that takes the touches on it and acts when one ends there.
platform::Rect* tapArea(platform::Group* parent, double x, double y, double width, double height,
                        std::function<void()> onTap) {
  platform::Rect* area = widget::atTopLeft(platform::newRect(parent, 0, 0, width, height), x, y);
  area->isVisible = false;
  area->isHitTestable = true;
  area->addTouchListener([onTap = std::move(onTap)](const platform::TouchEvent& event) {
    if (event.phase == platform::TouchPhase::Ended) {
      sound_service::playSound("tap");
      widget::invoke(onTap);
    }
    return true;
  });
  return area;
}

std::string replaced(std::string text, std::string_view marker, const std::string& with) {
  const size_t at = text.find(marker);
  if (at != std::string::npos) text.replace(at, marker.size(), with);
  return text;
}

std::string wholeText(const Json& record, std::string_view key) {
  const double value = json::getNumber(record, key);
  return std::to_string(json::toInteger(std::round(value)).value_or(0));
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

// Frame 1 of the species' world sprite, when its image is there and holds whole frames.
void id::makeFavoriteEvo() {
  const Json* species = json::find(data().evoCatalog, json::getString(contactData, "favorite_id"));
  if (species == nullptr || !species->is_object()) return;
  const long long spriteId =
      json::getInt(contactData, "favorite_sprite_id", json::getInt(*species, "sprite_id"));
  const Json version = json::getObject(data().spriteCatalog, std::to_string(spriteId));
  const std::string fileName =
      "world/actor/" + std::to_string(spriteId) + "_ver_" + json::getString(version, "ver") + ".png";
  const auto file = platform::files::path(platform::Folder::documents, fileName);
  const auto size = file ? platform::image_info::pngSize(*file) : std::nullopt;
  if (!size || size->width < frameSide || size->height < frameSide)
    return platform::console::print("ID card: no favourite evo picture " + fileName);
  const int columns = static_cast<int>(size->width / frameSide);
  const int rows = static_cast<int>(size->height / frameSide);
  const auto sheet =
      platform::ImageSheet::grid(file->string(), frameSide, frameSide, columns * rows, size->width);
  favoriteEvo = platform::newImageRect(card, sheet, 1, frameSide, frameSide);
  favoriteEvo->x = cardWidth / 2 + 20;
  favoriteEvo->y = 44;
}

void id::makeCorner() {
  platform::Image* prestige = platform::newImage(card, "assets/images/other/p.png", cardWidth - 5, 8);
  prestige->anchorX = 1;
  prestigeText = text("font_5normal_outlined", wholeText(contactData, "prestige"),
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
  if (language.empty()) return;
  const std::string shown = language == "EN-US" ? "EN" : language;
  if (!platform::files::join("assets/images/gui/flags/mini", shown + ".png", platform::NameKind::single))
    return;
  flag = widget::atTopLeft(platform::newImage(card, "assets/images/gui/flags/mini/" + shown + ".png"), 5, 26);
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
  editArea = tapArea(card, iconLeft - 5, 12, editIcon->width + 10, editIcon->height + 10,
                     [this] { openTitleList(); });
}

void id::makeLowerBox() {
  lowerBox = class_box::create(
      {.width = 132, .height = 40, .xPosition = 4, .yPosition = lowerTop, .sheetImageName = "mon_box_sheet"},
      card);
  const auto row = [this](const char* icon, const char* caption, const std::string& value, double left,
                          double top) {
    widget::atTopLeft(platform::newImage(card, std::string("assets/images/gui/icon/button/") + icon), left,
                      top);
    lowerTexts.push_back(text("font_4normal", inBlack(caption), left + 9, top));
    lowerTexts.push_back(text("font_5normal_box", inBlack(value), left + 9, top + 7));
  };
  const double first = lowerTop + 4;
  const double second = lowerTop + 22;
  row("location.png", "LAST SEEN:", json::getString(contactData, "lastSeen"), 8, first);
  const long long total = json::toInteger(std::round(data().totalEvoAmount)).value_or(0);
  row("evo_catched.png", "EVO CAUGHT:", wholeText(contactData, "evo_caught") + "/" + std::to_string(total), 8,
      second);
  row("win.png", "DUELS WON:", wholeText(contactData, "duels_won"), 72, second);
  mapArea = tapArea(card, 6, first - 2, 55, 16, [this] { openMap(); });
  makeBadge(4 + 132 - 4, first);
}

void id::makeBadge(double right, double top) {
  if (!json::getBool(contactData, "has_item_363")) {
    badge = platform::newImage(card, "assets/images/gui/icon/other/badge_back.png", right, top);
    badge->anchorX = 1;
    badge->anchorY = 0;
    badge->alpha = 0.5;
    return;
  }
  const auto file = platform::files::path(platform::Folder::documents, "world/item/363.png");
  badge = platform::newImageRect(card, file ? file->string() : std::string(), 16, 16);
  badge->anchorX = 1;
  badge->anchorY = 0;
  badge->x = right;
  badge->y = top;
  badge->isHitTestable = true;
  badge->addTouchListener([](const platform::TouchEvent& event) {
    if (event.phase != platform::TouchPhase::Ended) return true;
    sound_service::playSound("tap");
    if (const auto& popup = idSlots().itemInfoPopup)
      popup(badgeItem);
    else
      platform::console::print("ID card: the item information popup is not available");
    return true;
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
  IdReportOptions options{.customizationData = drawnRecord(),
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
  lowerTexts.clear();
  if (reportConfirm) std::exchange(reportConfirm, nullptr)->remove();
  addFriendButton.reset();
  reportButton.reset();
  lowerBox.reset();
  back.reset();
  data().delistMenu(this);
  card = figureGroup = nullptr;
  favoriteEvo = nullptr;
  editIcon = flag = badge = nullptr;
  editArea = mapArea = nullptr;
  if (platform::Group* own = group.get()) own->removeSelf();
  group = nullptr;
}
