#pragma once
// The news panel: the game's posts, newest as given first, in a scrolling
// list on a blue box over a black backdrop. Nothing in the game opens it;
// the developer option does.
#include <memory>
#include <vector>

#include "data/screens.h"
#include "menu/news/post.h"
#include "module/gui/class_box.h"
#include "module/gui/class_touch_blocker.h"
#include "module/gui/scrollView.h"
#include "module/pixelFont/text_box.h"
#include "platform/display.h"
#include "platform/handle.h"
#include "platform/json.h"
#include "platform/listeners.h"

struct NewsOptions {
  Json newsData = Json::array();  // posts {headline, body, postdate}
};

class news final : public Menu, public NewsOptions, public std::enable_shared_from_this<news> {
 public:
  static constexpr double width = 180;
  static constexpr double postsTop = 30;
  static constexpr double postGap = 4;

  static std::shared_ptr<news> init(NewsOptions options);
  // Closes the panel once; a second call does nothing.
  void remove() override;
  bool isOpen() const { return open; }

  bool blockEscape = false;  // a child takes Escape
  platform::Handle<platform::Group> group;
  std::unique_ptr<class_touch_blocker> backdrop;
  std::unique_ptr<class_box> back;
  ::scrollView* list = nullptr;  // lives in the box
  std::unique_ptr<pixel_font_box::TextBox> headline;
  std::vector<std::unique_ptr<post>> posts;

 private:
  explicit news(NewsOptions options) : NewsOptions(std::move(options)) {}
  void build();
  void makeList();
  void makePosts();
  bool key(const platform::KeyEvent& event);

  bool open = false;
  platform::Subscription onKeyEvent;
};
