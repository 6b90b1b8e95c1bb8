#pragma once
// The band header of the weekly league: "Rewards:" and the first two
// rewards of the places under it, each icon opening its item's popup; and
// the rules of the bands the headers and the reward card share.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "module/gui/class_box.h"
#include "module/pixelFont/text_box.h"
#include "platform/display.h"
#include "platform/handle.h"
#include "platform/json.h"

// Places 1 to 3, 4 to 10, and 11 on.
enum class RankBand { top, middle, low };

struct LeagueReward {
  Json currency{};  // the item id
  long long quantity = 0;
};

// The band that holds a place of the week.
RankBand bandOf(long long place);
// The entries of `rankRewards` that belong to the band, in their order.
std::vector<LeagueReward> bandRewards(const Json& rankRewards, RankBand band);
// The picture of a reward: the large currency icons, else the downloaded item icon.
std::string rewardIcon(const Json& rewardId);

struct RewardsBoxOptions {
  std::vector<LeagueReward> rewards{};
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 14;
};

class rewards_box final : public RewardsBoxOptions {
 public:
  static std::unique_ptr<rewards_box> create(RewardsBoxOptions options, platform::Group& parent);
  ~rewards_box();
  rewards_box(const rewards_box&) = delete;
  rewards_box& operator=(const rewards_box&) = delete;
  void remove();

  platform::Handle<platform::Group> group;
  std::unique_ptr<class_box> back;
  std::unique_ptr<pixel_font_box::TextBox> label;
  std::vector<std::unique_ptr<pixel_font_box::TextBox>> amounts;
  std::vector<platform::Image*> icons;

 private:
  explicit rewards_box(RewardsBoxOptions options) : RewardsBoxOptions(std::move(options)) {}
  void build(platform::Group& parent);
  void addReward(const LeagueReward& reward, std::optional<double> leftEdge);
};
