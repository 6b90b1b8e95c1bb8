// A job row and the selection.
#include "menu/quests/class_questbox.h"

#include <algorithm>

#include "data/data.h"
#include "menu/quests/quest_detail.h"
#include "menu/quests/quest_records.h"
#include "module/gui/list_row.h"
#include "module/pixelFont/pixel_font_box.h"
#include "module/text_color.h"

namespace {

using pixel_font_box::Align;

// Virtual pixels.
constexpr double inset = 3;
constexpr double iconSide = 16;
constexpr double textLeft = 23;
// Taken off the title's width in makeTitle and reused as both sides of the delete button's border.
constexpr double cornerRoom = 9;  // the delete button or the check mark
constexpr double deleteSide = 5;
constexpr double checkSide = 7;

// Holds bare pointers and owns nothing: create() adds a row and remove() takes it out, so a listed
// row is one that has not been removed.
std::vector<class_questbox*>& instances() {
  static std::vector<class_questbox*> rows;
  return rows;
}

}  // namespace

std::string& class_questbox::tabOnShow() {
  static std::string shown = "jobs";
  return shown;
}

// Returned by reference so that the panel can be set or cleared through it. The row module does
// not own the panel, and null is a valid state that changeSelection checks for.
quest_detail*& class_questbox::questDetail() {
  static quest_detail* panel = nullptr;
  return panel;
}

const std::vector<class_questbox*>& class_questbox::rows() {
  return instances();
}

// The caller owns the row and the registry keeps a bare pointer to it. Registration comes after
// build(), so changeSelection cannot find a half-built row.
std::unique_ptr<class_questbox> class_questbox::create(QuestBoxOptions options, ::scrollView& list,
                                                       platform::Group& layer) {
  std::unique_ptr<class_questbox> made(new class_questbox(std::move(options)));
  made->build(list, layer);
  instances().push_back(made.get());
  return made;
}

// An earlier explicit remove() does no harm: on a second run the registry holds no such pointer,
// the parts are already null and so is the group.
class_questbox::~class_questbox() {
  remove();
}

void class_questbox::build(::scrollView& list, platform::Group& layer) {
  // The tap callback copies the index instead of capturing the row, so a tap looks the row up in
  // the registry at that moment.
  list_row::Selectable made = list_row::makeSelectable(
      width, height, yPosition, list, [i = index] { changeSelection(i); }, layer);
  platform::Group* own = made.group;
  group = own;
  back = std::move(made.back);
  frame = std::move(made.frame);
  // A new row starts unselected. The frame's visibility is the selection state itself, which
  // selected() reads back; there is no separate flag to keep in step.
  frame->group->isVisible = false;
  makeIcon(*own);
  makeTitle(*own);
  if (isDaily()) makeDailyParts(*own);
  makeBadge(*own);
}

std::string class_questbox::iconPath() const {
  return isDaily() ? quest_records::dailyJobIcon(dailyJobId) : quest_records::questIcon(questId);
}

void class_questbox::makeIcon(platform::Group& own) {
  platform::Image* image = platform::newImageRect(&own, iconPath(), iconSide, iconSide);
  image->anchorX = 0;
  // The icon hangs from its bottom left corner at y = 24 - 3 = 21, so with a side of 16 it covers
  // y 5 to 21.
  image->anchorY = 1;
  image->x = inset;
  image->y = height - inset;
  icon = image;
  if (isDaily()) return;
  const Json quest = quest_records::entry(data().questCatalog, questId);
  if (!json::getBool(quest, "main_quest")) return;
  platform::Image* mark = platform::newImage(&own, "assets/images/gui/icon/other/star_7x6.png");
  mark->anchorX = 1;
  mark->anchorY = 0;
  mark->x = inset + iconSide;
  // The star's top right corner meets the icon's: x = 3 + 16 = 19 and y = 24 - 3 - 16 = 5.
  mark->y = height - inset - iconSide;
  star = mark;
}

void class_questbox::makeBadge(platform::Group& own) {
  const std::string type = isDaily() ? "dailyJob" : "quest";
  // An ordinary job is matched by its state's id, not its quest id, so the badge follows the step
  // the job is at.
  const Json& target = isDaily() ? dailyJobId : stateId;
  const auto found = quest_records::notificationFor(type, target);
  // Without a notification the id stays null, which is what select() tests before withdrawing one.
  if (!found) return;
  notificationId = *found;
  const std::string id = isDaily() ? "vezuzeraQuestBox_dailyJob_" + json::asString(dailyJobId).value_or("")
                                   : "vezuzeraQuestBox" + json::asString(questId).value_or("") + "_" +
                                         json::asString(stateId).value_or("");
  badge = class_notification_display_icon::create(
      {.id = id, .notificationTypes = {type}, .targetId = json::asString(target), .final = true}, own);
}

void class_questbox::makeTitle(platform::Group& own) {
  // At the default width this leaves 112 - 23 - 9 = 80 for the text.
  const double room = width - textLeft - cornerRoom;
  if (isDaily()) {
    const Json job = quest_records::entry(data().catalogDailyJobs, dailyJobId);
    title = list_row::nameLine(quest_records::text(job, "title"), room, textLeft, inset, 0, own);
    return;
  }
  // A finished job is titled by its quest record, an unfinished one by the record of its current
  // state.
  const Json record = done ? quest_records::entry(data().questCatalog, questId)
                           : quest_records::entry(data().stateCatalog, stateId);
  title = pixel_font_box::newTextBox("font_5normal_outlined",
                                     data().convertText(quest_records::text(record, "title")),
                                     {.width = room,
                                      .textAlign = Align::Left,
                                      .displayedLinesNum = 2,
                                      .layer = &own,
                                      .textCutOff = true,
                                      .textCutOffText = "..."});
  title->setPosition(textLeft, height / 2, 0, 0.5);
  title->drawText();
}

void class_questbox::makeDailyParts(platform::Group& own) {
  // The player's record may be absent. The reference then binds to the local empty object, which
  // has to outlive it, and the getters below need no null check.
  const Json* job = quest_records::dailyJob(dailyJobId);
  const Json catalog = quest_records::entry(data().catalogDailyJobs, dailyJobId);
  const Json empty = Json::object();
  const Json& record = job != nullptr ? *job : empty;
  progress = pixel_font_box::newTextBox("font_5normal",
                                        inBlack(std::to_string(json::getInt(record, "progress")) + "/" +
                                                std::to_string(json::getInt(catalog, "max_needed"))),
                                        {.textAlign = Align::Left, .layer = &own});
  progress->setPosition(textLeft, height - inset, 0, 1);
  progress->drawText();
  // The mark and the delete button share the corner, so a done job returns here and its
  // deleteButton stays null.
  if (json::getBool(record, "done")) {
    platform::Image* mark =
        platform::newImageRect(&own, "scene/battle/buttons/images/chosenCheck.png", checkSide, checkSide);
    mark->anchorX = 1;
    mark->anchorY = 0;
    mark->x = width - inset + 1;
    mark->y = inset - 1;
    check = mark;
    return;
  }
  deleteButton = class_button::create({.width = deleteSide,
                                       .height = deleteSide,
                                       .xPosition = width - inset,
                                       .yPosition = inset,
                                       .anchorX = 1,
                                       .imageBackPath = "assets/images/gui/button/delete_5x5",
                                       .border = platform::Size{cornerRoom, cornerRoom},
                                       .onTouch =
                                           [this](const platform::TouchEvent&) {
                                             // Calling an empty std::function throws, so a row
                                             // created without onDelete ignores the tap.
                                             if (onDelete) onDelete(dailyJobId);
                                           }},
                                      &own);
}

bool class_questbox::selected() const {
  return frame && frame->group && frame->group->isVisible;
}

void class_questbox::select() {
  frame->group->isVisible = true;
  if (!notificationId.is_null()) quest_records::withdrawNotification(notificationId);
}

// Frames are cleared across the whole registry before the new row is looked up, so at most one row
// stays selected, and none when the index matches nothing.
void class_questbox::changeSelection(int index) {
  for (class_questbox* row : instances())
    if (row->frame) row->frame->group->isVisible = false;
  // The category has to match as well, so a listed row of another tab with the same index is not
  // picked.
  const auto found = std::find_if(instances().begin(), instances().end(), [index](const class_questbox* row) {
    return row->index == index && row->category == tabOnShow();
  });
  quest_detail* panel = questDetail();
  if (found == instances().end()) {
    if (panel != nullptr) panel->setVisibility(0);
    return;
  }
  class_questbox& row = **found;
  // The row is marked and its notification withdrawn even when there is no panel to fill.
  row.select();
  if (panel == nullptr) return;
  panel->setVisibility(1, true);
  panel->setView({.questId = row.questId,
                  .stateId = row.stateId,
                  .iconPath = row.iconPath(),
                  .category = row.category,
                  .dailyJobId = row.dailyJobId});
}

// Leaving the registry comes first, so changeSelection cannot reach a row whose frame is gone. The
// owned parts go before the group they were drawn in; icon, star and check have no removal of
// their own because they are children of that group.
void class_questbox::remove() {
  std::erase(instances(), this);
  deleteButton.reset();
  progress.reset();
  title.reset();
  badge.reset();
  frame.reset();
  back.reset();
  if (platform::Group* own = group.get()) own->removeSelf();
  group = nullptr;
}
