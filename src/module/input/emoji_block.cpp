#include "module/input/emoji_block.h"

#include "data/data.h"
#include "module/gui/widget.h"
#include "module/net/client.h"
#include "module/net/socket_manager.h"
#include "module/sound/sound_service.h"
#include "platform/shapes.h"
#include "scene/battle/duel_requests.h"

namespace {

// The player's actor, while it exists.
struct OwnAvatar {
  std::function<void(int)> show;
  Json userId;
};

OwnAvatar& ownAvatar() {
  static OwnAvatar own;
  return own;
}

void send(Json message) {
  if (const auto& link = client::socket()) link->send(message);
}

// The player's user id as the player record holds it.
Json userId() {
  const Json* misc = json::find(data().playerData, "misc");
  const Json* id = misc ? json::find(*misc, "user_id") : nullptr;
  return id ? *id : Json();
}

// The host id of the battle (`duel` of the player record).
Json duelHostId() {
  const Json* duel = json::find(data().playerData, "duel");
  const Json* host = duel ? json::find(*duel, "hostId") : nullptr;
  return host ? *host : Json();
}

}  // namespace

std::optional<std::string> emojiImagePath(long long n) {
  if (n < 1 || n > emoji_block::count) return std::nullopt;
  return "assets/images/emojis/" + std::to_string(n) + ".png";
}

void emoji_block::setShowOwnEmoji(std::function<void(int)> show, Json userId) {
  ownAvatar() = {std::move(show), std::move(userId)};
}

std::unique_ptr<emoji_block> emoji_block::create(EmojiBlockOptions options, platform::Group* parent) {
  std::unique_ptr<emoji_block> made(new emoji_block(std::move(options)));
  made->build(parent);
  return made;
}

emoji_block::~emoji_block() {
  remove();
}

void emoji_block::build(platform::Group* parent) {
  platform::Group* own = platform::newGroup(parent);
  group = own;
  groupBox = platform::newGroup(own);
  groupBox->isVisible = false;
  const auto sheet = platform::ImageSheet::grid("assets/images/emojis/opener.png", 18, 18, 2, 36);
  opener = widget::atTopLeft(platform::newSprite(own, sheet, {}), openerX.value_or(player ? 0 : 20),
                             openerY.value_or(0));
  opener->setFrame(1);
  opener->alpha = 0.7;
  opener->addTouchListener([this](const platform::TouchEvent& event) { return openerTouch(event); });
  background = class_box::create({.width = width,
                                  .height = height - 18,
                                  .xPosition = -1,
                                  .yPosition = 20,
                                  .sheetImageName = "blueBoxSheet"},
                                 groupBox);
  ::scrollView& list = ::scrollView::create({.width = width,
                                             .height = height - 20,
                                             .hideBackground = true,
                                             .horizontalScrollDisabled = true,
                                             .friction = 0.972},
                                            groupBox);
  widget::atTopLeft(&list.window(), 0, 21);
  scrollView = &list;
  makeEmojis();
  setPosition(xPosition, yPosition);
}

void emoji_block::makeEmojis() {
  for (int n = 1; n <= count; ++n) {
    const int row = (n + 1) / 2;
    emojis.push_back(class_button::create({.width = 18,
                                           .height = 18,
                                           .xPosition = n % 2 == 1 ? 9.0 : 29.0,
                                           .yPosition = 9 + 19.0 * (row - 1),
                                           .anchorX = 0.5,
                                           .anchorY = 0.5,
                                           .imageBackPath = "assets/images/emojis/" + std::to_string(n),
                                           .onTouch = [this, n](const platform::TouchEvent&) { choose(n); },
                                           .onMoved =
                                               [this](const platform::TouchEvent& event, bool) {
                                                 if (scrollView) scrollView->takeFocusOnDrag(event);
                                               }}));
    emojis.back()->id = n;
    scrollView->insert(*emojis.back()->group);
  }
}

bool emoji_block::openerTouch(const platform::TouchEvent& event) {
  if (event.phase == platform::TouchPhase::Began) sound_service::playSound("tap");
  if (event.phase == platform::TouchPhase::Ended) {
    sound_service::playSound("tap");
    toggle();
  }
  return true;
}

void emoji_block::toggle() {
  const bool open = state == "closed";
  state = open ? "opened" : "closed";
  groupBox->isVisible = open;
  opener->setFrame(open ? 2 : 1);
  opener->alpha = open ? 1 : 0.7;
}

void emoji_block::choose(int n) {
  if (battle) {
    const std::string name = json::getString(json::getObject(data().playerData, "misc"), "user_name");
    send(duel_requests::spectatorEmote(userId(), duelHostId(), n, name));
    return;
  }
  // Without the player's actor there is no one to show it over, and no one to send it for.
  const OwnAvatar own = ownAvatar();
  if (!own.show) return;
  own.show(n);
  send({{"action", "uEmote"}, {"space", "user"}, {"emojiNum", n}, {"userId", own.userId}});
}

void emoji_block::setPosition(double x, double y, std::optional<double> ax, std::optional<double> ay) {
  if (group) widget::setPosition(*group, width, height, {x, y, ax.value_or(anchorX), ay.value_or(anchorY)});
}

void emoji_block::remove() {
  emojis.clear();
  background.reset();
  scrollView = nullptr;
  opener = nullptr;
  groupBox = nullptr;
  if (platform::Group* own = group.get()) own->removeSelf();
  group = nullptr;
}
