#pragma once
// The job card: a small box over a darkened screen with a job's icon, a
// headline and the title of the job's current state. It is deaf for its
// first 300 ms, so the tap that closed a dialog before it does not close it;
// then a tap anywhere, or Escape or Space while it is fully shown, closes it.
// Listed on the record's open menus while open.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "data/screens.h"
#include "module/gui/class_box.h"
#include "module/pixelFont/text_box.h"
#include "platform/display.h"
#include "platform/handle.h"
#include "platform/listeners.h"
#include "platform/timer.h"

// The card's texts in one language.
struct QuestPopupTexts {
  std::string_view language, newJob, nextStep, jobDone;
};
// The texts in that language; "EN-US" for one the card does not know.
const QuestPopupTexts& questPopupTexts(std::string_view language);

struct QuestPopupOptions {
  std::string theQuest{};      // quest id as text
  bool startQuest = false;     // a new job: its first state
  bool changeStateTo = false;  // a state change: state theState
  std::string theState{};      // state id as text
  bool updatedState = false;   // with changeStateTo: a further step of a running job
  bool finishQuest = false;    // the job is done
  std::function<void()> onClose{};
  double alpha = 1;
  // Screen units; none: 48 and 25 scaled virtual pixels left of and above the screen's centre.
  std::optional<double> xPosition{};
  std::optional<double> yPosition{};
  double anchorX = 0;
  double anchorY = 0;
  double width = 120;  // virtual pixels
  double height = 46;
};

class questPopup final : public Menu,
                         public QuestPopupOptions,
                         public std::enable_shared_from_this<questPopup> {
 public:
  // Opens the card over `parent` (none: the stage), listed on the open menus.
  static std::shared_ptr<questPopup> create(QuestPopupOptions options, platform::Group* parent = nullptr);
  ~questPopup() override;
  questPopup(const questPopup&) = delete;
  questPopup& operator=(const questPopup&) = delete;

  // "in" shows the card fully, anything else hides it.
  void fade(std::string_view mode);
  // Places the card; missing anchors are the card's own.
  void setPosition(double x, double y, std::optional<double> anchorX = {},
                   std::optional<double> anchorY = {});
  // Calls onClose and takes away everything the card made; only the first call does anything.
  void remove() override;
  // Past the deaf first 300 ms: taps and keys are heard.
  bool isListening() const { return listening; }

  platform::Handle<platform::Rect> backdrop;
  platform::Handle<platform::Group> group;
  std::unique_ptr<class_box> background;
  std::unique_ptr<class_box> background2;
  platform::Image* questIcon = nullptr;  // lives as long as background2
  std::unique_ptr<pixel_font_box::TextBox> headText;
  std::unique_ptr<pixel_font_box::TextBox> nameText;

 private:
  explicit questPopup(QuestPopupOptions options) : QuestPopupOptions(std::move(options)) {}
  void build(platform::Group* parent);
  void makeIcon();
  void makeTexts();
  void listen();

  bool open = false;
  bool listening = false;
  platform::ScopedTimer listenDelay;
  platform::Subscription onKeyEvent;
};
