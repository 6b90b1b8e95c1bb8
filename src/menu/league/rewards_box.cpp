/*
 * Sorts a week's rewards into three bands of places and draws the header box that shows the first
 * two rewards of a band. bandOf turns a place into its band, and bandRewards picks the entries
 * marked for that band. For the box, create runs build, which sets the group before anything else
 * because addReward hangs its icons and amounts on it. The destructor goes through remove, so an
 * explicit call beforehand leaves it nothing to do.
 */
#include "menu/league/rewards_box.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "data/item_records.h"
#include "module/itemInfoPopup.h"
#include "module/pixelFont/pixel_font_box.h"
#include "module/text_color.h"
#include "platform/json.h"
#include "scene/world/script/script_fields.h"

using script_fields::fieldOf;

namespace {

constexpr double iconSide = 10;
constexpr double secondFromRight = 24;
constexpr double rightMargin = 2;

// The reward_rank that marks a band's entries. The low band has no rank of its own and gives
// nullopt.
std::optional<long long> bandRank(RankBand band) {
  switch (band) {
    case RankBand::top:
      return 3;
    case RankBand::middle:
      return 10;
    case RankBand::low:
      break;
  }
  return std::nullopt;
}

}  // namespace

// There is no lower bound, so zero or a negative place counts as top.
RankBand bandOf(long long place) {
  if (place <= 3) return RankBand::top;
  return place <= 10 ? RankBand::middle : RankBand::low;
}

std::vector<LeagueReward> bandRewards(const Json& rankRewards, RankBand band) {
  std::vector<LeagueReward> rewards;
  const std::optional<long long> wanted = bandRank(band);
  for (const Json& entry : json::asList(rankRewards)) {
    if (!entry.is_object()) continue;
    const std::optional<long long> rank = json::asInteger(fieldOf(entry, "reward_rank"));
    // The low band takes whatever is marked neither 3 nor 10, which includes entries whose
    // reward_rank is missing or no integer, because an empty optional differs from both.
    const bool inBand = wanted ? rank == wanted : rank != 3 && rank != 10;
    if (inBand)
      rewards.push_back(
          {.currency = fieldOf(entry, "reward_id"), .quantity = json::getInt(entry, "reward_quantity", 0)});
  }
  return rewards;
}

std::string rewardIcon(const Json& rewardId) {
  // An id that is no integer counts as 0 and goes on to the item icon lookup; when that finds
  // nothing, the path is empty.
  switch (json::asInteger(rewardId).value_or(0)) {
    case 16:
      return "assets/images/money/currency_11.png";
    case 17:
      return "assets/images/money/currency_22.png";
    case 407:
      return "assets/images/money/currency_33.png";
    default:
      return item_records::iconFile(rewardId).value_or("");
  }
}

std::unique_ptr<rewards_box> rewards_box::create(RewardsBoxOptions options, platform::Group& parent) {
  std::unique_ptr<rewards_box> made(new rewards_box(std::move(options)));
  made->build(parent);
  return made;
}

rewards_box::~rewards_box() {
  remove();
}

void rewards_box::build(platform::Group& parent) {
  platform::Group* own = platform::newGroup(&parent);
  group = own;
  own->x = x;
  own->y = y;
  back = class_box::create({.width = width, .height = height, .sheetImageName = "whiteBoxSheet"}, own);
  label = pixel_font_box::newTextBox("font_5normal_box", inBlack("Rewards:"), {.layer = own});
  label->setPosition(3, height / 2, 0, 0.5);
  label->drawText();
  // The label starts at 3, so adding 6 to its width leaves a gap of 3 before the icon.
  if (!rewards.empty()) addReward(rewards[0], label->getWidth() + 6);
  if (rewards.size() > 1) addReward(rewards[1], std::nullopt);
}

// Without a left edge the reward stands secondFromRight from the box's right
// end, or further left when its amount would otherwise run past that end.
void rewards_box::addReward(const LeagueReward& reward, std::optional<double> leftEdge) {
  platform::Group* own = group.get();
  auto amount = pixel_font_box::newTextBox("font_5normal_box", inBlack(std::to_string(reward.quantity)),
                                           {.layer = own});
  // The amount is created first because its width decides the place. With width 130, an amount 8
  // wide gives min(106, 109) = 106, while one 20 wide gives min(106, 97) = 97, so its text runs
  // from 108 to 128 and keeps the right margin of 2.
  const double left = leftEdge.value_or(
      std::min(width - secondFromRight, width - rightMargin - iconSide - 1 - amount->getWidth()));
  platform::Image* icon = platform::newImageRect(own, rewardIcon(reward.currency), iconSide, iconSide);
  icon->anchorX = 0;
  icon->x = left;
  icon->y = height / 2;
  icon->isHitTestable = true;
  // The id is copied into the listener, since the reward reference does not last until a touch.
  icon->addTouchListener([itemId = reward.currency](const platform::TouchEvent& event) {
    if (event.phase == platform::TouchPhase::Ended) itemInfoPopup::create({.itemId = itemId});
    return true;
  });
  icons.push_back(icon);
  amount->setPosition(left + iconSide + 1, height / 2, 0, 0.5);
  amount->drawText();
  amounts.push_back(std::move(amount));
}

void rewards_box::remove() {
  amounts.clear();
  icons.clear();
  label.reset();
  back.reset();
  if (platform::Group* own = group.get()) own->removeSelf();
  group = nullptr;
}
