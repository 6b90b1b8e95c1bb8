/*
 * Runs a starter choice on two pages: a row of cards, and a preview whose panel and accept button
 * are made at the first pick and reused afterwards. create builds the screen and puts it on the
 * open menus; a card's onSelect leads to openPreview, which hides the cards, records selectedIndex
 * and hands the evo to the panel. accept, and back from the cards page, take the screen down
 * through remove first and call the owner's callback afterwards. The buttons and cards capture the
 * raw screen pointer, so they must not outlive it.
 */
#include "menu/choose_first_evo/choose_first_evo.h"

#include <array>
#include <utility>

#include "data/data.h"
#include "data/evo_records.h"
#include "menu/evo_detail/evo_detail.h"
#include "module/gui/widget.h"
#include "module/language_table.h"
#include "module/pixelFont/pixel_font_box.h"

namespace {

constexpr double headlineY = 50;
// Distance between the left edges of neighbouring cards; with cards 40 wide this leaves a gap of
// 8.
constexpr double cardStep = 48;
constexpr double cardLift = 25;
constexpr double backSide = 22;
constexpr double backInset = 3;
constexpr double iconSide = 14;
constexpr double previewMargin = 31;
constexpr double previewShorter = 40;
constexpr double previewLift = 16;
constexpr double acceptWidth = 92;
constexpr double acceptHeight = 22;
constexpr double acceptY = 148;

struct Headline {
  std::string_view language, text;
};

constexpr std::array<Headline, 12> headlines{{
    {"EN-US", "Choose your starter evo!"},
    {"DE", "Wähle dein Starter-Duv!"},
    {"ES", "¡Elige tu evo inicial!"},
    {"FR", "Choisis ton évo de départ !"},
    {"IT", "Scegli la tua starter evo!"},
    {"NL", "Kies je starter evo!"},
    {"PT-PT", "Escolhe o teu evo inicial!"},
    {"PT-BR", "Escolha o seu evo inicial!"},
    {"RU", "Выберите свою начальную эволюцию!"},
    {"SV", "Välj din start-evo!"},
    {"PL", "Wybierz swojego początkowego evo!"},
    {"TR", "Başlangıç evo'nuzu seçin!"},
}};

}  // namespace

std::string_view chooseFirstEvoHeadline(std::string_view language) {
  return language_table::pick(headlines, language).text;
}

std::shared_ptr<choose_first_evo> choose_first_evo::create(ChooseFirstEvoOptions options) {
  // Building is kept out of the constructor because build calls shared_from_this, which works only
  // once a shared_ptr owns the object.
  std::shared_ptr<choose_first_evo> screen(new choose_first_evo(std::move(options)));
  screen->build();
  return screen;
}

choose_first_evo::~choose_first_evo() {
  remove();
}

void choose_first_evo::build() {
  open = true;
  Data& d = data();
  d.menus.push_back(shared_from_this());
  backdrop = class_touch_blocker::create({.background = "black"});
  platform::Group* own = platform::newGroup(nullptr);
  group = own;
  // One scale on the outer group covers both pages and the back button, so the positions below are
  // in unscaled units.
  own->xScale = own->yScale = d.scaleN;
  choicePage = platform::newGroup(own);
  headline = pixel_font_box::newTextBox("font_7normal_outlined",
                                        std::string(chooseFirstEvoHeadline(d.playerLanguage())),
                                        {.layer = choicePage.get()});
  headline->setPosition(d.displayWidth / 2, headlineY, 0.5, 0.5);
  headline->drawText();
  makeCards();
  // Made in the outer group rather than in choicePage, so hiding the cards leaves it usable on the
  // preview page.
  backButton = class_button::create({.xPosition = d.displayWidth - backInset,
                                     .yPosition = backInset,
                                     .anchorX = 1,
                                     .pushable = true,
                                     .imageIconPath = "assets/images/button/icons/close",
                                     .iconWidth = iconSide,
                                     .iconHeight = iconSide,
                                     .onTouch = [this](const platform::TouchEvent&) { back(); }},
                                    own);
}

void choose_first_evo::makeCards() {
  const Data& d = data();
  const std::vector<const Json*> starters = json::listed(starterEvoData);
  const int count = std::min(static_cast<int>(starters.size()), mostCards);
  // Card numbers start at 1 and the second card sits in the middle: the left edges fall at 68 and
  // 20 left of the centre and 28 right of it. The row is not re-centred for fewer starters, so two
  // of them take the left and middle places.
  for (int i = 1; i <= count; ++i)
    cards.push_back(first_evo_box::create(
        {.monIndex = i,
         .evoData = *starters[static_cast<std::size_t>(i) - 1],
         .xPosition = d.displayWidth / 2 - first_evo_box::width / 2 + cardStep * (i - 2),
         .yPosition = d.displayHeight / 2 - cardLift,
         .onSelect = [this](int card) { openPreview(card); }},
        deck, *choicePage));
}

std::string choose_first_evo::acceptText(const Json& evo) const {
  const Json* species = evo_records::speciesOf(evo);
  return chooseLabel(data().playerLanguage(),
                     species != nullptr ? json::getString(*species, "evo_name") : "");
}

void choose_first_evo::openPreview(int index) {
  const std::vector<const Json*> starters = json::listed(starterEvoData);
  // A number without a card changes nothing: with three starters, 0 and 4 both return here, and a
  // fourth record in the data cannot be opened.
  if (index < 1 || index > static_cast<int>(std::min<std::size_t>(starters.size(), mostCards))) return;
  const Json& evo = *starters[static_cast<std::size_t>(index) - 1];
  choicePage->isVisible = false;
  selectedIndex = index;
  if (!panel) {
    makePreview(evo);
  } else {
    // The reused button and panel still hold the earlier pick, so the label and monData are both
    // replaced before the view is opened.
    acceptButton->updateText(acceptText(evo));
    previewPage->isVisible = true;
    panel->monData = evo;
  }
  panel->openView("stats");
}

void choose_first_evo::makePreview(const Json& evo) {
  const Data& d = data();
  previewPage = platform::newGroup(group.get());
  // On a display 320 wide the panel is 160 - 31 = 129 wide and is placed 64.5 left of the centre.
  const double width = d.displayWidth / 2 - previewMargin;
  panel = panel_right::init({.monData = evo,
                             .calledFromFirstEvoMenu = true,
                             .width = width,
                             .height = d.displayHeight - previewShorter,
                             .xPosition = d.displayCenterX - width / 2,
                             .yPosition = d.displayCenterY - previewLift,
                             .anchorY = 0.5,
                             .topLeftCorner = true},
                            previewPage.get());
  acceptButton = class_button::create({.width = acceptWidth,
                                       .height = acceptHeight,
                                       .xPosition = d.displayCenterX - acceptWidth / 2,
                                       .yPosition = acceptY,
                                       .imageBackPath = "assets/images/gui/button/green_92x22",
                                       .pushable = true,
                                       .imageIconPath = "assets/images/button/icons/accept",
                                       .iconWidth = iconSide,
                                       .iconHeight = iconSide,
                                       .titleText = acceptText(evo),
                                       .onTouch = [this](const platform::TouchEvent&) { accept(); }},
                                      previewPage.get());
}

void choose_first_evo::back() {
  if (previewShown()) {
    previewPage->isVisible = false;
    choicePage->isVisible = true;
    return;
  }
  // Copied to a local because remove can let go of the last reference to the screen, and the
  // onCancel member would go with it.
  const auto cancelled = onCancel;
  remove();
  if (cancelled) cancelled();
}

void choose_first_evo::accept() {
  const auto accepted = onAccept;
  // The number is read before remove for the same reason as the callback; the owner then hears of
  // the choice with the screen already closed and delisted.
  const int chosen = selectedIndex;
  remove();
  if (accepted) accepted(chosen);
}

void choose_first_evo::remove() {
  if (!open) return;
  // Cleared before the teardown, so a call that comes back here from one of the steps below
  // returns at once.
  open = false;
  // Keeps the object alive to the end of this function even if delisting drops the last other
  // reference. lock gives null when the destructor is the caller, where shared_from_this would
  // throw.
  const std::shared_ptr<choose_first_evo> keep = weak_from_this().lock();
  acceptButton.reset();
  panel.reset();
  backButton.reset();
  // Each card takes itself out of deck as it is destroyed, so deck has to be alive here; it is
  // declared before cards for the same reason.
  cards.clear();
  headline.reset();
  backdrop.reset();
  if (platform::Group* own = group.get()) own->removeSelf();
  group = nullptr;
  data().delistMenu(this);
}
