// The job detail panel.
#include "menu/quests/quest_detail.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "data/avatar_records.h"
#include "data/data.h"
#include "data/item_records.h"
#include "menu/quests/quest_records.h"
#include "menu/quests/quest_texts.h"
#include "module/gui/widget.h"
#include "module/itemInfoPopup.h"
#include "module/net/client.h"
#include "module/pixelFont/pixel_font_box.h"
#include "module/text_color.h"
#include "platform/input.h"

namespace {

using pixel_font_box::Align;
using quest_records::field;

// Virtual pixels.
constexpr double inset = 4;
constexpr double iconBoxSide = 24;
constexpr double iconSide = 16;
constexpr double titleLeft = inset + iconBoxSide + 4;
constexpr double textBoxTop = inset + iconBoxSide + 4;
// With the default height of 140 the text box is 140 - 72 = 68 high and ends at 32 + 68 = 100,
// just above the rewards area at 140 - 37.5 = 102.5.
constexpr double textBoxLoss = 72;  // of the panel's height
constexpr double textTop = 2.5;
constexpr double rewardsAbove = 37.5;  // the rewards area's top, above the panel's bottom
constexpr double headingTop = 1;
constexpr double rewardMiddle = 17;
constexpr double quantityBelow = 10;
constexpr double claimTop = 2;
constexpr double claimTitleShift = -8;
// Comes to 2 + 30 - 10 = 22, in the lower part of the button, below its raised title.
constexpr double claimIconMiddle = claimTop + quest_detail::claimHeight - 10;
constexpr double quantityBeside = 9;
constexpr double collectIconSide = 8;
constexpr double collectGap = 1;
constexpr double collectSpacing = 5;
// Seven lines of 9 take 63, and with the 2.5 above them they fit the default text box of 68. The
// last line is given up when a row of counts is shown.
constexpr int fullPage = 7;
constexpr long long inertReward = 323;

const std::string green = "<span color={0.45,0.85,0.25}>";

std::string inGreen(const std::string& text) {
  return green + text + "</span>";
}

// Line feeds as the text box's breaks, carriage returns dropped.
std::string withBreaks(const std::string& text) {
  std::string out;
  for (const char c : text) {
    // "a\r\nb" thus becomes "a/nb", with one break and not two.
    if (c == '\r') continue;
    if (c == '\n')
      out += "/n";
    else
      out += c;
  }
  return out;
}

// Calls onTap when a touch that began on the object ends on it.
void onTapEnd(platform::DisplayObject& object, std::function<void()> onTap) {
  object.isHitTestable = true;
  object.addTouchListener([&object, onTap = std::move(onTap)](const platform::TouchEvent& event) {
    // Focus ties the rest of this touch to the object, so its end is reported here even if the
    // finger has slid off. The bounds test below then drops such a release.
    if (event.phase == platform::TouchPhase::Began) platform::setFocus(&object, event.id);
    if (event.phase != platform::TouchPhase::Ended) return true;
    // Focus is released before the callback runs, so whatever the tap opens does not start with
    // the touch still bound to this object.
    platform::setFocus(nullptr, event.id);
    if (object.contentBounds().contains({event.x, event.y})) onTap();
    return true;
  });
}

void openInfo(const Json& itemId) {
  itemInfoPopup::create({.itemId = itemId});
}

// The step's or the daily job's record.
Json stepRecord(const QuestView& view) {
  const Data& d = data();
  return view.dailyJobId.is_null() ? quest_records::entry(d.stateCatalog, view.stateId)
                                   : quest_records::entry(d.catalogDailyJobs, view.dailyJobId);
}

}  // namespace

std::unique_ptr<quest_detail> quest_detail::create(QuestDetailOptions options, platform::Group& parent) {
  std::unique_ptr<quest_detail> made(new quest_detail(std::move(options)));
  made->build(parent);
  return made;
}

quest_detail::~quest_detail() {
  remove();
}

// Makes the parts that last as long as the panel. What depends on the selection is left to
// setView, which clears and rebuilds it each time a job is given.
void quest_detail::build(platform::Group& parent) {
  // Set before anything is made, because remove() does nothing while it is false.
  open = true;
  platform::Group* own = platform::newGroup(&parent);
  group = own;
  // The anchors are applied here once, and setPosition stores the result over the options. An
  // xPosition of 200 with anchorX 1 and width 120 becomes 80; later calls to setPosition therefore
  // take the top left corner.
  setPosition(xPosition - anchorX * width, yPosition - anchorY * height);
  panel = class_box::create(
      {.width = width, .height = height, .sheetImageName = "blueBoxSheet", .touchBlocker = true}, own);
  iconBox = class_box::create({.width = iconBoxSide,
                               .height = iconBoxSide,
                               .xPosition = inset,
                               .yPosition = inset,
                               .sheetImageName = "whiteBoxSheet"},
                              own);
  // Needs iconBox, whose group the image is drawn into.
  showIcon("assets/images/quest/default.png");
  platform::Image* mark = platform::newImage(own, "assets/images/gui/icon/other/star_7x6.png");
  mark->anchorX = 1;
  mark->anchorY = 0;
  mark->x = inset + iconBoxSide;
  mark->y = inset;
  mark->isVisible = mainQuest;
  star = mark;
  // Created empty and kept between fillings: showTexts replaces its text, so clearFilling leaves
  // it alone.
  title = pixel_font_box::newTextBox("font_5normal_outlined", "",
                                     {.width = width - titleLeft - inset,
                                      .textAlign = Align::Left,
                                      .displayedLinesNum = 2,
                                      .layer = own,
                                      .textCutOff = true,
                                      .textCutOffText = "..."});
  textBox = class_box::create({.width = width - 2 * inset,
                               .height = height - textBoxLoss,
                               .xPosition = inset,
                               .yPosition = textBoxTop,
                               .sheetImageName = "whiteBoxSheet"},
                              own);
}

// Takes away what one filling added and leaves the lasting parts. It also works when nothing has
// been filled yet, so setView and remove() can both start with it.
void quest_detail::clearFilling() {
  // The timer's callback holds this panel. Cancelling it keeps an old lock from reopening a later
  // filling's claim, and from firing after the panel is destroyed.
  claimLock.cancel();
  claimSent = false;
  claimButton.reset();
  dailyProgress.reset();
  rewardSlots.clear();
  rewardHeading.reset();
  description.reset();
  // These images sit in the text box's group, which outlives the filling, so they are removed one
  // by one. The reward icons need no such loop, since they go with the rewards area below.
  for (const Collectable& shown : collectables)
    if (platform::Image* image = shown.icon.get()) image->removeSelf();
  collectables.clear();
  if (platform::Group* area = rewardsArea.get()) area->removeSelf();
  rewardsArea = nullptr;
}

void quest_detail::makeRewardsArea() {
  platform::Group* area = platform::newGroup(group.get());
  area->y = height - rewardsAbove;
  rewardsArea = area;
}

void quest_detail::showIcon(const std::string& path) {
  if (platform::Image* old = icon.get()) old->removeSelf();
  // An empty path is replaced by the icon that quest_records gives for a null id.
  const std::string shown = path.empty() ? quest_records::iconPath(Json()) : path;
  platform::Image* image = platform::newImageRect(iconBox->group.get(), shown, iconSide, iconSide);
  image->x = image->y = iconBoxSide / 2;
  icon = image;
}

// The order matters: the rewards area must exist before the heading, button and rewards are put in
// it. showTexts makes the heading that showRewards may hide, and the claim button has to be there
// or not before showRewards picks its layout.
void quest_detail::setView(const QuestView& view) {
  showIcon(view.iconPath);
  // With neither id only the icon changes; the previous texts and rewards stay.
  if (view.questId.is_null() && view.dailyJobId.is_null()) return;
  clearFilling();
  makeRewardsArea();
  const bool daily = !view.dailyJobId.is_null();
  // A daily job is never finished in this sense, even when its record says done; that flag leads
  // to the claim button instead.
  const bool finished = !daily && quest_records::finished(view.questId);
  const Json quest = quest_records::entry(data().questCatalog, view.questId);
  if (platform::Image* mark = star.get()) mark->isVisible = !daily && json::getBool(quest, "main_quest");
  showTexts(view, finished);
  showCollectables(view, finished);
  const Json* job = daily ? quest_records::dailyJob(view.dailyJobId) : nullptr;
  if (job != nullptr && json::getBool(*job, "done")) makeClaimButton(view.dailyJobId);
  // Rewards are read from the step even for a finished job, whose title and description come from
  // the quest record.
  const Json record = stepRecord(view);
  showRewards(rewardsToShow(field(record, "rewards")));
}

void quest_detail::showTexts(const QuestView& view, bool finished) {
  const Data& d = data();
  const Json record = finished ? quest_records::entry(d.questCatalog, view.questId) : stepRecord(view);
  title->setText(d.convertText(quest_records::text(record, "title")));
  title->setPosition(titleLeft, inset + iconBoxSide / 2, 0, 0.5);
  title->drawText();
  // A daily job reserves the last line even without items to collect, because its progress count
  // is placed there. For other jobs the step is asked, not the quest record used for a finished
  // job's title.
  const bool withCollectables =
      !view.dailyJobId.is_null() || !json::listed(field(stepRecord(view), "collectables")).empty();
  showDescription(d.convertText(withBreaks(quest_records::text(record, "description"))), withCollectables);
  rewardHeading = pixel_font_box::newTextBox(
      "font_5normal_outlined", std::string(finished ? questText().receivedReward : questText().reward) + ":",
      {.layer = rewardsArea.get()});
  rewardHeading->setPosition(width / 2, headingTop, 0.5, 0);
  rewardHeading->drawText();
}

void quest_detail::showDescription(const std::string& text, bool withCollectables) {
  // The window is 7 lines or 63 high, or 6 lines and 54 when the counts need the last one.
  const int lines = withCollectables ? fullPage - 1 : fullPage;
  const double boxWidth = width - 2 * inset;
  const double windowHeight = lineHeight * lines;
  description = pixel_font_box::newTextBox(
      "font_5normal_box", inBlack(text),
      {.width = boxWidth - 2 * inset,
       .lineHeight = lineHeight,
       .displayedLinesNum = lines,
       .layer = textBox->group.get(),
       .letterBlending = pixel_font_box::pagedReveal(pixel_font_box::bobbingArrow(boxWidth, windowHeight))});
  // Placed by its centre: 2.5 + 63 / 2 = 34 for a full page and 2.5 + 54 / 2 = 29.5 for a short
  // one, so the first line starts at the same height in both.
  description->setPosition(boxWidth / 2, textTop + windowHeight / 2, 0.5, 0.5);
  description->drawText();
  description->start();
  description->startButton();
}

long long quest_detail::have(const Json& entry, bool daily, bool finished) {
  const long long need = json::getInt(entry, "quantity");
  // The full need counts as held, so a daily job's items read as complete whatever the player
  // owns; its real state is in the progress count.
  if (daily || finished) return need;
  const Json& itemId = field(entry, "itemId");
  const Json* owned = item_records::owned(itemId);
  const bool used = json::getString(entry, "quantity_type") == "USED";
  const bool holds = owned != nullptr && json::find(*owned, "quantity") != nullptr;
  // With no quantity on record, a USED entry counts as fully used up and any other as not held at
  // all.
  if (!holds) return used ? need : 0;
  const long long held = item_records::quantity(itemId);
  // For a USED entry the count is what is gone from the need: need 5 with 2 left gives 3, and with
  // 8 left gives 0. Otherwise the held amount is not capped, so "7/5" can appear.
  return used ? std::max(0LL, need - held) : held;
}

void quest_detail::showCollectables(const QuestView& view, bool finished) {
  const bool daily = !view.dailyJobId.is_null();
  // The entries below point into this local copy, so it has to live until the loop is done.
  const Json record = stepRecord(view);
  const std::vector<const Json*> entries =
      json::listed(field(record, daily ? "collect_data" : "collectables"));
  std::vector<std::pair<platform::DisplayObject*, pixel_font_box::TextBox*>> row;
  platform::Group* inBox = textBox->group.get();
  if (daily) {
    const Json* job = quest_records::dailyJob(view.dailyJobId);
    const long long progress = job != nullptr ? json::getInt(*job, "progress") : 0;
    dailyProgress = pixel_font_box::newTextBox(
        "font_5normal",
        inBlack(std::to_string(progress) + "/" + std::to_string(json::getInt(record, "max_needed"))),
        {.layer = inBox});
    // A null image marks a count without an icon, for which placeRow leaves no room.
    row.emplace_back(nullptr, dailyProgress.get());
  }
  for (const Json* entry : entries) {
    const Json& itemId = field(*entry, "itemId");
    const long long need = json::getInt(*entry, "quantity");
    const long long held = have(*entry, daily, finished);
    const std::string count = std::to_string(held) + "/" + std::to_string(need);
    Collectable shown;
    shown.count = pixel_font_box::newTextBox(
        "font_5normal", held >= need && !finished ? inGreen(count) : inBlack(count), {.layer = inBox});
    platform::Image* image = platform::newImageRect(inBox, item_records::iconFile(itemId).value_or(""),
                                                    collectIconSide, collectIconSide);
    // The id is copied into the callback because the record it refers to ends with this method.
    // Items of the hidden category get no tap.
    if (item_records::category(itemId) != "hidden") onTapEnd(*image, [itemId] { openInfo(itemId); });
    shown.icon = image;
    // The bare pointers stay valid when the entry is moved into collectables, since moving a
    // unique_ptr does not move the text box it owns.
    row.emplace_back(image, shown.count.get());
    collectables.push_back(std::move(shown));
  }
  if (!row.empty()) placeRow(std::move(row));
}

// Side by side about the text box's middle, on the last line's place.
void quest_detail::placeRow(
    std::vector<std::pair<platform::DisplayObject*, pixel_font_box::TextBox*>> entries) {
  // The middle of the seventh line: 2.5 + 9 * 6 + 4.5 = 61.
  const double middleY = textTop + lineHeight * (fullPage - 1) + lineHeight / 2;
  double total = 0;
  for (const auto& [image, count] : entries)
    total += (image != nullptr ? collectIconSide + collectGap : 0) + count->getWidth() + collectSpacing;
  // The loop adds a gap after each entry, and the last one would push the row off centre. Two
  // icons with counts 20 and 30 wide give 29 + 5 + 39 = 73, so at the default width the row starts
  // at 56 - 36.5 = 19.5.
  total -= collectSpacing;
  double x = (width - 2 * inset) / 2 - total / 2;
  for (const auto& [image, count] : entries) {
    if (image != nullptr) {
      image->anchorX = 0;
      image->x = x;
      image->y = middleY;
      x += collectIconSide + collectGap;
    }
    count->setPosition(x, middleY, 0, 0.5);
    count->drawText();
    x += count->getWidth() + collectSpacing;
  }
}

// Parts that don't fit the player's gender are dropped here, before layout, so they leave no gap
// in the row. Rewards that aren't avatar parts skip the test.
std::vector<QuestReward> quest_detail::rewardsToShow(const Json& rewards) {
  const std::string gender = json::getString(json::getObject(data().playerData, "customization"), "gender");
  std::vector<QuestReward> shown;
  for (const Json* entry : json::listed(rewards)) {
    QuestReward reward{.itemId = field(*entry, "itemId"), .quantity = field(*entry, "quantity")};
    reward.partId = item_records::partId(reward.itemId);
    if (!reward.partId.is_null()) {
      if (!avatar_records::fits(reward.partId, gender)) continue;
      const Json* part = avatar_records::part(reward.partId);
      // A part without a record counts as no hat and keeps the common row.
      reward.hat = part != nullptr && json::getString(*part, "category") == "hat";
    }
    shown.push_back(std::move(reward));
  }
  return shown;
}

std::string quest_detail::quantityText(const QuestReward& reward) {
  const auto item = json::asInteger(reward.itemId);
  const std::string amount = json::asString(reward.quantity).value_or("");
  if (item == item_records::dAroz || item == item_records::roduv) return amount;
  // An amount of 3 reads "x3". A missing amount gives an empty text, not a lone "x".
  return amount.empty() ? std::string() : "x" + amount;
}

// Called for a done daily job only. The button is a child of the rewards area, so its top is
// measured from there, and the job id is copied into the callback because the view may be gone by
// the time of the tap.
void quest_detail::makeClaimButton(const Json& jobId) {
  claimButton =
      class_button::create({.width = width - claimWidthLoss,
                            .height = claimHeight,
                            .xPosition = width / 2,
                            .yPosition = claimTop,
                            .anchorX = 0.5,
                            .imageBackPath = "assets/images/gui/button/green_114x30",
                            .pushable = true,
                            .titleText = std::string(questText().collectReward),
                            .titleAdjustY = claimTitleShift,
                            .onTouch = [this, jobId](const platform::TouchEvent&) { claim(jobId); }},
                           rewardsArea.get());
}

// Sent once until the answer draws the tab again, or the lock runs out.
void quest_detail::claim(const Json& jobId) {
  if (claimSent) return;
  claimSent = true;
  client::send({{"action", "claimDailyJobReward"}, {"space", "user"}, {"job_id", jobId}});
  // The handle is kept so that clearFilling can stop the timer. If no new filling comes within
  // 15000 ms, the flag drops and another tap can send again.
  claimLock = platform::timer::performWithDelay(claimLockMs,
                                                [this](const platform::TimerEvent&) { claimSent = false; });
}

// An avatar part's frame lies beneath the rest; an item without its picture keeps its place.
platform::DisplayObject* quest_detail::rewardIcon(platform::Group& area, const QuestReward& reward) {
  if (!reward.partId.is_null()) {
    const auto image = avatar_records::iconImage(reward.partId);
    // A part with no icon image, or whose sheet can't be had, falls through to the item's own icon
    // below.
    if (const auto sheet = image ? preloadSheets::avatarSheet(data(), *image) : nullptr) {
      platform::SheetFrame* frame = platform::newImageRect(&area, sheet, 1, preloadSheets::avatarFrameSize,
                                                           preloadSheets::avatarFrameSize);
      frame->toBack();
      return frame;
    }
  }
  return platform::newImageRect(&area, item_records::iconFile(reward.itemId).value_or(""), iconSide,
                                iconSide);
}

void quest_detail::showRewards(const std::vector<QuestReward>& rewards) {
  platform::Group* area = rewardsArea.get();
  const bool onButton = claimButton != nullptr;
  // The heading goes when there is nothing to head, and when the claim button takes its place at
  // the top of the area.
  rewardHeading->hide(rewards.empty() || onButton);
  const double n = static_cast<double>(rewards.size());
  // Rewards are 20 apart until the row would pass the insets. At width 120 the centres may span
  // 120 - 8 - 16 = 96, so five keep 20 while seven get 96 / 6 = 16. The test for n > 1 avoids
  // dividing by zero.
  const double step = n > 1 ? std::min(rewardStep, (width - 2 * inset - iconSide) / (n - 1)) : rewardStep;
  for (size_t i = 0; i < rewards.size(); ++i) {
    const QuestReward& reward = rewards[i];
    // Spread evenly about the middle: three rewards at width 120 stand at 40, 60 and 80.
    const double x = width / 2 + (static_cast<double>(i) - (n - 1) / 2) * step;
    // Only a hat's icon drops; its quantity keeps the row, inside the panel.
    const double row = onButton ? claimIconMiddle : rewardMiddle;
    const double y = row + (reward.hat ? hatDrop : 0);
    RewardSlot slot;
    platform::DisplayObject* image = rewardIcon(*area, reward);
    image->x = x;
    image->y = y;
    // Icons lie over the claim button, and a tap listener on them would take touches meant for it.
    const bool inert = onButton || json::asInteger(reward.itemId) == inertReward;
    // Copies the id, since the reward list is a temporary of setView and is gone before a tap.
    if (!inert) onTapEnd(*image, [itemId = reward.itemId] { openInfo(itemId); });
    slot.icon = image;
    slot.quantity =
        pixel_font_box::newTextBox("font_5normal_outlined", quantityText(reward), {.layer = area});
    // On the button the count stands to the right of the icon at the same height; otherwise it is
    // centred 10 below the row's middle.
    if (onButton)
      slot.quantity->setPosition(x + quantityBeside, row, 0, 0.5);
    else
      slot.quantity->setPosition(x, row + quantityBelow, 0.5, 0);
    slot.quantity->drawText();
    rewardSlots.push_back(std::move(slot));
  }
  // Has to follow the loop: rewardIcon sends avatar frames to the back as well, and they would end
  // up hidden behind the button if it were sent there first.
  if (claimButton) claimButton->group->toBack();
}

// The fields are updated even when there is no group to move.
void quest_detail::setPosition(double x, double y) {
  xPosition = x;
  yPosition = y;
  if (platform::Group* own = group.get()) {
    own->x = x;
    own->y = y;
  }
}

void quest_detail::setVisibility(double alpha, bool hitTestable) {
  if (platform::Group* own = group.get()) widget::setVisibility(*own, alpha, hitTestable);
}

// The flag makes a second call, such as the destructor's after an explicit one, do nothing. The
// filling goes first because its parts lie inside the text box and the group removed after it;
// icon and star go with their parent groups.
void quest_detail::remove() {
  if (!open) return;
  open = false;
  clearFilling();
  title.reset();
  textBox.reset();
  iconBox.reset();
  panel.reset();
  if (platform::Group* own = group.get()) own->removeSelf();
  group = nullptr;
}
