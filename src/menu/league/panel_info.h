#pragma once
// The league's player card: the selected row's player (avatar with the
// favourite evo, name, title, prestige, server, flag, online state and the
// statistics with the map opener), or on the own row of a finished week the
// reward card whose "Collect Reward" claims the place's rewards.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/screens.h"
#include "menu/contacts/user_box.h"
#include "menu/id/id_parts.h"
#include "menu/league/rewards_box.h"
#include "module/gui/class_box.h"
#include "module/gui/class_button.h"
#include "module/gui/class_touch_blocker.h"
#include "module/net/socket_manager.h"
#include "module/pixelFont/text_box.h"
#include "platform/display.h"
#include "platform/handle.h"
#include "platform/json.h"
#include "scene/world/actor/avatar.h"

class league;

namespace rank {

struct PanelInfoOptions {
  std::weak_ptr<Menu> vezuzeraRef{};
  std::weak_ptr<league> selfRef{};
  double x = 0;
  double y = 0;
  double width = 130;
  double height = 120;
  double anchorX = 1;
  double anchorY = 0.5;
};

// What the card keeps of a selected row: the row itself may go with its list.
struct LeagueSelection {
  Json userId{};
  std::string name{};
  Json prestige{};
  Json entry = Json::object();
};

class panel_info final : public PanelInfoOptions {
 public:
  static std::unique_ptr<panel_info> init(PanelInfoOptions options, platform::Group& parent);
  ~panel_info();
  panel_info(const panel_info&) = delete;
  panel_info& operator=(const panel_info&) = delete;

  void setSelection(const user_box& row);
  void setOnlineStatus(const Json& userId, double lastLogoff);
  void setPosition(double x, double y, double anchorX, double anchorY);
  void remove();

  bool pending() const { return asked.has_value(); }
  bool claiming() const { return touchBlocker != nullptr; }
  bool isRewardCard() const { return back2 != nullptr; }
  // The user id of the player shown (null before the first answer).
  const Json& shownUserId() const { return userId; }

  Json userId{};
  Json lastOutsideMap{};
  Json lastOutsideTransition{};
  Json userX{};
  Json userY{};
  Json userMapId{};
  Json finalRank{};
  Json userBoxContactsData = Json::object();
  std::vector<LeagueReward> claimable;

  platform::Handle<platform::Group> group;
  std::unique_ptr<class_box> back;
  std::unique_ptr<class_box> back2;
  platform::Group* playerGroup = nullptr;
  avatar::AvatarLayers figure;
  platform::SheetFrame* favoriteEvo = nullptr;
  OnlineDot dot;
  std::unique_ptr<pixel_font_box::TextBox> timeText;
  std::unique_ptr<pixel_font_box::TextBox> nameText;
  std::unique_ptr<pixel_font_box::TextBox> titleText;
  std::unique_ptr<pixel_font_box::TextBox> prestigeText;
  std::unique_ptr<pixel_font_box::TextBox> serverText;
  platform::Image* flag = nullptr;
  // The corner icons stay on the reward card, unlike the statistics box's.
  platform::Image* prestigeIcon = nullptr;
  platform::Image* worldIcon = nullptr;
  id_parts::Stats stats;
  platform::Group* rewardsGroup = nullptr;
  std::vector<std::unique_ptr<pixel_font_box::TextBox>> rewardTexts;
  std::unique_ptr<class_button> claimRewardButton;
  std::unique_ptr<class_touch_blocker> touchBlocker;

 private:
  explicit panel_info(PanelInfoOptions options) : PanelInfoOptions(std::move(options)) {}
  void build(platform::Group& parent);
  void ask(LeagueSelection selection);
  void fill(const LeagueSelection& selection, const Json& result);
  void clearShown();
  void makeAvatar();
  void makeTexts(const LeagueSelection& selection, const Json& result);
  void makeRewardCard();
  void makeClaimButton(const std::vector<LeagueReward>& rewards, double bottom);
  void claim();
  void grantNext(std::vector<LeagueReward> rewards, size_t next);
  void finishClaim();
  void openMap();
  std::unique_ptr<pixel_font_box::TextBox> text(const char* font, const std::string& shown, double x,
                                                double y, double anchorX,
                                                pixel_font_box::TextBoxOptions options = {});

  std::optional<LeagueSelection> asked;   // the selection whose answer is awaited
  std::optional<LeagueSelection> queued;  // the latest selection made meanwhile
  HandlerToken infoReply;
  HandlerToken claimReply;
};

}  // namespace rank
