#pragma once
// The pedia's research panel: the species' research percentage, the task due
// now of each chain (with its claim once the goal is reached) and the tasks
// already done, as the server's progress messages report them.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "menu/pedia/research_box.h"
#include "module/gui/class_box.h"
#include "module/pixelFont/text_box.h"
#include "platform/display.h"
#include "platform/handle.h"
#include "platform/json.h"

// The species' tasks sorted for the list: each chain's first task not done
// is open, its done tasks are completed, and its later levels are not shown.
struct ResearchTasks {
  std::vector<Json> open;
  std::vector<Json> completed;
  size_t total = 0;  // tasks in the taskList
};

namespace research_tasks {
ResearchTasks of(const Json& taskList, const Json& completedOfSpecies);
// 100 x completed / total, halves rounded up; 0 without tasks.
long long percent(size_t completed, size_t total);
}  // namespace research_tasks

struct PanelResearchOptions {
  double x = 0;
  double y = 0;
  double width = 120;
  double height = 170;
  double anchorX = 0;
  double anchorY = 0.5;
};

class panel_research : public PanelResearchOptions {
 public:
  // The tablet's two balance counters (D-Aroz and Roduv) while it is open:
  // their setText, set and cleared by the tablet.
  static std::function<void(const std::string&)> moneyText1;
  static std::function<void(const std::string&)> moneyText2;

  // Empty until callBoxes.
  static std::unique_ptr<panel_research> init(PanelResearchOptions options, platform::Group* parent);
  ~panel_research();
  panel_research(const panel_research&) = delete;
  panel_research& operator=(const panel_research&) = delete;

  // Asks for the research progress; each progress message then applies its
  // reward and shows the tasks of that species anew.
  void callBoxes(long long evoId);
  void setPosition(double x, double y, double anchorX = 0, double anchorY = 0);
  void setVisible(bool shown);
  void remove();

  // What a progress message changes in the player's records: the progress
  // and, with a reward, the balance and the task marked done. A reward for a
  // task already done adds nothing.
  static void applyProgress(const Json& message);

  long long initSelect = 0;
  platform::Handle<platform::Group> group;
  std::unique_ptr<class_box> back;
  std::unique_ptr<pixel_font_box::TextBox> menuTitle;
  std::unique_ptr<pixel_font_box::TextBox> progressText;
  std::vector<std::unique_ptr<research_box>> box;
  platform::Image* doneTaskSeparator = nullptr;

  const platform::Lifetime& lifetime() const { return life; }

 private:
  explicit panel_research(PanelResearchOptions options) : PanelResearchOptions(std::move(options)) {}
  void build(platform::Group* parent);
  void clear();
  void showTasks();

  platform::Lifetime life;
};
