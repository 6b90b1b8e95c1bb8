// The surf game's controls on the player's screen and the end of the game.
#include "scene/world/surf_game.h"

#include <array>
#include <memory>
#include <string_view>

#include "data/data.h"
#include "module/gui/class_button.h"
#include "module/gui/class_popup.h"
#include "module/hooks.h"
#include "module/language_table.h"
#include "module/net/client.h"
#include "platform/display.h"
#include "platform/runtime.h"
#include "scene/world/actor/actor.h"
#include "scene/world/actor/actor_registry.h"
#include "scene/world/actor/actor_surf.h"
#include "scene/world/hud/hud.h"

namespace surf_game {
namespace {

constexpr double exitButtonMargin = 4;
constexpr double boostWidth = 27;
constexpr double boostHeight = 29;
// 52 frames in 8 columns make six full rows and a seventh with four frames. They come in pairs,
// released and held, for fish counts from 0 to 25.
constexpr int boostFrames = 52;
constexpr int boostColumns = 8;
constexpr double boostMargin = 30;
constexpr double boostTouch = 70;
constexpr double boostRestAlpha = 0.5;
// Used both when the surfing starts and when it ends, so the end sets this move time again
// whatever it became in between.
constexpr double surfMoveTime = 200;
constexpr double phoneRunAlpha = 0.5;

struct ExitTexts {
  std::string_view language, title, message, yes, no;
};

// The size is spelled out: a new language needs a higher number as well, and a number above the
// rows given would leave empty entries for the pick to search.
constexpr std::array<ExitTexts, 12> exitTexts{{
    {"EN-US", "Exit Surfing?", "Do you want to stop surfing now?", "Yes", "No"},
    {"DE", "Surfen beenden?", "Möchtest du jetzt mit dem Surfen aufhören?", "Ja", "Nein"},
    {"FR", "Quitter le surf ?", "Veux-tu arrêter de surfer maintenant ?", "Oui", "Non"},
    {"ES", "¿Dejar de surfear?", "¿Quieres dejar de surfear ahora?", "Sí", "No"},
    {"PT-PT", "Sair do surf?", "Queres parar de fazer surf agora?", "Sim", "Não"},
    {"PT-BR", "Sair do surfe?", "Você quer parar de surfar agora?", "Sim", "Não"},
    {"IT", "Smettere di fare surf?", "Vuoi smettere di fare surf adesso?", "Sì", "No"},
    {"NL", "Stoppen met surfen?", "Wil je nu stoppen met surfen?", "Ja", "Nee"},
    {"RU", "Закончить сёрфинг?", "Хочешь закончить сёрфинг сейчас?", "Да", "Нет"},
    {"SV", "Sluta surfa?", "Vill du sluta surfa nu?", "Ja", "Nej"},
    {"PL", "Zakończyć surfowanie?", "Czy chcesz teraz przestać surfować?", "Tak", "Nie"},
    {"TR", "Sörften çıkılsın mı?", "Şimdi sörf yapmayı bırakmak istiyor musun?", "Evet", "Hayır"},
}};

// What the controls keep while they are up.
struct Controls {
  // The group holds only the exit button. The boost button lives in the gamepad's group and is
  // taken down separately.
  platform::Handle<platform::Group> surfButtonGroup;
  std::unique_ptr<class_button> surfResetButton;
  std::unique_ptr<class_button> surfBoostButton;
  platform::Subscription surfOnKeyEvent;
  // Only watched, not owned: the popup may close by itself, and the expired pointer then counts as
  // no open question.
  std::weak_ptr<class_popup> question;
};

Controls& controls() {
  static Controls shown;
  return shown;
}

// Null when there is no HUD or when it is of another kind, so callers test it before touching the
// buttons.
hud* shownHud() {
  return dynamic_cast<hud*>(data().headUpDisplay.get());
}

// Frames count from 1, two for each fish count: no fish gives 1 released and 2 held, three fish
// give 7 and 8, and 25 fish give 51 and 52, the last of the sheet.
int fishFrame(bool held) {
  return data().fishCollected * 2 + (held ? 2 : 1);
}

// Sets frame and alpha together. The alpha also serves as the record of the held state, since
// showFishCount reads it back; changing the held value of 1 here means changing the comparison
// there.
void showBoost(bool held) {
  class_button* button = controls().surfBoostButton.get();
  if (button == nullptr || !button->group) return;
  button->setFrame(fishFrame(held));
  button->group->alpha = held ? 1 : boostRestAlpha;
}

// The boost is sent on release, not on press: pressing only changes the look, and a cancelled
// touch goes back to rest without sending.
void releaseBoost() {
  showBoost(false);
  client::send({{"action", "surfBoost"}, {"space", "user"}});
}

// Reached from the exit button and from Escape, so an open question blocks a second one. "Yes"
// only sends "endSurf"; the controls stay up until endSurfGame or removeSurfButtons runs.
void askToExit() {
  if (const auto asked = controls().question.lock(); asked && asked->isOpen()) return;
  const ExitTexts& texts = language_table::pick(exitTexts, data().playerLanguage());
  controls().question = class_popup::create({.title = std::string(texts.title),
                                             .message = std::string(texts.message),
                                             .leftButtonText = std::string(texts.no),
                                             .rightButtonText = std::string(texts.yes),
                                             .rightButtonFunction = [] {
                                               client::send({{"action", "endSurf"}, {"space", "user"}});
                                             }});
}

void buildExitButton() {
  Controls& shown = controls();
  platform::Group* own = platform::newGroup(nullptr);
  // The exit button's position and size are in unscaled units, and this scale brings them to
  // screen size.
  own->xScale = own->yScale = data().scaleN;
  shown.surfButtonGroup = own;
  shown.surfResetButton = class_button::create({.xPosition = exitButtonMargin,
                                                .yPosition = exitButtonMargin,
                                                .pushable = true,
                                                .imageIconPath = "assets/images/button/icons/close",
                                                .iconWidth = 14,
                                                .iconHeight = 14,
                                                .onTouch = [](const platform::TouchEvent&) { askToExit(); }},
                                               own);
}

// Cuts the sheet row by row from zero-based indexes. Index 10 is column 2 of row 1, so its corner
// is at x 54, y 29; setFrame would call it frame 11.
platform::ImageSheet boostSheetData() {
  platform::ImageSheet sheet;
  for (int frame = 0; frame < boostFrames; ++frame)
    sheet.frames.push_back(
        {(frame % boostColumns) * boostWidth, (frame / boostColumns) * boostHeight, boostWidth, boostHeight});
  return sheet;
}

// The content size is divided by scaleN to get the pad's units, and the anchors of 1 make the
// position the button's lower right corner. A width of 960 at scale 2 gives 480, less the margin
// 450.
void buildBoostButton(platform::Group& pad) {
  const Data& d = data();
  controls().surfBoostButton =
      class_button::create({.width = boostWidth,
                            .height = boostHeight,
                            .xPosition = d.contentWidth / d.scaleN - boostMargin,
                            .yPosition = d.contentHeight / d.scaleN - boostMargin,
                            .anchorX = 1,
                            .anchorY = 1,
                            .alpha = boostRestAlpha,
                            .sheetBackPath = "module/hud/images/surf_sheet",
                            .sheetData = boostSheetData(),
                            .border = platform::Size{boostTouch, boostTouch},
                            .blockSound = true,
                            .onTouch = [](const platform::TouchEvent&) { releaseBoost(); },
                            .onBegan = [](const platform::TouchEvent&) { showBoost(true); },
                            .onCancel = [](const platform::TouchEvent&) { showBoost(false); },
                            .preventOnCancelOnTouch = true},
                           &pad);
  // Creation sets the resting alpha but no frame, so this picks the one for the fish already
  // counted.
  showBoost(false);
  // Offers the same press and release through the shared data, so input that is no touch on the
  // button shows and sends the same. takeDown clears it, or the callbacks would outlast the
  // controls.
  data().surfBoostButton = Data::BoostButton{.press = [] { showBoost(true); }, .release = releaseBoost};
}

// Escape asks the exit question, as the exit button does.
bool onKey(const platform::KeyEvent& event) {
  if (event.keyName != "escape") return false;
  // Acting on Up alone makes one key stroke ask once, while the other phases of Escape are still
  // reported as handled.
  if (event.phase == platform::KeyPhase::Up) askToExit();
  return true;
}

// The buttons and the key go; an open exit question and the fish count stay.
void takeDown() {
  // Can run with nothing up, which is why surfMove calls it before building. The exit button is
  // released before its group is removed.
  Controls& shown = controls();
  shown.surfResetButton.reset();
  if (platform::Group* own = shown.surfButtonGroup.get()) own->removeSelf();
  shown.surfButtonGroup = {};
  shown.surfBoostButton.reset();
  shown.surfOnKeyEvent.reset();
  data().surfBoostButton.reset();
}

// The player sets off in the direction already faced. Speed, stop flag and movement are set before
// playerMovement, which starts the step.
void sendSurfing(actor& player) {
  Data& d = data();
  player.moveTime = surfMoveTime;
  player.stop = false;
  d.movement = player.direction;
  player.playerMovement();
  if (d.headUpDisplay) d.headUpDisplay->fade("in");
}

}  // namespace

// Earlier controls go first, so a repeated "start" leaves no second exit button or key listener.
// Without a HUD the exit button and the key still work; without a gamepad there is just no boost
// button.
void surfMove(actor& player, std::string_view mode) {
  if (mode != "start") return;
  takeDown();
  buildExitButton();
  if (hud* shown = shownHud()) {
    // Hidden for the length of the game; endSurfGame brings it back at half alpha on mobile.
    shown->setRunButtonAlpha(0);
    if (shown->gamepad && shown->gamepad->group) buildBoostButton(*shown->gamepad->group);
  }
  controls().surfOnKeyEvent = platform::runtime().addKeyListener(onKey);
  sendSurfing(player);
}

void showFishCount() {
  const class_button* button = controls().surfBoostButton.get();
  // Keeps the present state while the count changes. The exact comparison holds because showBoost
  // writes either 1 or 0.5.
  if (button != nullptr && button->group) showBoost(button->group->alpha == 1);
}

// Unlike takeDown it also closes an open question and resets the count, so a restart through
// surfMove keeps the fish but an ending does not.
void removeSurfButtons() {
  if (const auto question = controls().question.lock()) question->remove();
  takeDown();
  data().fishCollected = 0;
}

// Each part stands on its own: without a player actor the clock and controls still go, and without
// a HUD the rest is still reset.
void endSurfGame() {
  Data& d = data();
  if (actor* player = actor_registry::player()) {
    actor_surf::removeSurfBoard(*player);
    player->surfMiniGame = false;
    player->isSwimming = false;
    // The sprite parts return to the group's origin, so no shift from the surfing stance stays on
    // the walking player.
    if (platform::Group* parts = player->spritePartGroup.get()) parts->x = parts->y = 0;
    player->moveTime = surfMoveTime;
    player->isRunning = false;
  }
  d.inSurfBoost = false;
  // Goes through the slot that surf_clock::load fills, so this module need not include the clock.
  hooks::call(hooks::slots().world.removeSurfClock);
  removeSurfButtons();
  if (hud* shown = shownHud()) {
    if (shown->summonButton) shown->summonButton->group()->isVisible = true;
    if (d.isMobile) shown->setRunButtonAlpha(phoneRunAlpha);
  }
}

void load() {
  hooks::slots().world.removeSurfButtons = removeSurfButtons;
}

}  // namespace surf_game
