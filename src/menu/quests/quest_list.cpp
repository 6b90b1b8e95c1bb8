// The job list and its two tabs.
#include "menu/quests/quest_list.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "data/data.h"
#include "menu/quests/quest_records.h"
#include "menu/quests/quest_texts.h"
#include "module/gui/widget.h"
#include "module/net/client.h"
#include "module/pixelFont/pixel_font_box.h"
#include "module/text_color.h"

namespace {

using quest_records::field;

// Virtual pixels.
constexpr double viewNarrower = 8;
// The view is 26 shorter than the whole list, while the panel under the tabs is 20 shorter.
// makeScrollView halves the 6 left over, so the view starts 3 below the panel's top whatever the
// height: 170 gives a panel of 150, a view of 144 and a top of 3.
constexpr double viewShorter = 26;
constexpr double headlineTop = 3;
constexpr double firstRowTop = 18;  // under the headline
constexpr double lineStep = 10;
constexpr double countdownGap = 2;
constexpr double badgeInset = 2;

const char* const jobsTab = "jobs";
const char* const dailyTab = "dailyJobs";

Json textId(const Json& id) {
  const auto text = json::asString(id);
  return text ? Json(*text) : Json();
}

// The stored notifications of that type whose target matches none of the rows.
std::vector<Json> staleOf(std::string_view type, const std::vector<QuestBoxOptions>& rows) {
  // Ids are collected before anything is withdrawn, because withdrawNotification erases from the
  // very object this loop walks.
  std::vector<Json> stale;
  const Json& stored = field(data().playerData, "notification");
  if (!stored.is_object()) return stale;
  for (const auto& [key, notification] : stored.items()) {
    if (json::getString(notification, "notification_type") != type) continue;
    const Json& target = field(notification, "target_id");
    const bool shown = std::any_of(rows.begin(), rows.end(), [&](const QuestBoxOptions& row) {
      // A "quest" notification targets a step, so it is compared with stateId and not questId:
      // once the job moves on to another step, the notification of the old one counts as stale.
      // The heading has index 0 and no ids, hence the test before it.
      return row.index != 0 && quest_records::sameId(type == "quest" ? row.stateId : row.dailyJobId, target);
    });
    const Json& id = field(notification, "notification_id");
    if (!shown) stale.push_back(id.is_null() ? Json(key) : id);
  }
  return stale;
}

}  // namespace

// The phase is a function-local static, so it is shared by all lists and carries on when a tab is
// redrawn or the screen is reopened.
bool& quest_list::blink() {
  static bool phase = false;
  return phase;
}

// From an hour up the text is hours and minutes, below that minutes and seconds: 3725 gives "1:02"
// or "1 02" by phase, 125 gives "2:05". The colon blinks in the hours form alone, yet the phase
// flips on each call, even for "0:00".
std::string quest_list::countdown(double remaining, bool& blinkPhase) {
  const bool blank = blinkPhase;
  blinkPhase = !blinkPhase;
  // The negated test also catches NaN, which must not reach the integer cast below.
  if (!(remaining > 0)) return "0:00";
  const auto seconds = static_cast<long long>(std::floor(remaining));
  char text[32];
  if (seconds >= 3600)
    std::snprintf(text, sizeof text, "%lld%c%02lld", seconds / 3600, blank ? ' ' : ':', seconds % 3600 / 60);
  else
    std::snprintf(text, sizeof text, "%lld:%02lld", seconds / 60, seconds % 60);
  return text;
}

// Construction and drawing are separate steps. The callbacks made in build capture the raw
// pointer, so the object has to sit at its final heap address first, and the deleted copy
// operations keep it there.
std::unique_ptr<quest_list> quest_list::create(QuestListOptions options, platform::Group& parent) {
  std::unique_ptr<quest_list> made(new quest_list(std::move(options)));
  made->build(parent);
  return made;
}

quest_list::~quest_list() {
  remove();
}

void quest_list::build(platform::Group& parent) {
  open = true;
  platform::Group* own = platform::newGroup(&parent);
  group = own;
  // The anchors are fractions of the size that shift the group's top left corner: with anchorY 0.5
  // and height 170 the list starts 85 above yPosition.
  setPosition(xPosition - anchorX * width, yPosition - anchorY * height);
  tapbar = class_tapbar::create({.categoryList = {jobsTab, dailyTab},
                                 .callback =
                                     [this](const std::string& tab) {
                                       if (tab != shown) setView(1, tab);
                                     },
                                 .buttonChain = "questbar",
                                 .iconWidth = 14,
                                 .iconHeight = 14,
                                 .touchSound = "tap",
                                 .initialSelection = jobsTab,
                                 .initialAnimation = TapbarAnimation::fromLeft},
                                *own);
  // The badges are centred 2 short of the right edge of their tab, at tabWidth - 2 and 2 *
  // tabWidth - 2, so the tapbar must exist before its measured width can place them.
  const double tabWidth = tapbar->tapWidth;
  questTab = class_notification_display_icon::create(
      {.id = "questTab", .notificationTypes = {"quest"}, .xPosition = tabWidth - badgeInset, .anchorX = 0.5},
      *own);
  dailyJobTab = class_notification_display_icon::create({.id = "dailyJobTab",
                                                         .notificationTypes = {"dailyJob"},
                                                         .xPosition = 2 * tabWidth - badgeInset,
                                                         .anchorX = 0.5},
                                                        *own);
  backPanel = class_box::create({.width = width,
                                 .height = height - tabHeight,
                                 .yPosition = tabHeight,
                                 .sheetImageName = "blueBoxSheet",
                                 .topLeftCorner = true,
                                 .touchBlocker = true},
                                own);
  // Comes last because makeScrollView puts its view into backPanel's group.
  setView(1, jobsTab);
}

// Empties the tab before a redraw and on removal. Rows and texts go before the scroll view they
// were put into, and the emptied countdownText makes a late rewriteCountdown return at once.
void quest_list::clearDrawing() {
  rows.clear();
  headline.reset();
  counter.reset();
  countdownText.reset();
  if (::scrollView* view = list.get()) view->remove();
  list = nullptr;
}

::scrollView& quest_list::makeScrollView() {
  const double viewHeight = height - viewShorter;
  ::scrollView& view = ::scrollView::create({.left = viewNarrower / 2,
                                             .top = (height - tabHeight - viewHeight) / 2,
                                             .width = width - viewNarrower,
                                             .height = viewHeight,
                                             .hideBackground = true,
                                             .horizontalScrollDisabled = true},
                                            backPanel->group.get());
  list = &view;
  return view;
}

// Rebuilds the whole tab from `data`, also when the same tab is shown again after a change. The
// order matters: makeSlot reads list, entries and rowsTop, so the view, gather and drawHeader
// precede rows.show, and dropStaleNotifications needs both shown and entries.
void quest_list::setView(int selection, const std::string& category) {
  Data& d = data();
  clearDrawing();
  shown = category;
  class_questbox::tabOnShow() = category;
  ::scrollView& view = makeScrollView();
  gather(category);
  rowsTop = drawHeader(view, category);
  const double rowWidth = view.window().width;
  rows.show(view, entries.size(),
            {.top = rowsTop, .width = rowWidth, .rowHeight = class_questbox::height, .step = rowStep},
            [this](size_t i, platform::Group& layer) { return makeSlot(i, layer); });
  dropStaleNotifications();
  if (category == dailyTab) {
    // The countdown goes under the last row: three daily jobs with rowsTop 28 end at 28 + 3 * 26 =
    // 106, and countdownGap puts the text at 108.
    startCountdown(view, rowsTop + rowStep * static_cast<double>(entries.size()));
    if (const auto& link = client::socket())
      removeHandler =
          link->functionList().bind("removeDailyJob", [this](Json& message) { onRemoved(message); });
    d.refreshDailyJobs = [this] { setView(1, dailyTab); };
  } else {
    // These hooks belong to the daily tab and are cleared here. removeHandler stays bound after a
    // visit to that tab, which is why onRemoved checks what is shown before it redraws.
    d.dailyJobsResetTimerFunction = nullptr;
    d.refreshDailyJobs = nullptr;
  }
  // Position 1 is the first job row, since gather numbers from 1 and leaves out the heading.
  class_questbox::changeSelection(selection);
}

// A category without a tab button, or the one already on show, changes nothing.
void quest_list::showTab(const std::string& category) {
  const auto tab = tapbar->tabButton.find(category);
  if (tab == tapbar->tabButton.end() || category == shown) return;
  tapbar->changeSelectionTo(tab->second->id);
  setView(1, category);
}

// Fills entries in display order. On the jobs tab two main jobs, one side job and one finished job
// give the indexes 1, 2, 3, 0, 4, where 0 is the heading, so an index can differ from the slot
// number that makeSlot works with.
void quest_list::gather(const std::string& category) {
  const Data& d = data();
  entries.clear();
  if (category == dailyTab) {
    for (const Json* job : json::listed(d.dailyJobs))
      entries.push_back({.dailyJobId = field(*job, "job_id"), .category = category});
  } else {
    std::vector<QuestBoxOptions> main, side, finished;
    for (const Json* job : json::listed(field(d.playerData, "jobs"))) {
      if (json::getBool(*job, "hidden")) continue;
      QuestBoxOptions row{.questId = textId(field(*job, "quest_id")),
                          .stateId = textId(field(*job, "state_id")),
                          .category = category};
      const Json quest = quest_records::entry(d.questCatalog, row.questId);
      // Done is tested before main_quest, so a finished main job lands under the heading and not
      // among the open ones.
      if (json::getBool(*job, "done")) {
        row.done = true;
        finished.push_back(std::move(row));
      } else {
        (json::getBool(quest, "main_quest") ? main : side).push_back(std::move(row));
      }
    }
    entries = std::move(main);
    entries.insert(entries.end(), side.begin(), side.end());
    // The heading takes an entry of its own and is added just when something follows it.
    if (!finished.empty()) entries.push_back({.index = 0, .category = category});
    entries.insert(entries.end(), finished.begin(), finished.end());
  }
  int index = 0;
  for (QuestBoxOptions& entry : entries)
    if (entry.index != 0) entry.index = ++index;
}

// The headline, and on the daily-jobs tab the counter; returns where the rows start.
double quest_list::drawHeader(::scrollView& view, const std::string& category) {
  const Data& d = data();
  const double middle = view.window().width / 2;
  const bool daily = category == dailyTab;
  headline = pixel_font_box::newTextBox("font_7normal_outlined",
                                        std::string(daily ? questText().dailyJobs : questText().currentJobs));
  view.insert(*headline->getGroup());
  headline->setPosition(middle, headlineTop, 0.5, 0);
  headline->drawText();
  if (!daily) return firstRowTop;
  // The cast prints the maximum as a whole number; two jobs of at most five read "2/5". The
  // counter takes the place of the first row, so the rows start one lineStep lower, at 28 instead
  // of 18.
  counter = pixel_font_box::newTextBox("font_5normal_outlined",
                                       std::to_string(json::listed(d.dailyJobs).size()) + "/" +
                                           std::to_string(static_cast<long long>(d.maxDailyJobsAmount)));
  view.insert(*counter->getGroup());
  counter->setPosition(middle, firstRowTop, 0.5, 0);
  counter->drawText();
  return firstRowTop + lineStep;
}

// Builds slot i for the lazy rows. Its top is rowsTop + 26 * i, so slot 2 of the jobs tab sits at
// 18 + 52 = 70; the heading fills a full step like a row. The entry is copied because the options
// are moved into the row while entries must stay usable for building the slot again.
std::unique_ptr<QuestListSlot> quest_list::makeSlot(size_t i, platform::Group& layer) {
  auto slot = std::make_unique<QuestListSlot>();
  QuestBoxOptions options = entries[i];
  options.yPosition = rowsTop + rowStep * static_cast<double>(i);
  ::scrollView& view = *list.get();
  options.width = view.window().width;
  if (options.index == 0) {
    slot->heading = pixel_font_box::newTextBox("font_7normal_outlined", std::string(questText().finishedJobs),
                                               {.layer = &layer});
    slot->heading->setPosition(options.width / 2, options.yPosition + class_questbox::height / 2, 0.5, 0.5);
    slot->heading->drawText();
    return slot;
  }
  options.onDelete = [this](const Json& jobId) { openSuspend(jobId); };
  slot->row = class_questbox::create(std::move(options), view, layer);
  return slot;
}

// Withdraws the notifications of this tab's type that have no row here, such as those of a job
// that is gone. The tab is called "dailyJobs" but its notification type is "dailyJob".
void quest_list::dropStaleNotifications() const {
  for (const Json& id : staleOf(shown == dailyTab ? "dailyJob" : "quest", entries))
    quest_records::withdrawNotification(id);
}

void quest_list::startCountdown(::scrollView& view, double below) {
  Data& d = data();
  if (d.nextDailyJobTime - json::getNumber(d.currentTime, "timestamp") <= 0) {
    // An earlier view may have left its hook in `data`; with no time remaining there is no text
    // for it to rewrite.
    d.dailyJobsResetTimerFunction = nullptr;
    return;
  }
  countdownText = pixel_font_box::newTextBox("font_5normal_outlined", "");
  view.insert(*countdownText->getGroup());
  // Kept as a member because each rewrite positions the text again.
  countdownTop = below + countdownGap;
  d.dailyJobsResetTimerFunction = [this] { rewriteCountdown(); };
  rewriteCountdown();
}

void quest_list::rewriteCountdown() {
  if (!countdownText) return;
  const Data& d = data();
  // The time left is worked out from the two timestamps on each call and not counted down, so a
  // skipped call causes no drift.
  const double left = d.nextDailyJobTime - json::getNumber(d.currentTime, "timestamp");
  countdownText->setText(std::string(questText().nextJobs) + "/n" + countdown(left, blink()));
  if (::scrollView* view = list.get())
    countdownText->setPosition(view->window().width / 2, countdownTop, 0.5, 0);
  countdownText->drawText();
}

// Asks before a daily job is suspended, one popup at a time. Confirming just sends the request;
// the row stays until the server's removeDailyJob message reaches onRemoved. The id is captured by
// value because the popup outlasts this call.
void quest_list::openSuspend(const Json& jobId) {
  if (suspendOpen()) return;
  const QuestTexts& texts = questText();
  suspendPopup = class_popup::create(
      {.title = std::string(texts.suspendTitle),
       .message = std::string(texts.suspendMessage),
       .leftButtonText = std::string(texts.cancel),
       .rightButtonText = std::string(texts.confirm),
       .rightButtonFunction = [jobId] {
         client::send({{"action", "removeDailyJob"}, {"space", "user"}, {"job_id", jobId}});
       }});
}

void quest_list::onRemoved(const Json& message) {
  const Json& jobId = field(message, "job_id");
  // A message without an id, or for a job no longer stored, ends here without a redraw. Otherwise
  // the job leaves `data` whichever tab is shown.
  if (jobId.is_null() || !quest_records::removeDailyJob(jobId)) return;
  if (shown == dailyTab) setView(1, dailyTab);
}

void quest_list::setPosition(double x, double y) {
  if (platform::Group* own = group.get()) {
    own->x = x;
    own->y = y;
  }
}

void quest_list::setVisibility(double alpha, bool hitTestable) {
  if (platform::Group* own = group.get()) widget::setVisibility(*own, alpha, hitTestable);
}

// Can be called repeatedly, and the destructor relies on that: the flag drops first, so a second
// or nested call returns at once.
void quest_list::remove() {
  if (!open) return;
  open = false;
  Data& d = data();
  // Both hooks and the message handler capture this object, so they are released before its parts
  // are taken down.
  d.dailyJobsResetTimerFunction = nullptr;
  d.refreshDailyJobs = nullptr;
  removeHandler = {};
  if (suspendPopup) suspendPopup->remove();
  suspendPopup.reset();
  clearDrawing();
  questTab.reset();
  dailyJobTab.reset();
  backPanel.reset();
  tapbar.reset();
  if (platform::Group* own = group.get()) own->removeSelf();
  group = nullptr;
}
