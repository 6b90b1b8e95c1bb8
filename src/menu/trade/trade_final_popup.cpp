/*
 * Builds the last question before an exchange from the two offers: who gives something decides the
 * headings and the button words. The popup stacks its sections downwards, each returning the y
 * where it ended, and sizes its box from the result. Slots and names are not drawn anew but
 * borrowed from the two trade panels, so the panels must outlive the popup and take their pieces
 * back before it is destroyed. Taps leave through onAccept and onRefuse, while the partner's
 * answer comes in through showPartnerTick.
 */
#include "menu/trade/trade_final_popup.h"

#include <array>

#include "data/data.h"
#include "menu/trade/trade_panel.h"
#include "module/gui/widget.h"
#include "module/language_table.h"
#include "module/pixelFont/pixel_font_box.h"

namespace trade_final {

namespace {

// The rows below fill these fields by position, and all eleven have the same type, so a swapped
// field or entry would compile and show the wrong words.
struct FinalTexts {
  std::string_view language, sure, give, receive, acceptTrade, doNotTrade, giveGift, doNotGift, acceptGift,
      declineGift, completed;
};

// The size is fixed at 12 for the twelve rows: a further row needs a larger number to compile, and
// a removed one would leave an empty entry at the end.
constexpr std::array<FinalTexts, 12> finalTexts{{
    {"EN-US", "Are you sure?", "You give:", "You receive:", "Accept trade", "Do not trade", "Give gift",
     "Do not gift", "Accept gift", "Decline gift", "Transaction completed"},
    {"DE", "Bist du sicher?", "Du gibst:", "Du erhältst:", "Tausch annehmen", "Nicht tauschen",
     "Geschenk geben", "Nicht schenken", "Geschenk annehmen", "Geschenk ablehnen", "Tausch abgeschlossen"},
    {"ES", "¿Estás seguro?", "Das:", "Recibes:", "Aceptar", "No intercambiar", "Regalar", "No regalar",
     "Aceptar regalo", "Rechazar regalo", "Transacción completada"},
    {"FR", "Es-tu sûr ?", "Tu donnes :", "Tu reçois :", "Accepter", "Ne pas échanger", "Offrir",
     "Ne pas offrir", "Accepter", "Refuser", "Échange terminé"},
    {"IT", "Sei sicuro?", "Dai:", "Ricevi:", "Accetta scambio", "Non scambiare", "Regala", "Non regalare",
     "Accetta regalo", "Rifiuta regalo", "Scambio completato"},
    {"NL", "Weet je het zeker?", "Jij geeft:", "Jij krijgt:", "Ruil accepteren", "Niet ruilen", "Geef cadeau",
     "Niet geven", "Neem cadeau aan", "Weiger cadeau", "Ruil voltooid"},
    {"PT-PT", "Tens a certeza?", "Dás:", "Recebes:", "Aceitar troca", "Não trocar", "Oferecer",
     "Não oferecer", "Aceitar oferta", "Recusar oferta", "Troca concluída"},
    {"PT-BR", "Tem certeza?", "Você dá:", "Você recebe:", "Aceitar troca", "Não trocar", "Presentear",
     "Não presentear", "Aceitar presente", "Recusar presente", "Troca concluída"},
    {"RU", "Вы уверены?", "Вы отдаёте:", "Вы получаете:", "Принять обмен", "Не меняться", "Подарить",
     "Не дарить", "Принять подарок", "Отклонить", "Обмен завершён"},
    {"SV", "Är du säker?", "Du ger:", "Du får:", "Godkänn byte", "Byt inte", "Ge gåva", "Ge inte",
     "Ta emot gåva", "Avböj gåva", "Bytet är klart"},
    {"PL", "Na pewno?", "Dajesz:", "Otrzymujesz:", "Akceptuj", "Nie wymieniaj", "Podaruj", "Nie dawaj",
     "Przyjmij", "Odrzuć", "Wymiana zakończona"},
    {"TR", "Emin misin?", "Veriyorsun:", "Alıyorsun:", "Takası onayla", "Takas etme", "Hediye et",
     "Hediye etme", "Hediyeyi al", "Hediyeyi reddet", "Takas tamamlandı"},
}};

// The result refers into the constant table, so the string views taken from it stay valid for the
// whole run.
const FinalTexts& texts(std::string_view language) {
  return language_table::pick(finalTexts, language);
}

}  // namespace

// An offer counts as giving when either currency is above zero or at least one slot has an
// "itemType". Zero amounts and slots without that field count as nothing.
bool gives(const Json& offer) {
  if (json::getInt(offer, "dcoin") > 0 || json::getInt(offer, "roduv") > 0) return true;
  for (int slot = 1; slot <= trade_offers::slotCount; ++slot)
    if (json::has(trade_offers::slot(offer, slot), "itemType")) return true;
  return false;
}

// A missing offer counts as giving nothing. If only the own side holds 50 dcoin, own is true and
// partner false, which makes geschenkAB; the reverse makes geschenkBA.
Kind kindOf(const Json& tradeData) {
  const auto sideGives = [&](trade_offers::Side side) {
    const Json* offer = trade_offers::offerOf(tradeData, side);
    return offer != nullptr && gives(*offer);
  };
  const bool own = sideGives(trade_offers::Side::own);
  const bool partner = sideGives(trade_offers::Side::partner);
  if (own && partner) return Kind::trade;
  if (own) return Kind::geschenkAB;
  return partner ? Kind::geschenkBA : Kind::none;
}

KindTexts textsOf(Kind kind, std::string_view language) {
  const FinalTexts& t = texts(language);
  switch (kind) {
    case Kind::trade:
      return {.showGive = true, .showReceive = true, .accept = t.acceptTrade, .refusal = t.doNotTrade};
    case Kind::geschenkAB:
      return {.showGive = true, .accept = t.giveGift, .refusal = t.doNotGift};
    case Kind::geschenkBA:
      return {.showReceive = true, .accept = t.acceptGift, .refusal = t.declineGift};
    // With nothing on either side the code leaves the switch and uses the trade words, setting
    // neither heading.
    case Kind::none:
      break;
  }
  return {.accept = t.acceptTrade, .refusal = t.doNotTrade};
}

// Doesn't depend on the kind, so a gift ends with the same text as a trade.
std::string_view completedText(std::string_view language) {
  return texts(language).completed;
}

}  // namespace trade_final

namespace {

using trade_offers::Side;

constexpr double margin = 3;
constexpr double lineHeight = 7;
constexpr double gap = 2;
constexpr double currencyWidth = 44;
constexpr double currencyHeight = 11;
constexpr double currencyIconSide = 7;
constexpr double slotsPerRow = 4;
constexpr double nameGap = 2;
constexpr double tickY = 10;
constexpr double typingY = 21;
constexpr double typingGap = 8;
constexpr double buttonGap = 2;
constexpr double lowerBy = 22;

// The line is centred on the popup's width, and y is its top edge. The caller must keep the
// returned object, as it owns the text.
std::unique_ptr<pixel_font_box::TextBox> centredLine(platform::Group& layer, std::string_view text,
                                                     const std::string& font, double y) {
  auto line = pixel_font_box::newTextBox(font, std::string(text), {.layer = &layer});
  line->setPosition(trade_final_popup::width / 2, y, 0.5, 0);
  line->drawText();
  return line;
}

}  // namespace

std::unique_ptr<trade_final_popup> trade_final_popup::create(TradeFinalPopupOptions options,
                                                             platform::Group& parent) {
  std::unique_ptr<trade_final_popup> made(new trade_final_popup(std::move(options)));
  made->build(parent);
  return made;
}

// Does not give lent slots and names back. trade::closeFinalPopup has the panels take them before
// it destroys the popup, since removing the group removes what is still inside.
trade_final_popup::~trade_final_popup() {
  headings.clear();
  currencyTexts.clear();
  currencyBoxes.clear();
  title.reset();
  acceptButton.reset();
  refusalButton.reset();
  box.reset();
  if (platform::Group* own = group.get()) own->removeSelf();
}

// Returns a copy, and an empty object for a missing offer, so the sections can read it without a
// null check.
Json trade_final_popup::offerOf(Side side) const {
  const Json* offer = trade_offers::offerOf(tradeData, side);
  return offer != nullptr ? *offer : Json::object();
}

void trade_final_popup::build(platform::Group& parent) {
  const Data& d = data();
  kind = trade_final::kindOf(tradeData);
  const trade_final::KindTexts texts = trade_final::textsOf(kind, d.playerLanguage());
  const auto& words = trade_final::texts(d.playerLanguage());
  platform::Group* own = platform::newGroup(&parent);
  group = own;
  title = centredLine(*own, words.sure, "font_5normal_outlined", margin);
  // bottom is the running lower edge. With no section it stays at 3 + 7 = 10, and the box becomes
  // 15 high.
  double bottom = margin + lineHeight;
  if (texts.showGive) bottom = addSection(words.give, Side::own, bottom);
  if (texts.showReceive) bottom = addSection(words.receive, Side::partner, bottom);
  height = bottom + 5;
  // The box can only be made once the sections have fixed the height, so it is created after the
  // texts and slots and then sent behind them.
  box = class_box::create({.width = width, .height = height, .sheetImageName = "blueBoxSheet"}, own);
  box->group->toBack();
  own->x = d.displayCenterX - width / 2;
  own->y = d.displayCenterY - height / 2;
  addNames();
  // The buttons are placed from height, so this must follow the sections.
  addButtons(texts);
}

// For a top of 10 the heading stands at 13 and the content starts from 20. If currencies are
// shown, they take 22 to 33 and the first slot row begins at 35; otherwise the slots begin at 22.
double trade_final_popup::addSection(std::string_view heading, Side side, double top) {
  const double headingY = top + margin;
  headings.push_back(centredLine(*group, heading, "font_5normal", headingY));
  const Json offer = offerOf(side);
  double bottom = addCurrencies(offer, headingY + lineHeight);
  return addSlots(side, offer, bottom);
}

double trade_final_popup::addCurrencies(const Json& offer, double top) {
  struct Amount {
    const char* currency;
    const char* icon;
  };
  std::vector<Amount> shown;
  for (const Amount amount : {Amount{"dcoin", "assets/images/money/currency_1.png"},
                              Amount{"roduv", "assets/images/money/currency_2.png"}})
    if (json::getInt(offer, amount.currency) > 0) shown.push_back(amount);
  // Returning top unchanged leaves no empty space for the slots below, and keeps the width sum
  // from using a count of zero.
  if (shown.empty()) return top;
  const double y = top + gap;
  // Centres the frames as one block. Two frames take 44 + 2 + 44 = 90 and start 45 left of the
  // middle; a single one starts 22 left of it.
  double x =
      width / 2 -
      (currencyWidth * static_cast<double>(shown.size()) + gap * static_cast<double>(shown.size() - 1)) / 2;
  for (const Amount& amount : shown) {
    auto frame = class_box::create({.width = currencyWidth,
                                    .height = currencyHeight,
                                    .xPosition = x,
                                    .yPosition = y,
                                    .sheetImageName = "whiteBoxSheet"},
                                   group.get());
    widget::atTopLeft(
        platform::newImageRect(frame->group.get(), amount.icon, currencyIconSide, currencyIconSide), 3,
        (currencyHeight - currencyIconSide) / 2);
    auto text =
        pixel_font_box::newTextBox("font_4normal", trade_offers::amountText(offer, amount.currency),
                                   {.textAlign = pixel_font_box::Align::Left, .layer = frame->group.get()});
    text->setPosition(currencyIconSide + 5, currencyHeight / 2, 0, 0.5);
    text->drawText();
    // The frame and its text are kept until the destructor; the vectors are their only owners.
    currencyBoxes.push_back(std::move(frame));
    currencyTexts.push_back(std::move(text));
    x += currencyWidth + gap;
  }
  return y + currencyHeight;
}

// The offered slots in slot order, four to a row, each row centred.
double trade_final_popup::addSlots(Side side, const Json& offer, double top) {
  trade_panel* panel = side == Side::own ? ownPanel : partnerPanel;
  std::vector<int> offered;
  for (int slot = 1; slot <= trade_offers::slotCount; ++slot)
    if (json::has(trade_offers::slot(offer, slot), "itemType")) offered.push_back(slot);
  // Without a panel there is nothing to borrow the slots from, so the section ends where it began.
  if (offered.empty() || panel == nullptr) return top;
  const double first = top + gap;
  const auto perRow = static_cast<size_t>(slotsPerRow);
  double bottom = top;
  for (size_t index = 0; index < offered.size(); ++index) {
    const size_t row = index / perRow;
    // The last row may be shorter: with six offered slots, row 0 holds 4 and row 1 holds min(4, 6
    // - 4) = 2, so each row is centred by its own count.
    const size_t inRow = std::min(perRow, offered.size() - row * perRow);
    // Each slot takes one step, but the gap after the last slot is taken off, or the row would sit
    // too far left.
    const double rowWidth = slotStep * static_cast<double>(inRow) - (slotStep - trade_panel::slotSide);
    const platform::Point corner{width / 2 - rowWidth / 2 + slotStep * static_cast<double>(index % perRow),
                                 first + slotStep * static_cast<double>(row)};
    panel->lendSlot(offered[index], *group, corner);
    // Remembered by side and slot number, relative to the popup's group, so that slotAt can find a
    // slot that has left its panel.
    lent[side == Side::own ? 0 : 1][static_cast<size_t>(offered[index]) - 1] = corner;
    bottom = corner.y + trade_panel::slotSide;
  }
  return bottom;
}

// Names and ticks stand outside the box: the own ones end at x -2, the partner's begin at width +
// 2. Both ticks start hidden; the own one follows the accept button, the partner's follows
// showPartnerTick.
void trade_final_popup::addNames() {
  const auto tick = [this](double x, double anchorX) {
    platform::Image* picture = platform::newImage(group.get(), "menu/trade/tick.png");
    picture->anchorX = anchorX;
    picture->anchorY = 0;
    picture->x = x;
    picture->y = tickY;
    picture->isVisible = false;
    return picture;
  };
  if (ownPanel != nullptr) ownPanel->lendTitle(*group, {-nameGap, 0}, 1);
  if (partnerPanel != nullptr) partnerPanel->lendTitle(*group, {width + nameGap, 0}, 0);
  nameCheck1 = tick(-nameGap, 1);
  nameCheck2 = tick(width + nameGap, 0);
}

void trade_final_popup::addButtons(const trade_final::KindTexts& texts) {
  // Puts the pair of buttons evenly around the middle of the box: accept ends 1 above it, and
  // refusal starts 1 below it because buttonGap is 2. Beside a box lower than lowBox both move
  // down by 22.
  const double acceptY = height / 2 - buttonHeight - 1 + (height < lowBox ? lowerBy : 0);
  const auto button = [this](double y, std::string_view text, const char* icon, ButtonOptions extra) {
    extra.width = buttonWidth;
    extra.height = buttonHeight;
    extra.xPosition = width + buttonGap;
    extra.yPosition = y;
    extra.imageBackPath = "assets/images/gui/button/green_80x22";
    extra.imageIconPath = icon;
    extra.iconWidth = 7;
    extra.iconHeight = 7;
    extra.titleText = std::string(text);
    extra.titleFont = "font_4normal";
    extra.touchSound = "tap3";
    return class_button::create(std::move(extra), group.get());
  };
  // This button is a toggle. The own tick changes at once with the tap, without waiting for the
  // server, and onAccept carries the new state, so an acceptance can be withdrawn.
  acceptButton = button(acceptY, texts.accept, "menu/trade/icon_tick",
                        {.isSelectable = true,
                         .isUnselectable = true,
                         .onTouch =
                             [this](const platform::TouchEvent&) {
                               if (nameCheck1) nameCheck1->isVisible = true;
                               widget::invoke(onAccept, true);
                             },
                         .unSelect =
                             [this](const platform::TouchEvent&) {
                               if (nameCheck1) nameCheck1->isVisible = false;
                               widget::invoke(onAccept, false);
                             }});
  // Keeps no state, so every tap calls onRefuse; trade::refuse holds back the repeats.
  refusalButton = button(
      acceptY + buttonHeight + buttonGap, texts.refusal, "menu/trade/close",
      {.pushable = true, .onTouch = [this](const platform::TouchEvent&) { widget::invoke(onRefuse); }});
}

void trade_final_popup::showPartnerTick(bool ready) {
  if (nameCheck2) nameCheck2->isVisible = ready;
}

std::optional<platform::Point> trade_final_popup::slotAt(Side side, int slot) const {
  // The range is checked first because slot - 1 is used as an unsigned index, and slot 0 would
  // wrap to a huge one. No value also means that the popup's group is gone or the slot was not
  // lent.
  if (slot < 1 || slot > trade_offers::slotCount || !group) return std::nullopt;
  const auto& at = lent[side == Side::own ? 0 : 1][static_cast<size_t>(slot) - 1];
  if (!at) return std::nullopt;
  // The stored corner is relative to the group: a group at x 40 and a corner at 10 give 50.
  return platform::Point{group->x + at->x, group->y + at->y};
}

// Needs the popup's group to exist. The point lies 2 + 8 = 10 outside the box on that side, below
// the tick's top edge at 10, in the coordinates of the popup's parent.
platform::Point trade_final_popup::typingAt(Side side) const {
  const double x = side == Side::own ? -nameGap - typingGap : width + nameGap + typingGap;
  return {group->x + x, group->y + typingY};
}
