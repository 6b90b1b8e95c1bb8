/*
 * Lists a species' research tasks from progress that the server sends on request. callBoxes()
 * notes the species, binds a reply handler and sends the request; no rows are made at that point.
 * The reply first updates the shared player data through applyProgress(), and showTasks() then
 * rebuilds the whole box from that data. The handler can outlive the panel, so it reaches it
 * through a handle, and the data is updated whether or not a panel is there to draw it.
 */
#include "menu/pedia/panel_research.h"

#include <string>

#include "data/data.h"
#include "data/evo_records.h"
#include "data/item_records.h"
#include "module/gui/widget.h"
#include "module/net/client.h"
#include "module/net/socket_manager.h"
#include "module/pixelFont/pixel_font_box.h"
#include "module/text_color.h"
#include "platform/console.h"

namespace {

constexpr double rowHeight = 43;
constexpr double rowStep = 44;
constexpr double firstRowTop = 30;
constexpr double separatorTop = 32;
constexpr double firstDoneTop = 36;
constexpr double rowInset = 3;  // from the content area, which is 1 in from the box
constexpr double contentTop = 5;

// Stays on the link after the pedia closes; the handler finds no panel then.
HandlerToken& progressHandler() {
  static HandlerToken token;
  return token;
}

// Gives a reference that can be written to whatever was there before: a missing or non-object
// value, in the record itself or under the key, is replaced by an empty object.
Json& objectField(Json& record, const std::string& key) {
  if (!record.is_object()) record = Json::object();
  Json& field = record[key];
  if (!field.is_object()) field = Json::object();
  return field;
}

bool isDone(const Json& completedOfSpecies, const Json& task) {
  const Json* id = json::find(task, "task_id");
  const auto key = id ? json::asString(*id) : std::nullopt;
  // A task without a usable task_id can't be looked up and counts as not done.
  return key && json::getBool(completedOfSpecies, *key);
}

}  // namespace

std::function<void(const std::string&)> panel_research::moneyText1;
std::function<void(const std::string&)> panel_research::moneyText2;

namespace research_tasks {

// A task of lvl 1 starts a chain, and within a chain nothing after the first unfinished task is
// listed. With levels 1, 2, 3, 1, 2 and just the first task done, completed holds one task, open
// holds the first level 2 and the second level 1, and total is 5.
ResearchTasks of(const Json& taskList, const Json& completedOfSpecies) {
  ResearchTasks tasks;
  bool mayShow = true;
  for (const Json* task : json::listed(taskList)) {
    // Hidden tasks count as well, so the percentage measures the whole list and not just the rows
    // shown.
    ++tasks.total;
    if (json::getInt(*task, "lvl") == 1) mayShow = true;
    if (!mayShow) continue;
    if (isDone(completedOfSpecies, *task)) {
      tasks.completed.push_back(*task);
    } else {
      tasks.open.push_back(*task);
      mayShow = false;
    }
  }
  return tasks;
}

long long percent(size_t completed, size_t total) {
  if (total == 0) return 0;
  // Rounds to the nearest whole number in integer arithmetic, halves upwards: 2 of 3 gives 403 / 6
  // = 67, and 1 of 8 gives 208 / 16 = 13.
  return static_cast<long long>((200 * completed + total) / (2 * total));
}

}  // namespace research_tasks

std::unique_ptr<panel_research> panel_research::init(PanelResearchOptions options, platform::Group* parent) {
  std::unique_ptr<panel_research> made(new panel_research(std::move(options)));
  made->build(parent);
  return made;
}

panel_research::~panel_research() {
  life.end();
  remove();
}

void panel_research::build(platform::Group* parent) {
  platform::Group* own = platform::newGroup(parent);
  group = own;
  setPosition(x, y, anchorX, anchorY);
}

void panel_research::applyProgress(const Json& message) {
  Json& misc = objectField(data().playerData, "misc");
  // The progress is replaced as a whole, not merged, and a message without it leaves the old one
  // in place.
  if (const Json* progress = json::find(message, "pediaProgressData"); progress && progress->is_object())
    misc["pedia_research_progress"] = *progress;
  const Json* rewardId = json::find(message, "rewardId");
  if (rewardId == nullptr) return;
  const std::string evoId = json::getString(message, "evoId");
  const std::string taskId = json::getString(message, "taskId");
  Json& ofSpecies = objectField(objectField(misc, "pedia_research_completed"), evoId);
  // A task already marked done ends the call here, so a repeated message does not add the reward
  // again. The mark is set before the item is added.
  if (json::getBool(ofSpecies, taskId)) return;
  ofSpecies[taskId] = true;
  if (!item_records::idText(*rewardId))
    return platform::console::print("getPediaProgressData: reward without an item id");
  item_records::add(*rewardId, json::getInt(message, "rewardQuantity"));
  // Both balances are sent out after a reward of either kind, each just when a display has
  // registered its callback.
  if (moneyText1) moneyText1(std::to_string(item_records::balance(item_records::dAroz)));
  if (moneyText2) moneyText2(std::to_string(item_records::balance(item_records::roduv)));
}

void panel_research::callBoxes(long long evoId) {
  // Read when the reply comes, not when the request goes out, so after two quick calls both
  // replies show the later species.
  initSelect = evoId;
  const auto& link = client::socket();
  if (!link) return platform::console::print("getPediaProgressData: no game link");
  const platform::Handle<panel_research> panel(this);
  // Bound before send() so that the reply finds its handler. The token is stored in the static,
  // where it replaces that of an earlier panel.
  progressHandler() = link->functionList().bind("getPediaProgressData", [panel](Json& message) {
    applyProgress(message);
    if (panel_research* shown = panel.get()) shown->showTasks();
  });
  link->send({{"action", "getPediaProgressData"}, {"space", "user"}});
}

// Rows, texts and the separator sit in back's scroll view, so they are let go before back is. The
// separator is a plain pointer and is just cleared.
void panel_research::clear() {
  box.clear();
  menuTitle.reset();
  progressText.reset();
  doneTaskSeparator = nullptr;
  back.reset();
}

void panel_research::showTasks() {
  clear();
  back =
      class_box::create({.width = width,
                         .height = height,
                         .sheetImageName = "blueBoxSheet",
                         .contentBoundaries = {.up = contentTop, .right = 1, .down = contentTop, .left = 1},
                         .scrollAble = true,
                         .touchBlocker = true},
                        group.get());
  ::scrollView& list = *back->scrollView;
  const double middle = list.window().width / 2;
  const auto line = [&](const char* font, std::string text, double top) {
    auto made = pixel_font_box::newTextBox(font, std::move(text));
    list.insert(*made->getGroup());
    // Tops are measured from the panel's edge, while the content begins 5 lower, hence the
    // subtraction: the title at 9 lands at 4 in the list. Rows and separator do the same.
    made->setPosition(middle, top - contentTop, 0.5, 0.5);
    made->drawText();
    return made;
  };
  const Json* species = evo_records::species(Json(initSelect));
  // Follows the keys that applyProgress() writes, species id and then task id; a missing level
  // gives an empty object and so no finished tasks.
  const Json doneOfSpecies =
      json::getObject(json::getObject(json::getObject(data().playerData, "misc"), "pedia_research_completed"),
                      std::to_string(initSelect));
  // An unknown species gives an empty task list, which shows the title and 0% without rows.
  const ResearchTasks tasks =
      research_tasks::of(species ? json::getArray(*species, "taskList") : Json::array(), doneOfSpecies);
  menuTitle = line("font_7normal_outlined", "RESEARCH TASKS", 9);
  progressText = line(
      "font_5normal_box",
      inBlack("Research: " + std::to_string(research_tasks::percent(tasks.completed.size(), tasks.total)) +
              "%"),
      21);
  const double rowWidth = width - 2 - 2 * rowInset;
  const auto addRow = [&](const Json& task, bool done, double top) {
    box.push_back(research_box::create({.taskData = task,
                                        .evo_id = initSelect,
                                        .done = done,
                                        .x = rowInset,
                                        .y = top - contentTop,
                                        .width = rowWidth,
                                        .height = rowHeight},
                                       list));
  };
  for (size_t i = 0; i < tasks.open.size(); ++i) addRow(tasks.open[i], false, firstRowTop + rowStep * i);
  // Without finished tasks no separator is made, and its pointer stays null from clear().
  if (tasks.completed.empty()) return;
  // Finished rows move down by the space of the open ones. Two open tasks take 88, so the last
  // open row ends at 117, the separator stands at 120 and the first finished row starts at 124.
  const double openHeight = rowStep * static_cast<double>(tasks.open.size());
  doneTaskSeparator =
      platform::newImageRect(nullptr, "assets/images/other/seperator_white_blue.png", width - 16, 1);
  list.insert(*doneTaskSeparator);
  doneTaskSeparator->anchorY = 0;
  doneTaskSeparator->x = middle;
  doneTaskSeparator->y = separatorTop + openHeight - contentTop;
  for (size_t i = 0; i < tasks.completed.size(); ++i)
    addRow(tasks.completed[i], true, firstDoneTop + openHeight + rowStep * i);
}

void panel_research::setPosition(double toX, double toY, double toAnchorX, double toAnchorY) {
  x = toX;
  y = toY;
  anchorX = toAnchorX;
  anchorY = toAnchorY;
  if (platform::Group* own = group.get()) widget::setPosition(*own, width, height, {x, y, anchorX, anchorY});
}

void panel_research::setVisible(bool shown) {
  if (platform::Group* own = group.get()) own->isVisible = shown;
}

void panel_research::remove() {
  // The contents go while their parent group still exists, and the group is removed after them.
  clear();
  if (platform::Group* own = group.get()) own->removeSelf();
  group = nullptr;
}
