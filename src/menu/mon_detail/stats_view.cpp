/*
 * Lays out the stats page of one evo inside the detail panel and answers the touches on it.
 * setView builds the page once from record(), the evo's JSON, and the panel's mode decides which
 * buttons it gets. Summoning and releasing are sent to the server as messages, while the panel
 * hears of events through its callbacks. The boost clock has no timer here: it is driven through
 * data().monDetailXpIconTime, a slot outside the view, which has to be emptied when the clock
 * stops. Closing takes down the popups first, then the clock, then the parts.
 */
#include "menu/mon_detail/stats_view.h"

#include <array>
#include <cctype>
#include <cmath>
#include <utility>

#include "data/data.h"
#include "data/evo_records.h"
#include "menu/mon_detail/mon_detail_text.h"
#include "module/gui/widget.h"
#include "module/hooks.h"
#include "module/language_table.h"
#include "module/net/client.h"
#include "module/pixelFont/pixel_font_box.h"
#include "module/text_color.h"
#include "platform/console.h"
#include "platform/input.h"
#include "scene/world/follower.h"

namespace {

using mon_detail_text::field;
using pixel_font_box::Align;

constexpr double pictureSide = 128;
constexpr double previewLift = 10;
constexpr double margin = 4;
constexpr double clockWidth = 30;
constexpr double levelRoom = 30;  // right of the name: "LVL" and its number
constexpr double abilitySide = 12;
constexpr double summonWidth = 15;
constexpr double summonHeight = 16;
constexpr double summonRest = 0.8;
constexpr double typeBoxWidth = 44;
constexpr double typeBoxHeight = 14;
constexpr double typeGap = 12;
constexpr double badgeSide = 16;
constexpr double typeBottom = 3.5;
constexpr double catchWidth = 90;
constexpr double catchHeight = 70;
constexpr double bodyMargin = 5;
// The top right corner where a hold does not show the catch information, because the controls sit
// there. The ability icon starts 16 from the right edge, the summon button 19 and the fertility
// badge 25, and the lowest of them ends at 43. Controls placed outside 30 by 55 need a larger
// corner.
constexpr double cornerWidth = 30;
constexpr double cornerHeight = 55;

struct ReleaseTexts {
  std::string_view language, title, message, yes, no;
};

// The row count is part of the type, so a new language needs it raised. A count above the rows
// given still compiles and leaves blank rows at the end. EN-GB has its own row here, unlike in
// catchTitles.
constexpr std::array<ReleaseTexts, 13> releaseTexts{{
    {"EN-US", "ARE YOU SURE?", "YOUR EVO WILL BE IRREVOCABLY REMOVED!", "YES", "NO"},
    {"EN-GB", "ARE YOU SURE?", "YOUR EVO WILL BE IRREVOCABLY REMOVED!", "YES", "NO"},
    {"DE", "BIST DU DIR SICHER?", "DEIN EVO WIRD DAMIT UNWIDERRUFLICH ENTFERNT!", "JA", "NEIN"},
    {"ES", "¿ESTÁS SEGURO?", "¡TU EVO SERÁ ELIMINADO IRREVOCABLEMENTE!", "SÍ", "NO"},
    {"FR", "ES-TU SÛRE ?", "TON EVO EST AINSI IRRÉVOCABLEMENT SUPPRIMÉ !", "OUI", "NON"},
    {"IT", "SEI SICURO?", "IL VOSTRO EVO SARÀ IRREVOCABILMENTE RIMOSSO!", "SÌ", "NO"},
    {"NL", "WEET JE HET ZEKER?", "ZAL JE EVO ONHERROEPELIJK WORDEN VERWIJDERD!", "JA", "NEE"},
    {"PT-PT", "TENS A CERTEZA?", "O SEU EVO SERÁ IRREVOGAVELMENTE REMOVIDO!", "SIM", "NÃO"},
    {"PT-BR", "VOCÊ TEM CERTEZA?", "SEU EVO SERÁ IRREVOGAVELMENTE REMOVIDO!", "SIM", "NÃO"},
    {"RU", "ВЫ УВЕРЕНЫ?", "ВАШ EVO БУДЕТ БЕЗВОЗВРАТНО УДАЛЕН!", "ДА", "НЕТ"},
    {"SV", "ÄR DU SÄKER?", "DIN EVO KOMMER ATT AVSKILT FJÄRNAD!", "JA", "NEJ"},
    {"PL", "JESTEŚ PEWIEN?", "TWÓJ EVO ZOSTANIE BEZWZGLĘDNIE USUNIĘTY!", "TAK", "NIE"},
    {"TR", "EMİN MİSİN?", "EVO'N KALICI OLARAK KALDIRILACAK!", "EVET", "HAYIR"},
}};

struct CatchTexts {
  std::string_view language, by, date, location;
};

constexpr std::array<CatchTexts, 12> catchTitles{{
    {"EN-US", "Caught by:", "Caught date:", "Caught location:"},
    {"DE", "Gefangen von:", "Fangdatum:", "Fangort:"},
    {"ES", "Capturado por:", "Fecha de captura:", "Lugar de captura:"},
    {"FR", "Capturé par:", "Date de capture:", "Lieu de capture:"},
    {"IT", "Catturato da:", "Data di cattura:", "Luogo di cattura:"},
    {"NL", "Gevangen door:", "Vangstdatum:", "Vangstlocatie:"},
    {"PT-PT", "Capturado por:", "Data de captura:", "Local de captura:"},
    {"PT-BR", "Capturado por:", "Data de captura:", "Local de captura:"},
    {"RU", "Пойман кем:", "Дата поимки:", "Место поимки:"},
    {"SV", "Fångad av:", "Fångstdatum:", "Fångstplats:"},
    {"PL", "Złapany przez:", "Data złapania:", "Miejsce złapania:"},
    {"TR", "Tarafından yakalandı:", "Yakalama tarihi:", "Yakalama yeri:"},
}};

// Raises the first byte only, so "fire" becomes "Fire"; an empty name is returned as it is. The
// cast to unsigned char is needed because toupper is undefined for negative values, which bytes
// beyond ASCII can be.
std::string capitalised(std::string name) {
  if (!name.empty()) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  return name;
}

// The evo at that party position, or nullptr.
const Json* partyEvo(int index) {
  const std::vector<const Json*> party = json::listed(data().playerParty);
  // Positions count from 1: position 1 reads party[0], while 0, negatives and positions past the
  // end give nullptr. The lower bound is tested first, so a negative index is never cast to a huge
  // size.
  return index >= 1 && static_cast<std::size_t>(index) <= party.size()
             ? party[static_cast<std::size_t>(index) - 1]
             : nullptr;
}

}  // namespace

// Cuts fractions off and holds negatives at zero: 125.9 gives "2:05" and -3 gives "0:00". Minutes
// are not folded into hours, so 3725 gives "62:05".
std::string boostClock(double secondsLeft) {
  const auto total = static_cast<long long>(std::max(0.0, std::floor(secondsLeft)));
  const long long seconds = total % 60;
  return std::to_string(total / 60) + ":" + (seconds < 10 ? "0" : "") + std::to_string(seconds);
}

// Puts a 21 by 15 badge with its top left corner at x, y. The caller owns the returned text, while
// the icon and the touch area belong to the parent group and go with it.
std::unique_ptr<pixel_font_box::TextBox> makeFertilityBadge(platform::Group& parent, double x, double y,
                                                            const Json& evo) {
  platform::Group* area = platform::newGroup(&parent);
  area->x = x;
  area->y = y;
  platform::Image* dna = platform::newImageRect(area, "assets/images/gui/icon/other/dna_7x7.png", 7, 7);
  dna->x = 5;
  dna->y = 7.5;
  platform::Rect* hit = platform::newRect(area, 10.5, 7.5, 21, 15);
  // Invisible objects get no touches unless marked hit-testable. Centred at 10.5, 7.5, the
  // rectangle covers the icon and the number together.
  hit->isVisible = false;
  hit->isHitTestable = true;
  hit->addTouchListener([](const platform::TouchEvent& event) {
    if (event.phase == platform::TouchPhase::Ended)
      hooks::call(hooks::slots().evoPanel.openFertilityInfo, "the fertility explanation");
    return true;
  });
  // An evo without the field has all its points.
  const std::string fertility = json::has(evo, "fertility") ? field(evo, "fertility") : "5";
  auto text = pixel_font_box::newTextBox("font_5normal_box", inBlack(fertility),
                                         {.textAlign = Align::Left, .layer = area});
  text->setPosition(11, 7.5, 0, 0.5);
  text->drawText();
  return text;
}

// The view keeps working on this panel through its buttons and callbacks, so the panel has to
// outlive it.
std::unique_ptr<stats_view> stats_view::setView(panel_right& panel) {
  std::unique_ptr<stats_view> view(new stats_view(panel));
  view->build();
  return view;
}

// Harmless after an explicit remove: the pointers are null and the lists empty by then.
stats_view::~stats_view() {
  remove();
}

void stats_view::build() {
  // Drops a tick still registered by someone else; makeBoost sets this view's own if the evo has a
  // running boost.
  data().monDetailXpIconTime = nullptr;
  width = panel.width;
  height = panel.viewHeight();
  group = platform::newGroup(panel.viewParent());
  // An unknown species is only logged. The page is still built, without the ability button and the
  // type boxes.
  if (evo_records::speciesOf(record()) == nullptr)
    platform::console::print("Stats view: no species " + field(record(), "evo_id"));
  // Made first so that its full-size touch area lies beneath the buttons added later. The
  // information box itself is raised at the end, or the picture and the boxes would cover it.
  makeCatchInfo();
  makePicture();
  makeHeader();
  makeAbility();
  makeStats();
  makeBoost();
  // The badge and the summon button share the same spot at height 27; offersSummon refuses while
  // breeding, so they never meet.
  if (panel.breed) makeFertility();
  if (offersSummon()) setSummonButton(panel.monIndex);
  if (offersRelease()) makeRelease();
  makeTypes();
  if (catchInfo) catchInfo->group->toFront();
}

std::unique_ptr<pixel_font_box::TextBox> stats_view::text(const char* font, const std::string& shown,
                                                          double x, double y, Align align) {
  auto box = pixel_font_box::newTextBox(font, shown, {.textAlign = align, .layer = group.get()});
  // With Right, x is the text's right edge; with other alignments it is the left edge. y is the
  // top in both cases.
  box->setPosition(x, y, align == Align::Right ? 1 : 0, 0);
  box->drawText();
  return box;
}

void stats_view::makePicture() {
  // A preview outside a trade sits 10 higher; shadow and picture share the centre, so they move
  // together.
  const double lift = panel.isPreview() && !panel.trade ? previewLift : 0;
  const double centreY = height / 2 - lift;
  platform::Image* shadow =
      platform::newImageRect(group.get(), "assets/images/other/ground_shadow.png", pictureSide, pictureSide);
  shadow->x = width / 2;
  shadow->y = centreY;
  shadow->xScale = -1;
  const auto sprite = evo_records::spriteId(record());
  // Without a sprite the shadow stands alone and monImage stays null.
  if (!sprite) return;
  monImage = platform::newImageRect(group.get(), "assets/images/mon/" + std::to_string(*sprite) + "_f.png",
                                    pictureSide, pictureSide);
  monImage->x = width / 2;
  monImage->y = centreY;
}

void stats_view::makeHeader() {
  // The name may take width - 38, from 4 to width - 34. The level is anchored at width - 4, which
  // leaves it 30. A longer name is cut with "..." and never runs into it.
  auto name = pixel_font_box::newTextBox("font_7normal_outlined",
                                         evo_records::shownName(record(), panel.nickname.value_or("")),
                                         {.width = width - 2 * margin - levelRoom,
                                          .textAlign = Align::Left,
                                          .displayedLinesNum = 1,
                                          .layer = group.get(),
                                          .literal = true,
                                          .textCutOff = true,
                                          .textCutOffText = "..."});
  name->setPosition(margin, 2, 0, 0);
  name->drawText();
  monName = std::move(name);
  levelText = text("font_5normal_box", "LVL " + field(record(), "lvl"), width - margin, 3, Align::Right);
}

void stats_view::makeAbility() {
  const Json* species = evo_records::speciesOf(record());
  // Silent, as build has already logged the missing species.
  if (species == nullptr) return;
  const Json* id = json::find(*species, "ability");
  const Json* ability = id != nullptr ? evo_records::ability(*id) : nullptr;
  if (ability == nullptr)
    return platform::console::print("Stats view: no ability " + field(*species, "ability"));
  // A copy, so the touch handler does not depend on the looked-up entry staying in place.
  const Json abilityData = *ability;
  abilityButton = class_button::create(
      {.width = abilitySide,
       .height = abilitySide,
       .xPosition = width - margin - abilitySide,
       .yPosition = 11,
       .imageBackPath = "assets/images/gui/icon/ability/" + field(abilityData, "ability_id"),
       .onTouch =
           [this, abilityData](const platform::TouchEvent&) {
             // Blocks the panel's Escape while the ability popup is open; whenDone lifts the block
             // and lets go of the popup.
             widget::invoke(panel.blockEscape, true);
             abilityPopup = main_ability_popup::init({.abilityData = abilityData, .whenDone = [this] {
                                                        abilityPopup.reset();
                                                        widget::invoke(panel.blockEscape, false);
                                                      }});
           }},
      group.get());
}

void stats_view::makeStats() {
  Json& evo = record();
  // Writes into the evo's record itself, not just the display: a record without XP holds 0 from
  // here on.
  if (!json::has(evo, "xp")) evo["xp"] = 0;
  const std::string hpLeft = mon_detail_text::number(evo_records::hpLeft(evo));
  platform::Image* heart =
      platform::newImage(group.get(), "scene/battle/stats/images/icons/45.png", margin, 20);
  heart->anchorX = 0;
  hpText = text("font_5normal_box", inBlack(hpLeft + " / " + field(evo, "hp")), margin + 13, 17);
  platform::Image* arrow =
      platform::newImageRect(group.get(), "assets/images/gui/icon/other/arrow_up_7x7.png", 7, 7);
  arrow->anchorX = 0;
  arrow->x = margin + 2;
  arrow->y = 30;
  xpText =
      text("font_5normal_box", inBlack(field(evo, "xp") + " / " + field(evo, "next_lvl")), margin + 13, 27);
}

// ---- XP boost countdown ----

void stats_view::makeBoost() {
  // A boost of 0 means none. One that is set but already run out is erased at once through
  // endBoost, without a clock being made.
  if (json::getNumber(record(), "xp_boost") == 0) return;
  if (evo_records::boostLeft(record()) <= 0) return endBoost();
  if (const auto image = mon_detail_text::itemImage(287)) {
    boostImage = platform::newImageRect(group.get(), *image, 14, 14);
    boostImage->anchorX = 0;
    boostImage->anchorY = 0;
    boostImage->x = margin;
    boostImage->y = 37;
  } else {
    platform::console::print("Stats view: no picture of the boost item 287");
  }
  // A fixed width, so a new time does not move the text.
  boostText = pixel_font_box::newTextBox(
      "font_5normal_box", "", {.width = clockWidth, .textAlign = Align::Left, .layer = group.get()});
  boostText->setPosition(margin, 52, 0, 0);
  // Whoever calls the slot sets the pace of the countdown. The text starts empty, so one tick is
  // run here to show the time immediately.
  data().monDetailXpIconTime = [this] { tickBoost(); };
  tickBoost();
}

void stats_view::tickBoost() {
  const double left = evo_records::boostLeft(record());
  // Returns before the text is touched, since endBoost destroys it. With 90.4 seconds left the
  // lines below show "1:30".
  if (left <= 0) return endBoost();
  boostText->setText(inBlack(boostClock(left)));
  boostText->drawText();
}

// Empties the slot only if this view had a clock, so a view without a boost leaves another's tick
// alone. Calling it twice is fine.
void stats_view::stopBoost() {
  if (boostImage != nullptr) boostImage->removeSelf();
  boostImage = nullptr;
  if (std::exchange(boostText, nullptr)) data().monDetailXpIconTime = nullptr;
}

// Also erases the boost from the record, so the next view of it makes no clock. remove uses
// stopBoost instead, because a boost that is still running has to survive the closing of the view.
void stats_view::endBoost() {
  stopBoost();
  record().erase("xp_boost");
}

// ---- buttons ----

void stats_view::makeFertility() {
  fertilityText = makeFertilityBadge(*group, width - margin - 21, 27, record());
}

bool stats_view::offersSummon() const {
  const bool ownScreen = panel.viewMode != "catch" && panel.viewMode != "storage";
  return ownScreen && !panel.isPreview() && !panel.trade && !panel.breed && !data().banned;
}

bool stats_view::offersRelease() const {
  // Only the storage view offers a release. An evo kept outside the party always qualifies; one in
  // the party needs an entry "2" in the storage's party list, so a party's sole evo gets no
  // button. While the slot for those lists is unfilled, the answer for party evos is no.
  if (panel.viewMode != "storage" || !json::has(panel.monData, "evo_id")) return false;
  if (json::getString(panel.monData, "store_location") != "party") return true;
  const auto& slot = hooks::slots().evoPanel.monBoxStorage;
  if (!slot) {
    platform::console::print("Not available yet: the storage lists");
    return false;
  }
  return json::has(json::getObject(slot(), "party"), "2");
}

// Can be called again to replace the button. A position without an evo still gets one, in colour;
// it is grey only when the evo there has no HP left and the panel's mode is "vezuzera".
void stats_view::setSummonButton(int index) {
  summonButton.reset();
  const Json* evo = partyEvo(index);
  const bool knockedOut = panel.viewMode == "vezuzera" && evo != nullptr && evo_records::hpLeft(*evo) == 0;
  summonButton = class_button::create(
      {.width = summonWidth,
       .height = summonHeight,
       .xPosition = width - margin - summonWidth,
       .yPosition = 27,
       .alpha = summonRest,
       .imageBackPath = "module/hud/images/summon_small",
       .grayScale = knockedOut,
       .onTouch =
           [index](const platform::TouchEvent&) {
             // The tap is dropped while the follower is busy. The index was copied when the button
             // was made, so a changed position needs setSummonButton again.
             if (!follower::busy())
               client::send({{"action", "uUpdateFollowerId"}, {"space", "user"}, {"index", index}});
           },
       .onBegan = [this](const platform::TouchEvent&) { summonButton->group->alpha = 1; },
       .onCancel = [this](const platform::TouchEvent&) { summonButton->group->alpha = summonRest; }},
      group.get());
}

// Just outside the panel's top right corner, where the frame does not clip it.
void stats_view::makeRelease() {
  // Hangs in the panel's group, not the view's, so removing the view's group would leave it
  // behind; remove has to reset it separately.
  releaseButton = class_button::create({.xPosition = panel.width + 1,
                                        .yPosition = 0,
                                        .imageIconPath = "assets/images/gui/icon/button/release_14x14",
                                        .iconWidth = 14,
                                        .iconHeight = 14,
                                        .onTouch = [this](const platform::TouchEvent&) { openRelease(); }},
                                       panel.group.get());
}

void stats_view::openRelease() {
  // A static flag, shared by all panels; cancelling the popup clears it.
  panel_right::preventEsc = true;
  const ReleaseTexts& words = language_table::pick(releaseTexts, data().playerLanguage());
  // Read now because the confirm handler captures these copies and not the view, so it works even
  // if the record has changed. It does hold the panel by reference.
  const long long storeIndex = json::getInt(record(), "store_index");
  const std::string storeLocation = json::getString(record(), "store_location");
  // A missing id is sent as null. Asking find first matters, since [] on a missing key would add
  // it to the record.
  const Json uniqueId = json::find(record(), "unique_id") != nullptr ? record()["unique_id"] : Json();
  panel_right& owner = panel;
  releasePopup = class_popup::create(
      {.title = std::string(words.title),
       .message = std::string(words.message),
       .leftButtonText = std::string(words.yes),
       .leftButtonFunction =
           [&owner, uniqueId, storeIndex, storeLocation] {
             // The panel is told right after sending, without waiting for the server's answer.
             client::send({{"action", "userRemoveEvo"}, {"space", "user"}, {"uniqueId", uniqueId}});
             widget::invoke(owner.onEvoRemove, storeIndex, storeLocation);
           },
       .rightButtonText = std::string(words.no),
       .onCancel = [] { panel_right::preventEsc = false; }});
}

// ---- types and catch information ----

void stats_view::makeTypes() {
  const Json* species = evo_records::speciesOf(record());
  const std::vector<Json> types =
      species != nullptr ? json::asList(json::getArray(*species, "evo_type")) : std::vector<Json>{};
  const double count = static_cast<double>(types.size());
  // Two types span 2 * 44 + 12 = 100. In a width of 148 the first box starts at (148 - 100 + 8) /
  // 2 = 28 and its badge at 20; the last box ends at 128, which leaves 20 free on both sides. The
  // max keeps the gap count from going negative when there are no types.
  const double span = count * typeBoxWidth + std::max(0.0, count - 1) * typeGap;
  // Each badge straddles its box's left edge.
  double left = (width - span + badgeSide / 2) / 2;
  const double top = height - typeBottom - typeBoxHeight;
  for (const Json& type : types) {
    const std::string name = json::asString(type).value_or("");
    auto box = class_box::create({.width = typeBoxWidth,
                                  .height = typeBoxHeight,
                                  .xPosition = left,
                                  .yPosition = top,
                                  .sheetImageName = "whiteBoxSheet"},
                                 group.get());
    platform::newImageRect(box->group.get(), "assets/images/badges/" + name + "_framed.png", badgeSide,
                           badgeSide)
        ->y = typeBoxHeight / 2;
    // The badge covers the box's first 8, so the label is centred in the remaining 36, at 26.
    const double textWidth = typeBoxWidth - badgeSide / 2;
    auto label = pixel_font_box::newTextBox("font_5normal_box", inBlack(capitalised(name)),
                                            {.width = textWidth, .layer = box->group.get()});
    label->setPosition(badgeSide / 2 + textWidth / 2, typeBoxHeight / 2, 0.5, 0.5);
    label->drawText();
    typeBoxes.push_back(std::move(box));
    typeTexts.push_back(std::move(label));
    left += typeBoxWidth + typeGap;
  }
}

void stats_view::makeCatchInfo() {
  // Without a catcher there is neither box nor touch area, and holding the body does nothing.
  if (!json::has(record(), "caught_by")) return;
  platform::Rect* body = platform::newRect(group.get(), 0, 0, width, height);
  body->anchorX = 0;
  body->anchorY = 0;
  body->isVisible = false;
  body->isHitTestable = true;
  body->addTouchListener([this](const platform::TouchEvent& event) { return holdBody(event); });
  catchInfo = class_box::create({.width = catchWidth,
                                 .height = catchHeight,
                                 .xPosition = width / 2,
                                 .yPosition = height / 2,
                                 .anchorX = 0.5,
                                 .anchorY = 0.5,
                                 .alpha = 0.9,
                                 .sheetImageName = "whiteBoxSheet"},
                                group.get());
  catchInfo->group->isVisible = false;
  const CatchTexts& words = language_table::pick(catchTitles, data().playerLanguage());
  const std::string map = field(record(), "caught_location");
  if (!json::has(data().mapList, map)) platform::console::print("Stats view: no map " + map);
  // Ten characters are the length of YYYY-MM-DD, so a time after the date is cut off; a shorter
  // text stays whole.
  const std::string values[] = {field(record(), "caught_by"), field(record(), "caught_date").substr(0, 10),
                                data().convertText("<map>" + map + "</map>")};
  const std::string_view titles[] = {words.by, words.date, words.location};
  for (int i = 0; i < 3; ++i) {
    // Titles start at 4, 26 and 48 and each value 9 below its title, so the last value starts at
    // 57 in the 70 high box.
    const double top = 4 + 22 * i;
    for (const bool isTitle : {true, false}) {
      auto line = pixel_font_box::newTextBox(isTitle ? "font_4normal_outlined" : "font_5normal_box",
                                             isTitle ? std::string(titles[i]) : values[i],
                                             {.width = catchWidth - 6,
                                              .textAlign = Align::Left,
                                              .displayedLinesNum = 1,
                                              .layer = catchInfo->group.get(),
                                              .literal = !isTitle,
                                              .textCutOff = true,
                                              .textCutOffText = "..."});
      line->setPosition(3, top + (isTitle ? 0 : 9), 0, 0);
      line->drawText();
      catchTexts.push_back(std::move(line));
    }
  }
}

bool stats_view::holdBody(const platform::TouchEvent& event) {
  platform::Group* shown = catchInfo ? catchInfo->group.get() : nullptr;
  if (shown == nullptr) return false;
  if (event.phase == platform::TouchPhase::Began) {
    // Touches arrive in screen coordinates, while the margins and the corner are measured inside
    // the view.
    const platform::Point at = group->contentToLocal(event.x, event.y);
    const bool inBody = at.x >= bodyMargin && at.x <= width - bodyMargin && at.y >= bodyMargin &&
                        at.y <= height - bodyMargin && !(at.x > width - cornerWidth && at.y < cornerHeight);
    if (!inBody) return false;
    // With the focus set, the end of the touch arrives here even if the finger has left the body.
    // Without it the box could stay visible.
    platform::setFocus(event.target, event.id);
    shown->isVisible = true;
    return true;
  }
  if (event.phase == platform::TouchPhase::Ended || event.phase == platform::TouchPhase::Cancelled) {
    platform::setFocus(nullptr);
    shown->isVisible = false;
  }
  return true;
}

void stats_view::remove() {
  // The members are emptied before the popups are closed, so a popup's callback that resets the
  // same member, as the ability popup's does, finds it null already.
  if (releasePopup) std::exchange(releasePopup, nullptr)->remove();
  if (abilityPopup) std::exchange(abilityPopup, nullptr)->remove();
  stopBoost();
  summonButton.reset();
  releaseButton.reset();
  abilityButton.reset();
  monName.reset();
  levelText.reset();
  hpText.reset();
  xpText.reset();
  fertilityText.reset();
  typeTexts.clear();
  typeBoxes.clear();
  catchTexts.clear();
  catchInfo.reset();
  if (platform::Group* own = group.get()) own->removeSelf();
  group = nullptr;
  monImage = nullptr;
}
