/*
 * Opens a small card whose headline comes from a language table and whose title comes from the
 * quest and state catalogs, then closes it on one tap or key. create makes the object first and
 * only then calls build, which lists it on the open menus, draws the backdrop, boxes, icon and
 * texts, places the group and starts the timer that leads to listen. A tap, a key and the
 * destructor all close through remove, where the open flag lets the teardown run once.
 */
#include "module/popups/questPopup.h"

#include <array>

#include "data/data.h"
#include "module/gui/widget.h"
#include "module/language_table.h"
#include "module/pixelFont/pixel_font_box.h"
#include "module/sound/music.h"
#include "module/text_color.h"
#include "platform/files.h"
#include "platform/json.h"
#include "platform/runtime.h"

namespace {

namespace files = platform::files;
using pixel_font_box::Align;

constexpr double deafMs = 300;
constexpr double backdropAlpha = 0.5;
// Virtual pixels.
constexpr double offsetLeft = 48;  // of the default position from the screen's centre
constexpr double offsetUp = 25;
// In the default card of 120 by 46 the inner box leaves a 2 pixel rim: 2 + 116 = 118 across and 22
// + 22 = 44 down. It does not follow the width and height options.
constexpr double innerLeft = 2;
constexpr double innerTop = 22;
constexpr double innerWidth = 116;
constexpr double innerHeight = 22;
constexpr double headTop = 2;
// The icon and name positions count from the inner box's content group, not from the card.
constexpr platform::Point iconTopLeft{1, 0};
constexpr platform::Point nameLeftMiddle{24, 10};
// The name starts at 24, so it ends at 24 + 90 = 114, inside the inner box's 116.
constexpr double nameWidth = 90;

// The braces fill each row by position: language, newJob, nextStep, jobDone. The count in the type
// has to grow with a new row.
constexpr std::array<QuestPopupTexts, 13> texts{{
    {"EN-US", "New job!", "Next Step!", "JOB DONE"},
    {"EN-GB", "New job!", "Next Step!", "JOB DONE"},
    {"DE", "Neuer Auftrag!", "Nächster Schritt!", "AUFTRAG ERLEDIGT"},
    {"ES", "¡Nuevo trabajo!", "¡Siguiente paso!", "TRABAJO HECHO"},
    {"FR", "Nouvelle tâche !", "Étape suivante !", "TÂCHE TERMINÉE"},
    {"IT", "Nuovo lavoro!", "Passo successivo!", "LAVORO FATTO"},
    {"NL", "Nieuwe klus!", "Volgende stap!", "KLUS KLAAR"},
    {"PT-PT", "Novo trabalho!", "Próximo passo!", "TRABALHO FEITO"},
    {"PT-BR", "Novo trabalho!", "Próximo passo!", "TRABALHO FEITO"},
    {"RU", "Новое задание!", "Следующий шаг!", "ЗАДАНИЕ ВЫПОЛНЕНО"},
    {"SV", "Nytt jobb!", "Nästa steg!", "JOBB KLART"},
    {"PL", "Nowe zadanie!", "Następny krok!", "ZADANIE WYKONANE"},
    {"TR", "Yeni görev!", "Sonraki adım!", "GÖREV TAMAM"},
}};

std::string stateTitle(const std::string& state, const std::string& language) {
  return json::getString(json::getObject(json::getObject(data().stateCatalog, state), "title"), language);
}

Json quest(const std::string& id) {
  return json::getObject(data().questCatalog, id);
}

// The headline and the title line of the card's kind.
struct Lines {
  std::string head;
  std::string name;
};

// The flags are tested in order, so startQuest wins over changeStateTo, and that over finishQuest.
// With none set both lines stay empty.
Lines linesFor(const QuestPopupOptions& card) {
  const Data& d = data();
  const std::string language = d.playerLanguage();
  const QuestPopupTexts& words = questPopupTexts(language);
  if (card.startQuest) {
    const Json record = quest(card.theQuest);
    // The pointer leads into record, so that local has to live until the state id is read. A quest
    // without an initial state still gets its headline, over an empty title.
    const Json* first = json::find(record, "initial_state");
    const auto state = first != nullptr ? json::asString(*first) : std::nullopt;
    return {std::string(words.newJob), state ? stateTitle(*state, language) : ""};
  }
  if (card.changeStateTo)
    return {std::string(card.updatedState ? words.nextStep : words.newJob),
            stateTitle(card.theState, language)};
  // Only this headline goes through inBlack; the other kinds pass their words on unchanged.
  if (card.finishQuest)
    return {inBlack(words.jobDone),
            json::getString(json::getObject(quest(card.theQuest), "title"), language)};
  return {};
}

// The downloaded icon of a quest, when its name is one plain file that is there.
std::optional<std::string> iconImage(const std::string& icon) {
  const auto folder = files::path(platform::Folder::documents, "world/quest_icon");
  // Icon "7" is looked up as quest_icon_7.png; without such a file the card is built with no icon.
  const auto file =
      folder ? files::join(*folder, "quest_icon_" + icon + ".png", platform::NameKind::single) : std::nullopt;
  if (!file || !files::isFile(*file)) return std::nullopt;
  return file->string();
}

}  // namespace

const QuestPopupTexts& questPopupTexts(std::string_view language) {
  return language_table::pick(texts, language);
}

std::shared_ptr<questPopup> questPopup::create(QuestPopupOptions options, platform::Group* parent) {
  // build calls shared_from_this, which needs a shared_ptr that already owns the object, so this
  // work cannot move into the constructor.
  std::shared_ptr<questPopup> made(new questPopup(std::move(options)));
  made->build(parent);
  return made;
}

questPopup::~questPopup() {
  remove();
}

void questPopup::build(platform::Group* parent) {
  open = true;
  Data& d = data();
  d.menus.push_back(shared_from_this());
  music::playSound("collectItem");
  // Made before the card's group, so that with no parent given the card lies above it. It covers
  // the whole content area and hears no touch until listen runs.
  backdrop =
      platform::newRect(nullptr, d.contentWidth / 2, d.contentHeight / 2, d.contentWidth, d.contentHeight);
  backdrop->setFillColor(0, 0, 0);
  backdrop->alpha = backdropAlpha;
  platform::Group* own = platform::newGroup(parent);
  group = own;
  // Everything inside the group is laid out in virtual pixels; this scale turns them into screen
  // units.
  own->xScale = own->yScale = d.scaleN;
  own->alpha = alpha;
  background = class_box::create({.width = width, .height = height, .sheetImageName = "blueBoxSheet"}, own);
  background2 = class_box::create({.width = innerWidth,
                                   .height = innerHeight,
                                   .xPosition = innerLeft,
                                   .yPosition = innerTop,
                                   .sheetImageName = "mon_box_sheet"},
                                  own);
  makeIcon();
  makeTexts();
  // Must follow the scaling, because setPosition reads the group's scale. With contentWidth 1080
  // and scaleN 3 the default x is 540 - 48 * 3 = 396.
  setPosition(xPosition.value_or(d.contentWidth / 2 - offsetLeft * d.scaleN),
              yPosition.value_or(d.contentHeight / 2 - offsetUp * d.scaleN));
  // The callback holds a bare this, so remove drops the timer before the card can go away.
  listenDelay = platform::timer::performWithDelay(deafMs, [this](const platform::TimerEvent&) { listen(); });
}

void questPopup::makeIcon() {
  const std::string icon = json::getString(quest(theQuest), "icon");
  if (const auto image = iconImage(icon))
    questIcon = widget::atTopLeft(platform::newImage(background2->contentGroup, *image), iconTopLeft.x,
                                  iconTopLeft.y);
}

void questPopup::makeTexts() {
  const Lines lines = linesFor(*this);
  headText = pixel_font_box::newTextBox(
      "font_7normal_outlined", lines.head,
      {.width = width, .letterSpacing = -1, .wordSpacing = 2, .layer = group.get()});
  headText->setPosition(0, headTop, 0, 0);
  headText->drawText();
  // The title takes one line and is cut off with "..." when it is wider than nameWidth.
  nameText = pixel_font_box::newTextBox("font_5normal_box", inBlack(data().convertText(lines.name)),
                                        {.width = nameWidth,
                                         .textAlign = Align::Left,
                                         .letterSpacing = 1,
                                         .wordSpacing = 2,
                                         .displayedLinesNum = 1,
                                         .layer = background2->contentGroup,
                                         .textCutOff = true,
                                         .textCutOffText = "..."});
  nameText->setPosition(nameLeftMiddle.x, nameLeftMiddle.y, 0, 0.5);
  nameText->drawText();
}

// The backdrop swallows every touch from now on; a touch ending on it closes the card.
void questPopup::listen() {
  listening = true;
  // Touches are claimed in every phase, but only the end of one closes the card. The fade state is
  // not asked, so a hidden card closes on a tap too.
  backdrop->addTouchListener([this](const platform::TouchEvent& event) {
    if (event.phase == platform::TouchPhase::Ended) remove();
    return true;
  });
  // Only a key that closes the card is claimed. The alpha must be exactly 1: a card opened with
  // alpha 0.5 ignores keys until fade("in").
  onKeyEvent = platform::runtime().addKeyListener([this](const platform::KeyEvent& event) {
    const bool closing = event.phase == platform::KeyPhase::Up &&
                         (event.keyName == "escape" || event.keyName == "space") && group &&
                         group->alpha == 1;
    if (closing) remove();
    return closing;
  });
}

void questPopup::fade(std::string_view mode) {
  // The backdrop is not in this group, so the screen stays dark while the card is hidden.
  if (group) group->alpha = mode == "in" ? 1 : 0;
}

void questPopup::setPosition(double x, double y, std::optional<double> ax, std::optional<double> ay) {
  // Anchors given here replace the card's own and hold for later calls as well.
  anchorX = ax.value_or(anchorX);
  anchorY = ay.value_or(anchorY);
  if (group)
    widget::setPosition(*group, width * group->xScale, height * group->yScale, {x, y, anchorX, anchorY});
}

void questPopup::remove() {
  if (!open) return;
  // Cleared before onClose runs, so a callback that calls remove again returns at once.
  open = false;
  // The open menus may hold the last reference.
  const std::shared_ptr<questPopup> keep = weak_from_this().lock();
  // The callback still finds the boxes, texts and group in place; they are taken down after it.
  widget::invoke(onClose);
  listenDelay.reset();
  onKeyEvent.reset();
  listening = false;
  if (platform::Rect* back = backdrop.get()) back->removeSelf();
  backdrop = nullptr;
  data().delistMenu(this);
  // The texts and the icon pointer go before the boxes and the group they were drawn in.
  headText.reset();
  nameText.reset();
  questIcon = nullptr;
  background2.reset();
  background.reset();
  if (platform::Group* own = group.get()) own->removeSelf();
  group = nullptr;
}
