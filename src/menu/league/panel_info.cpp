/*
 * Shows the card of the row selected in the ranking list. A selection is sent to the server as a
 * request for the player's data, with one request under way at a time, and the reply clears the
 * card and builds it again with avatar, texts and stats. When the own row carries a final rank, a
 * taller card with a claim button takes the place of the stats. A claim runs from the server's
 * reply through one popup per reward to a refresh of the whole screen, which replaces this card
 * too. Callbacks that can outlast the card hold the screen weakly.
 */
#include "menu/league/panel_info.h"

#include <utility>

#include "data/data.h"
#include "data/item_records.h"
#include "menu/league/league.h"
#include "menu/league/league_texts.h"
#include "menu/vezuzera/vezuzera.h"
#include "module/grantPopup.h"
#include "module/gui/widget.h"
#include "module/hooks.h"
#include "module/itemInfoPopup.h"
#include "module/net/client.h"
#include "module/pixelFont/pixel_font_box.h"
#include "module/text_color.h"
#include "platform/console.h"
#include "scene/world/script/script_fields.h"

using pixel_font_box::Align;
using script_fields::fieldOf;

namespace {

constexpr long long badgeItem = 363;
// Half of the extra height goes above the normal card and half below it.
constexpr double rewardCardExtra = 26;
constexpr const char* separatorImage = "assets/images/other/seperator_white_blue.png";

}  // namespace

namespace rank {

std::unique_ptr<panel_info> panel_info::init(PanelInfoOptions options, platform::Group& parent) {
  std::unique_ptr<panel_info> made(new panel_info(std::move(options)));
  made->build(parent);
  return made;
}

panel_info::~panel_info() {
  remove();
}

void panel_info::build(platform::Group& parent) {
  platform::Group* own = platform::newGroup(&parent);
  group = own;
  // Invisible until the first answer, and swallowing touches all along.
  own->alpha = 0;
  back = class_box::create(
      {.width = width, .height = height, .sheetImageName = "blueBoxSheet", .touchBlocker = true}, own);
  // Held weakly, so the hook in the global data does not keep a closed screen alive. The lock in
  // the hook keeps the screen alive until refresh returns, although refresh closes it.
  const std::weak_ptr<league> screen = selfRef;
  data().leagueMenuOpenForRefresh = [screen] {
    if (const std::shared_ptr<league> open = screen.lock()) open->refresh();
  };
  setPosition(x, y, anchorX, anchorY);
}

void panel_info::setPosition(double atX, double atY, double fractionX, double fractionY) {
  x = atX;
  y = atY;
  anchorX = fractionX;
  anchorY = fractionY;
  if (platform::Group* own = group.get())
    widget::setPosition(*own, width, height, {atX, atY, fractionX, fractionY});
}

void panel_info::setSelection(const user_box& row) {
  // Everything needed later is copied out of the row, because the list may drop the row before the
  // reply comes.
  LeagueSelection selection{.userId = row.userId,
                            .name = json::getString(row.UserBoxOptions::contactsData, "user_name"),
                            .prestige = row.prestige ? Json(*row.prestige) : Json(),
                            .entry = row.UserBoxOptions::contactsData};
  // Only the newest waiting selection is kept. If A is being asked and the player taps B and then
  // C, B is overwritten, the reply for A is not shown and C is asked next.
  if (pending()) {
    queued = std::move(selection);
    return;
  }
  ask(std::move(selection));
}

void panel_info::ask(LeagueSelection selection) {
  const auto& link = client::socket();
  // Returns before `asked` is set, so a later selection is not queued behind a request that was
  // never sent.
  if (!link) return platform::console::print("getInfoData: no game link");
  asked = std::move(selection);
  infoReply = link->functionList().bind("getInfoData", [this](Json& reply) {
    // Moved to a local first, since `asked` must be empty again before the next request can start.
    const LeagueSelection answered = std::move(*asked);
    asked.reset();
    infoReply = {};
    // The latest selection made meanwhile is asked now, so the card follows the lit row.
    if (queued) return ask(*std::exchange(queued, std::nullopt));
    fill(answered, json::getObject(reply, "result"));
  });
  // Sent after the handler is bound, so the reply finds it in place.
  link->send({{"action", "getInfoData"}, {"space", "user"}, {"userId", asked->userId}});
}

void panel_info::fill(const LeagueSelection& selection, const Json& result) {
  group->alpha = 1;
  // These values are kept in the card because openMap needs them long after the reply is gone.
  userId = selection.userId;
  lastOutsideMap = fieldOf(result, "last_outside_map");
  lastOutsideTransition = fieldOf(result, "last_outside_transition");
  userX = fieldOf(result, "user_x");
  userY = fieldOf(result, "user_y");
  userMapId = fieldOf(result, "map_id");
  finalRank = fieldOf(selection.entry, "final_rank");
  // Must come before anything new is made: it removes what the members point at.
  clearShown();
  userBoxContactsData = selection.entry;
  flattenCustomization(userBoxContactsData);
  makeAvatar();
  Json record = result;
  favoriteEvo = id_parts::favoriteEvo(group.get(), record, "League card");
  if (favoriteEvo != nullptr) {
    // 20 to the right of the avatar's x and 12 above its y.
    favoriteEvo->x = width / 2 - 6 + 20;
    favoriteEvo->y = 56 - 12;
    // The order matters: the figure goes to the back first and the card's box after it, so the box
    // ends up behind the figure. The other way round the box would cover it.
    favoriteEvo->toBack();
    back->group->toBack();
  }
  makeTexts(selection, result);
  stats.make(
      group.get(), {.left = 4, .top = height - 4 - 40, .width = width - 8}, result, [this] { openMap(); },
      [] { itemInfoPopup::create({.itemId = badgeItem}); });
  // Comes after makeTexts, which creates the dot and the time line it fills.
  setOnlineStatus(userId, json::getNumber(result, "last_logoff"));
  const bool ownRow = sameUser(userId, ownUserId());
  // Only the own row with a final rank offers a reward; another player's rank shows the normal
  // stats.
  if (!finalRank.is_null() && ownRow) makeRewardCard();
}

void panel_info::clearShown() {
  claimable.clear();
  // The amounts stand on the claim button, so the texts go before the button.
  rewardTexts.clear();
  claimRewardButton.reset();
  back2.reset();
  stats.clear();
  timeText.reset();
  nameText.reset();
  titleText.reset();
  prestigeText.reset();
  serverText.reset();
  for (platform::DisplayObject* part :
       {static_cast<platform::DisplayObject*>(playerGroup),
        static_cast<platform::DisplayObject*>(favoriteEvo), static_cast<platform::DisplayObject*>(flag),
        static_cast<platform::DisplayObject*>(prestigeIcon), static_cast<platform::DisplayObject*>(worldIcon),
        static_cast<platform::DisplayObject*>(rewardsGroup), static_cast<platform::DisplayObject*>(dot.inner),
        static_cast<platform::DisplayObject*>(dot.outer)})
    if (part != nullptr) part->removeSelf();
  // These are plain pointers to removed objects. Cleared, they let the next call skip them.
  playerGroup = rewardsGroup = nullptr;
  favoriteEvo = nullptr;
  flag = prestigeIcon = worldIcon = nullptr;
  dot = {};
  // The reward card hides the normal box, so it is shown again for the next selection. This is
  // also why `back` must exist here.
  back->setVisibility(1, true);
}

void panel_info::makeAvatar() {
  playerGroup = platform::newGroup(group.get());
  playerGroup->x = width * 0.5 - 6;
  playerGroup->y = 56;
  avatar::createSpriteLayers(figure, userBoxContactsData, *playerGroup);
}

std::unique_ptr<pixel_font_box::TextBox> panel_info::text(const char* font, const std::string& shown,
                                                          double atX, double atY, double fractionX,
                                                          pixel_font_box::TextBoxOptions options) {
  options.layer = group.get();
  // Without a width the alignment follows the anchor: right for 1, left for everything else. With
  // a width the caller's own alignment stays.
  if (!options.width) options.textAlign = fractionX == 1 ? Align::Right : Align::Left;
  auto box = pixel_font_box::newTextBox(font, shown, std::move(options));
  box->setPosition(atX, atY, fractionX, 0);
  box->drawText();
  return box;
}

void panel_info::makeTexts(const LeagueSelection& selection, const Json& result) {
  platform::Group* own = group.get();
  dot.make(*own, 4, 4);
  // Left empty here; setOnlineStatus writes the time.
  timeText = text("font_5normal_box", "", 10, 3, 0);
  nameText = text("font_7normal_outlined", selection.name, 4, 9, 0,
                  {.width = 100, .textAlign = Align::Left, .displayedLinesNum = 1, .literal = true});
  // An unknown or absent title id leaves the title line empty.
  const Json* title = json::find(data().catalogUserTitle,
                                 json::asString(fieldOf(selection.entry, "user_title_id")).value_or(""));
  titleText = text("font_5normal_box", inBlack(title ? json::getString(*title, "title_text") : ""), 4, 21, 0,
                   {.width = 100, .textAlign = Align::Left, .displayedLinesNum = 1});
  if (const auto image = id_parts::miniFlag(json::getString(result, "language")))
    flag = widget::atTopLeft(platform::newImage(own, *image), 4, 30);
  platform::Image* prestige = platform::newImage(own, "assets/images/other/p.png", width - 5, 4);
  prestige->anchorX = 1;
  prestige->anchorY = 0;
  // The number's right edge stands 2 left of the icon, so longer numbers grow to the left. A
  // missing value shows as 0.
  prestigeText =
      text("font_5normal_outlined",
           std::to_string(json::toInteger(json::asNumber(selection.prestige).value_or(0)).value_or(0)),
           width - 5 - prestige->width - 2, 3, 1);
  platform::Image* world = platform::newImage(own, "assets/images/button/icons/world.png", width - 5, 14);
  world->anchorX = 1;
  world->anchorY = 0;
  serverText = text("font_4normal", inBlack(json::getString(result, "server_id")),
                    width - 5 - world->width - 2, 14, 1);
  prestigeIcon = prestige;
  worldIcon = world;
}

// An online player gets the dot and no time; otherwise the line tells how long ago the last logoff
// was, measured against the game's current timestamp and not the device clock.
void panel_info::setOnlineStatus(const Json& id, double lastLogoff) {
  const bool online = listedOnline(id);
  dot.show(online);
  if (!timeText) return;
  const double since = json::getNumber(data().currentTime, "timestamp") - lastLogoff;
  timeText->setText(online ? "" : inBlack(timeSince(since)));
  timeText->drawText();
}

void panel_info::makeRewardCard() {
  stats.show(false);
  back->setVisibility(0);
  // For a height of 120 the box is 146 high and starts at -13, so it reaches down to 133.
  const double tall = height + rewardCardExtra;
  back2 = class_box::create({.width = width,
                             .height = tall,
                             .yPosition = -rewardCardExtra / 2,
                             .sheetImageName = "blueBoxSheet",
                             .touchBlocker = true},
                            group.get());
  // As with the figure, the last one sent back lies deepest: the hidden normal box, then the
  // taller one, then the card's contents.
  back2->group->toBack();
  back->group->toBack();
  rewardsGroup = platform::newGroup(group.get());
  const double under = 66;
  widget::atTopLeft(platform::newImageRect(rewardsGroup, separatorImage, width - 8, 1), 4, under);
  const LeagueTexts& words = leagueTexts(data().playerLanguage());
  const long long place = json::asInteger(finalRank).value_or(0);
  rewardTexts.push_back(text("font_7battle", std::string(words.congratulations), width / 2, under + 3, 0.5));
  rewardTexts.push_back(text("font_5normal_outlined",
                             std::string(words.yourRank) + ": #" + std::to_string(place), width / 2,
                             under + 15, 0.5));
  widget::atTopLeft(platform::newImageRect(rewardsGroup, separatorImage, width - 8, 1), 4, under + 25);
  // These rewards, taken from the local reward table, only label the button. What is granted comes
  // from the reply to the claim.
  claimable = bandRewards(data().rankRewards, bandOf(place));
  // With a height of 120 this is 146 - 13 - 4 = 129, which is 4 above the taller box's lower edge.
  makeClaimButton(claimable, tall - rewardCardExtra / 2 - 4);
}

void panel_info::makeClaimButton(const std::vector<LeagueReward>& rewards, double bottom) {
  claimRewardButton =
      class_button::create({.width = 114,
                            .height = 30,
                            .xPosition = width / 2,
                            .yPosition = bottom,
                            .anchorX = 0.5,
                            .anchorY = 1,
                            .imageBackPath = "assets/images/gui/button/green_114x30",
                            .pushable = true,
                            .titleText = std::string(leagueTexts(data().playerLanguage()).collect),
                            .titleFont = "font_5normal_outlined",
                            .textAdjustY = rewards.empty() ? 0.0 : -6.0,
                            .touchSound = "tap",
                            .onTouch = [this](const platform::TouchEvent&) { claim(); }},
                           group.get());
  // The face's amounts: the first two rewards, centred under the caption.
  platform::Group* face = platform::newGroup(claimRewardButton->group.get());
  double left = 0;
  // Further rewards have no place on the face but are still granted by the claim.
  for (size_t i = 0; i < rewards.size() && i < 2; ++i) {
    platform::Image* icon = platform::newImageRect(face, rewardIcon(rewards[i].currency), 10, 10);
    widget::atTopLeft(icon, left, 0);
    auto amount = pixel_font_box::newTextBox("font_5normal_outlined", std::to_string(rewards[i].quantity),
                                             {.layer = face});
    amount->setPosition(left + 11, 1, 0, 0);
    amount->drawText();
    // Each reward takes 11 for the icon, then its number and a gap of 4.
    left += 11 + amount->getWidth() + 4;
    // Kept with the other texts, because the local would be destroyed at the end of the loop pass.
    rewardTexts.push_back(std::move(amount));
  }
  // The gap after the last number is taken off before centring. Two numbers 10 wide bring `left`
  // to 50, so the content is 46 wide and starts at (114 - 46) / 2 = 34.
  face->x = (114 - (left - 4)) / 2;  // the button's children stand from its top-left corner
  face->y = 16;
}

void panel_info::claim() {
  // A second tap while a claim is under way is ignored.
  if (claiming()) return;
  const auto& link = client::socket();
  if (!link) return platform::console::print("weeklyRankingClaimReward: no game link");
  // Raised only once there is a link, so a failed attempt leaves the screen usable. It stays up
  // through the reply and the popups until the claim is finished.
  touchBlocker = class_touch_blocker::create({.background = "empty"});
  claimReply = link->functionList().bind("weeklyRankingClaimReward", [this](Json& reply) {
    claimReply = {};
    std::vector<LeagueReward> rewards;
    for (const Json& entry : json::asList(json::getArray(reply, "rewards")))
      rewards.push_back(
          {.currency = fieldOf(entry, "reward_id"), .quantity = json::getInt(entry, "reward_quantity", 0)});
    grantNext(std::move(rewards), 0);
  });
  link->send({{"action", "weeklyRankingClaimReward"}, {"space", "user"}});
}

// Handles one reward per call and continues when its popup closes. Two rewards run as 0, 1 and
// then 2, which is past the end and finishes the claim; an empty list finishes at once.
void panel_info::grantNext(std::vector<LeagueReward> rewards, size_t next) {
  if (next >= rewards.size()) return finishClaim();
  // Copied, because the list itself moves into the close callback.
  const LeagueReward reward = rewards[next];
  item_records::add(reward.currency, reward.quantity);
  grantPopup::create({.theType = "item",
                      .itemId = reward.currency,
                      .quantity = reward.quantity,
                      .text = "get",
                      .onClose = [screen = selfRef, rewards = std::move(rewards), next]() mutable {
                        // If the screen was closed behind the popup, the chain ends here.
                        const std::shared_ptr<league> open = screen.lock();
                        if (open && open->panelInfo) open->panelInfo->grantNext(std::move(rewards), next + 1);
                      }});
}

// The new league takes this card with the old one: nothing of it is touched after the refresh.
void panel_info::finishClaim() {
  if (const auto tablet = std::dynamic_pointer_cast<vezuzera>(vezuzeraRef.lock())) tablet->updateMoney();
  // The hook is copied before the call: the refresh removes this card, and remove() clears the
  // stored hook while it would still be running.
  if (const auto refresh = data().leagueMenuOpenForRefresh) return refresh();
  // Reached only without a hook, when no refresh takes the blocker away with the old card.
  touchBlocker.reset();
}

void panel_info::openMap() {
  const std::shared_ptr<league> screen = selfRef.lock();
  if (!screen) return;
  // Hidden before the map opens; the map's close callback shows the screen again, through a weak
  // reference so that the map does not keep the league alive.
  screen->hide(true);
  const std::weak_ptr<league> weak = screen;
  screen->mapScreen = hooks::slots().worldMap.open
                          ? hooks::slots().worldMap.open({.blockRescueButton = true,
                                                          .userId = userId,
                                                          .userCustomization = userBoxContactsData,
                                                          .userMapId = userMapId,
                                                          .userX = userX,
                                                          .userY = userY,
                                                          .lastOutsideMap = lastOutsideMap,
                                                          .lastOutsideTransition = lastOutsideTransition,
                                                          .onRemoveCallback =
                                                              [weak] {
                                                                if (const auto shown = weak.lock())
                                                                  shown->hide(false);
                                                              }})
                          : nullptr;
  // Without a map no close callback will come, so the screen has to be shown again here.
  if (!screen->mapScreen.lock()) {
    platform::console::print("League card: the world map screen is not available");
    screen->hide(false);
  }
}

void panel_info::remove() {
  // A second call, such as the destructor's after an explicit remove, stops here. Otherwise it
  // would clear a refresh hook that a newer card has set in the meantime.
  if (!group.get() && !touchBlocker) return;
  // The reply handlers capture this card, so they are dropped before its parts go.
  infoReply = {};
  claimReply = {};
  asked.reset();
  queued.reset();
  touchBlocker.reset();
  // clearShown uses the box, so it must run before `back` is reset.
  if (back) clearShown();
  back.reset();
  data().leagueMenuOpenForRefresh = nullptr;
  if (platform::Group* own = group.get()) own->removeSelf();
  group = nullptr;
}

}  // namespace rank
