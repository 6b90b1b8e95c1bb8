/*
 * Builds one task row inside the research list and sends its reward claim. build lays out the
 * title and reward line for each row, then picks one of three endings: a tick, a claim button or
 * the description. The progress comes from the player's records at build time; nothing here
 * updates a row afterwards, so new progress needs new rows.
 */
#include "menu/pedia/research_box.h"

#include <algorithm>

#include "data/data.h"
#include "data/item_records.h"
#include "menu/mon_detail/mon_detail_text.h"
#include "module/gui/widget.h"
#include "module/net/client.h"
#include "module/pixelFont/pixel_font_box.h"
#include "module/text_color.h"
#include "platform/files.h"

namespace {

using pixel_font_box::Align;

constexpr double rewardIconSide = 7;
constexpr double tickSide = 14;

}  // namespace

std::unique_ptr<research_box> research_box::create(ResearchBoxOptions options, ::scrollView& list) {
  std::unique_ptr<research_box> made(new research_box(std::move(options)));
  made->build(list);
  return made;
}

// Safe to follow an explicit remove: by then the parts are null and the group is cleared, so
// nothing is left to do.
research_box::~research_box() {
  remove();
}

// The progress map is keyed by the action with the species id appended, so the action "catch" for
// species 25 is looked up as "catch25". An absent or non-integer entry counts as 0. With a goal of
// 5, a stored 7 shows as 5 and a stored -1 as 0.
long long research_box::shownCount(const Json& task, long long evoId) {
  const long long goal = json::getInt(task, "needed_amount");
  const Json progress =
      json::getObject(json::getObject(data().playerData, "misc"), "pedia_research_progress");
  const std::string key = json::getString(task, "needed_action") + std::to_string(evoId);
  const Json* reached = json::find(progress, key);
  const long long count = reached ? json::asInteger(*reached).value_or(0) : 0;
  // The inner max keeps the upper bound from falling below 0, since std::clamp requires its bounds
  // in order.
  return std::clamp(count, 0LL, std::max(goal, 0LL));
}

// Currencies use bundled pictures; any other id is looked up in the documents folder. The result
// is empty when that lookup finds no file, and makeReward then leaves the picture out.
std::string research_box::rewardIcon(long long rewardId) {
  switch (rewardId) {
    case item_records::dAroz:
      return "assets/images/money/currency_1.png";
    case item_records::roduv:
      return "assets/images/money/currency_2.png";
    case item_records::dIvuz:
      return "assets/images/money/currency_3.png";
    default:
      break;
  }
  const auto file =
      platform::files::path(platform::Folder::documents, "world/item/" + std::to_string(rewardId) + ".png");
  return file ? file->string() : std::string();
}

void research_box::build(::scrollView& list) {
  platform::Group* own = platform::newGroup(nullptr);
  group = own;
  list.insert(*own);
  own->x = x;
  own->y = y;
  // The drag callback holds a handle instead of a bare reference, and tests it at each move in
  // case the list has gone.
  const platform::Handle<::scrollView> scroll(&list);
  back = class_box::create({.width = width,
                            .height = height,
                            .sheetImageName = "mon_box_sheet",
                            .touchBlocker = true,
                            .onMoved =
                                [scroll](const platform::TouchEvent& event, bool) {
                                  if (::scrollView* view = scroll.get()) view->takeFocusOnDrag(event);
                                },
                            .noSelector = true},
                           own);
  const std::string language = data().playerLanguage();
  // A done row gives up 16 pixels of title for the tick: at width 112 the title is 88 wide instead
  // of 104. It ends at 92, and the tick starts at 94.
  title = pixel_font_box::newTextBox("font_5normal_outlined",
                                     mon_detail_text::localized(taskData, "title", language),
                                     {.width = width - 8 - (done ? tickSide + 2 : 0),
                                      .textAlign = Align::Left,
                                      .displayedLinesNum = 1,
                                      .layer = own,
                                      .textCutOff = true,
                                      .textCutOffText = "..."});
  title->setPosition(4, 4, 0, 0);
  title->drawText();
  makeReward();
  // `done` is tested first, so a completed task never offers its claim again although its count
  // may still equal the goal. A goal of 0 or less is claimable at once, because the count shown is
  // then 0.
  if (done) {
    tick = platform::newImageRect(own, "assets/images/gui/icon/button/accept_14x14.png", tickSide, tickSide);
    widget::atTopLeft(tick, width - 4 - tickSide, 1);
  } else if (shownCount(taskData, evo_id) >= json::getInt(taskData, "needed_amount")) {
    makeClaimButton();
  } else {
    makeDescription(language);
  }
}

// Draws the line shared by all three kinds of row. The quantity starts at 14, past the 7-pixel
// icon and its gap, even when there is no icon, so the quantities line up down the list.
void research_box::makeReward() {
  platform::Group* own = group.get();
  const long long rewardId = json::getInt(taskData, "reward_id");
  const std::string icon = rewardIcon(rewardId);
  if (!icon.empty())
    rewardImage = widget::atTopLeft(platform::newImageRect(own, icon, rewardIconSide, rewardIconSide), 5, 14);
  rewardText =
      pixel_font_box::newTextBox("font_5normal", inBlack(mon_detail_text::field(taskData, "reward_quantity")),
                                 {.textAlign = Align::Left, .layer = own});
  rewardText->setPosition(5 + rewardIconSide + 2, 14 + rewardIconSide / 2, 0, 0.5);
  rewardText->drawText();
  // Uses the same clamped count as the claim test, so a row reading "5/5" is one whose goal is
  // reached. A negative goal is written as 0.
  const std::string count = std::to_string(shownCount(taskData, evo_id)) + "/" +
                            std::to_string(std::max(json::getInt(taskData, "needed_amount"), 0LL));
  progressText =
      pixel_font_box::newTextBox("font_5normal", inBlack(count), {.textAlign = Align::Right, .layer = own});
  progressText->setPosition(width - 5, 14 + rewardIconSide / 2, 1, 0.5);
  progressText->drawText();
}

// Anchored at its bottom centre: in a row 43 high the button covers 24 to 40, just under the
// reward line, which ends at 21.
void research_box::makeClaimButton() {
  claimButton = class_button::create({.width = 86,
                                      .height = 16,
                                      .xPosition = width / 2,
                                      .yPosition = height - 3,
                                      .anchorX = 0.5,
                                      .anchorY = 1,
                                      .imageBackPath = "assets/images/gui/button/green_86x16",
                                      .pushable = true,
                                      .titleText = "CLAIM REWARD",
                                      .touchSound = "collectItem",
                                      .onTouch = [this](const platform::TouchEvent&) { claim(); }},
                                     group.get());
}

// One claim per row: the answer rebuilds the list, and until then further
// taps would only ask for the same reward again.
void research_box::claim() {
  if (claimSent) return;
  // Set before sending and never reset in this row; only a newly created row can claim again.
  claimSent = true;
  client::send({{"action", "claimPediaReward"},
                {"space", "user"},
                {"taskId", json::find(taskData, "task_id") ? taskData["task_id"] : Json()},
                {"evoId", evo_id}});
}

// The box covers 23 to 40 in a default row, the space the claim button would take, so a row can
// hold only one of the two. Its two lines of 7 fit within the height of 17.
void research_box::makeDescription(const std::string& language) {
  descriptionBack = class_box::create({.width = width - 6,
                                       .height = 17,
                                       .xPosition = 3,
                                       .yPosition = 23,
                                       .alpha = 0.75,
                                       .sheetImageName = "whiteBoxSheet"},
                                      group.get());
  description = pixel_font_box::newTextBox(
      "font_5normal_box", inBlack(mon_detail_text::localized(taskData, "description", language)),
      {.width = width - 14,
       .textAlign = Align::Left,
       .letterSpacing = 1,
       .wordSpacing = 2,
       .lineHeight = 7,
       .displayedLinesNum = 2,
       .layer = descriptionBack->group.get(),
       .letterBlending = pixel_font_box::pagedReveal()});
  // Relative to the description box, since the text's layer is that box's group, not the row's.
  description->setPosition(4, 2, 0, 0);
  description->drawText();
  description->start();
  description->startButton();
}

// The description goes before its box because it is drawn in the box's group. The two images are
// plain pointers into the row's group, so they are only nulled here and leave with the group.
void research_box::remove() {
  description.reset();
  descriptionBack.reset();
  claimButton.reset();
  progressText.reset();
  rewardText.reset();
  title.reset();
  back.reset();
  rewardImage = tick = nullptr;
  if (platform::Group* own = group.get()) own->removeSelf();
  group = nullptr;
}
