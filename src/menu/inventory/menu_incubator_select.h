#pragma once
// The incubator choice for an egg: one box per owned incubator with its
// count, the egg's incubation time in it and a BREED button, over a dark
// backdrop. BREED asks the server; the bag applies the reply and closes the
// choice. The bag ignores Escape while it is open.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/screens.h"
#include "module/gui/class_box.h"
#include "module/gui/class_button.h"
#include "module/gui/class_touch_blocker.h"
#include "module/pixelFont/text_box.h"
#include "platform/handle.h"
#include "platform/json.h"
#include "platform/listeners.h"
#include "platform/timer.h"

struct IncubatorSelectOptions {
  Json itemCatalogData{};
  Json itemUserData{};  // the egg
  std::function<void()> onRemove{};
};

class menu_incubator_select final : public Menu,
                                    public IncubatorSelectOptions,
                                    public std::enable_shared_from_this<menu_incubator_select> {
 public:
  static constexpr double boxWidth = 96;
  static constexpr double boxHeight = 98;
  static constexpr double gap = 8;
  static constexpr double replyWaitMs = 10000;  // a BREED without a reply frees the boxes again

  // The bag's Escape switch: true while the choice is open.
  static std::function<void(bool preventEsc)>& handleEscape();
  static std::shared_ptr<menu_incubator_select> create(IncubatorSelectOptions options);
  ~menu_incubator_select() override;
  menu_incubator_select(const menu_incubator_select&) = delete;
  menu_incubator_select& operator=(const menu_incubator_select&) = delete;

  void remove() override;
  bool isOpen() const { return open; }
  // The boxes take touches again (a refused or unanswered BREED).
  void stopWaiting();

  // The width of each of n boxes on a display that wide: 96 where it fits.
  static double widthFor(int boxes, double displayWidth);
  // The egg's incubation time in that incubator as shown ("48h", "1.5h").
  static std::string hoursText(double breedSeconds, long long incubatorId);
  // The permanent incubator holds an egg that has not hatched yet.
  static bool incubatorBusy();

  struct Box {
    long long incubatorId = 0;
    std::unique_ptr<class_box> frame;
    std::unique_ptr<class_box> imageBox;
    std::unique_ptr<pixel_font_box::TextBox> name;
    std::unique_ptr<pixel_font_box::TextBox> count;
    std::unique_ptr<pixel_font_box::TextBox> hours;
    std::unique_ptr<class_button> breed;
    bool busy = false;
  };
  platform::Handle<platform::Group> group;
  std::unique_ptr<class_touch_blocker> backdrop;
  std::vector<Box> boxes;
  std::unique_ptr<class_touch_blocker> waiting;  // from BREED until the reply

 private:
  explicit menu_incubator_select(IncubatorSelectOptions options)
      : IncubatorSelectOptions(std::move(options)) {}
  void build();
  void makeBox(long long incubatorId, double x, double width);
  void breed(long long incubatorId);

  bool open = false;
  platform::Subscription onKeyEvent;
  platform::ScopedTimer waitLimit;
};
