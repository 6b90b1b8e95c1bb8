// The HUD's parts and their layout, its fade, the switch between walking and
// running, and its removal.
#include "scene/world/hud/hud.h"

#include <algorithm>

#include "data/data.h"
#include "module/gui/widget.h"
#include "module/hooks.h"
#include "module/net/client.h"
#include "module/pixelFont/pixel_font_box.h"
#include "platform/console.h"
#include "platform/runtime.h"
#include "scene/world/actor/actor.h"
#include "scene/world/hud/hud_input.h"

namespace {

constexpr double restAlpha = 0.7;
constexpr double walkTime = 200;
constexpr double tabletWidth = 20;
constexpr double tabletHeight = 27;
constexpr int tabletFrames = 3;
constexpr double chatSide = 25;
constexpr double summonX = 2;
constexpr double summonY = 2;
constexpr long long tutorialState = 106;

double screenWidth() {
  return data().contentWidth / data().scaleN;
}

double screenHeight() {
  return data().contentHeight / data().scaleN;
}

// A group on the stage at the HUD's scale, outside its faded group.
platform::Group* overlay() {
  platform::Group* made = platform::newGroup(nullptr);
  made->xScale = made->yScale = data().scaleN;
  return made;
}

const Json& misc() {
  static const Json none = Json::object();
  const Json* found = json::find(data().playerData, "misc");
  return found != nullptr && found->is_object() ? *found : none;
}

// The first job still waits at the tutorial state that keeps the follower away.
bool inTutorialJob() {
  const Json* jobs = json::find(data().playerData, "jobs");
  if (jobs == nullptr || !jobs->is_array() || jobs->empty()) return false;
  const Json& first = jobs->front();
  return json::getInt(first, "state_id") == tutorialState && !json::getBool(first, "done");
}

// Alpha 1 while a touch that began on the button stays on it.
void highlight(class_button& button) {
  button.onBegan = [&button](const platform::TouchEvent&) { button.group->alpha = 1; };
  button.onMoved = [&button](const platform::TouchEvent&, bool inside) {
    button.group->alpha = inside ? 1 : restAlpha;
  };
  button.onCancel = [&button](const platform::TouchEvent&) { button.group->alpha = restAlpha; };
}

}  // namespace

HudSlots& hudSlots() {
  static HudSlots slots;
  return slots;
}

void hud::install() {
  hooks::slots().world.removeHud = [] {
    Data& d = data();
    if (auto* shown = dynamic_cast<hud*>(d.headUpDisplay.get()))
      shown->remove();
    else
      d.headUpDisplay.reset();
  };
  hooks::slots().world.hideTypingPreview = [] {
    if (auto* shown = dynamic_cast<hud*>(data().headUpDisplay.get())) shown->hideTypingPreview();
  };
}

std::shared_ptr<hud> hud::create(HudOptions options, platform::Group* parent) {
  std::shared_ptr<hud> made(new hud(std::move(options)));
  made->build(parent);
  return made;
}

hud::~hud() {
  remove();
}

void hud::build(platform::Group* parent) {
  devConsole = overlay();
  chatGroup = overlay();
  group = platform::newGroup(parent);
  buildTabletButton();
  updateRechargeDisplay();
  emojiBlock = emoji_block::create({.xPosition = screenWidth() - 6,
                                    .yPosition = 34,
                                    .anchorX = 1,
                                    .anchorY = 0,
                                    .height = screenHeight() - 38},
                                   group.get());
  buildChat();
  buildTypingPreview();
  notificationVezuzera = class_notification_display_icon::create(
      {.id = "vezuzeraOff",
       .notificationTypes = {"quest", "evolutionReady", "skillReady", "contactNotification", "dailyJob"},
       .xPosition = 14,
       .yPosition = 0},
      *tabletButton->group);
  if (const auto& make = hudSlots().newSummonBox) summonButton = make(*group);
  if (summonButton) {
    summonButton->group()->x = summonX;
    summonButton->group()->y = summonY;
  }
  callGamePad();
  setPosition(xPosition, yPosition, anchorX, anchorY);
  group->alpha = 0;
  emojiBlock->group->toFront();
}

void hud::buildTabletButton() {
  tabletButton =
      class_button::create({.width = tabletWidth,
                            .height = tabletHeight,
                            .xPosition = screenWidth() - 6,
                            .yPosition = 2,
                            .anchorX = 1,
                            .anchorY = 0,
                            .alpha = restAlpha,
                            .sheetBackPath = "assets/images/tablet/vezuzera_sheet",
                            .sheetData = *platform::ImageSheet::grid(
                                "", tabletWidth, tabletHeight, tabletFrames, tabletWidth * tabletFrames)},
                           group.get());
  highlight(*tabletButton);
  tabletButton->onTouch = [](const platform::TouchEvent&) { callTablet(); };
}

void hud::buildChat() {
  chat = class_button::create({.width = chatSide,
                               .height = chatSide,
                               .xPosition = 3,
                               .yPosition = 32,
                               .alpha = restAlpha,
                               .imageBackPath = "module/hud/images/chat_icon",
                               .border = platform::Size{30, 20}},
                              group.get());
  highlight(*chat);
  chat->onTouch = [this](const platform::TouchEvent&) {
    chat->group->alpha = restAlpha;
    callChatKeyboard();
  };
}

void hud::buildTypingPreview() {
  const double width = screenWidth();
  platform::Rect* preview = widget::atTopLeft(platform::newRect(chatGroup.get(), 0, 0, width, 16), 0, 0);
  preview->alpha = 0.9;
  preview->setStrokeColor(0.35, 0.35, 0.36, 1);
  preview->strokeWidth = 1;
  preview->isVisible = false;
  typingPreview = preview;
  chatPreviewText = pixel_font_box::newTextBox("font_7normal_box", "",
                                               {.width = width - 4,
                                                .textAlign = pixel_font_box::Align::Left,
                                                .letterSpacing = -1,
                                                .wordSpacing = 3,
                                                .layer = chatGroup.get(),
                                                .anchorX = 0,
                                                .anchorY = 0});
  chatPreviewText->setPosition(2, -2);
  if (platform::Group* text = chatPreviewText->getGroup()) text->isVisible = false;
}

void hud::callGamePad() {
  gamepad.reset();
  gamepad = gamepad::create({.headUpDisplay = this}, group.get());
}

void hud::setPosition(double x, double y, double anchorFractionX, double anchorFractionY) {
  if (platform::Group* own = group.get())
    widget::setPosition(*own, width.value_or(data().contentWidth), height.value_or(data().contentHeight),
                        {x, y, anchorFractionX, anchorFractionY});
}

void hud::updateRechargeDisplay() {
  const long long recharges = json::getInt(misc(), "recharges", 0);
  if (tabletButton) tabletButton->setFrame(static_cast<int>(std::clamp(recharges, 1LL, 3LL)));
}

void hud::showRunFrame(bool moving) {
  if (gamepad) gamepad->showRunFrame(moving);
}

void hud::setRunButtonAlpha(double alpha) {
  if (gamepad && gamepad->actionRun) gamepad->actionRun->group->alpha = alpha;
}

void hud::setSummonButtonAlpha(double alpha) {
  if (summonButton) summonButton->group()->alpha = alpha;
}

void hud::raiseDevConsole() {
  if (platform::Group* console = devConsole.get()) console->toFront();
}

void hud::hideTypingPreview() {
  if (platform::Rect* preview = typingPreview.get()) preview->isVisible = false;
}

bool hud::chatOff() {
  return json::getBool(misc(), "online_off");
}

void hud::clearHeldKeys() {
  keyDown = keyLeft = keyUp = keyRight = false;
}

void hud::listen() {
  keyListener = platform::runtime().addKeyListener(
      [this](const platform::KeyEvent& event) { return keyEvents(event); });
}

void hud::fade(std::string_view mode) {
  clearHeldKeys();
  if (mode == "out") {
    if (summonButton) summonButton->fade("out");
    data().movement = Data::movementStop;
    keyListener.reset();
    keyEventActive = false;
    if (platform::Group* own = group.get()) own->alpha = 0;
    return;
  }
  refreshParty();
  if (group.get() == nullptr) return;
  group->alpha = 1;
  if (!keyEventActive) {
    keyEventActive = true;
    listen();
  }
  showParts();
  raiseDevConsole();
}

void hud::showParts() {
  const actor* player = hud_input::player();
  const bool surfing = player != nullptr && player->surfMiniGame;
  tabletButton->group->isVisible = true;
  if (summonButton) summonButton->group()->isVisible = !inTutorialJob() && !surfing;
  emojiBlock->group->isVisible = !chatOff();
  chat->group->isVisible = !chatOff();
}

// After a duel the party may have changed: ask once, and the summon icon follows.
void hud::refreshParty() {
  Data& d = data();
  const auto& link = client::socket();
  if (!d.refreshPartyOnHudFadeIn || !link) return;
  d.refreshPartyOnHudFadeIn = false;
  partyReply = link->functionList().bind("getUserParty", [this](Json& reply) { onParty(reply); });
  link->send({{"action", "getUserParty"}});
}

void hud::onParty(const Json& reply) {
  const Json* result = json::find(reply, "result");
  if (result == nullptr || !result->is_array()) {
    platform::console::print("getUserParty reply without a party list");
    return;
  }
  data().playerParty = *result;
  updateSummonIcon();
}

void hud::updateSummonIcon() {
  if (summonButton) summonButton->updateIcon();
}

void hud::manageRun(std::string_view mode) {
  actor* player = hud_input::player();
  if (player == nullptr) return;
  const Data& d = data();
  const bool run = mode == "run";
  if (!run) {
    player->refreshSequence = true;
    player->moveTime = walkTime;
    player->isRunning = false;
  } else if (d.runTime >= d.runStartFromMinimum) {
    player->moveTime = d.runSpeed;
    player->isRunning = true;
    platform::Rect* line = player->overhead ? player->overhead->runTimeLine.get() : nullptr;
    if (line != nullptr && player->isMoving) line->isVisible = true;
  }
  if (gamepad) gamepad->showRunState(run, player->isMoving);
}

void hud::remove() {
  if (removed) return;
  removed = true;
  const std::shared_ptr<hud> keep = weak_from_this().lock();  // the record may hold the last reference
  keyListener.reset();
  keyEventActive = false;
  partyReply.reset();
  inventoryReply.reset();
  if (vezuzera) vezuzera->remove();  // its close callback sees `removed` and does nothing
  vezuzera.reset();
  gamepad.reset();
  emojiBlock.reset();
  summonButton.reset();
  notificationVezuzera.reset();
  tabletButton.reset();
  chat.reset();
  chatPreviewText.reset();
  for (platform::Group* overlayGroup : {devConsole.get(), chatGroup.get(), group.get()})
    if (overlayGroup != nullptr) overlayGroup->removeSelf();
  if (data().headUpDisplay.get() == this) data().headUpDisplay.reset();
}
