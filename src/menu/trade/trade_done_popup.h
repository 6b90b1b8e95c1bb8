#pragma once
// The trade's progress and done popup: a dimmed backdrop and a small box with
// the progress animation until the exchange is done, then "Transaction
// completed"; from then on a tap on the backdrop closes the trade.
#include <functional>
#include <memory>

#include "module/gui/class_box.h"
#include "module/gui/class_touch_blocker.h"
#include "module/pixelFont/text_box.h"
#include "platform/display.h"
#include "platform/handle.h"

struct TradeDonePopupOptions {
  std::function<void()> onClosed{};  // a tap once done
};

class trade_done_popup : public TradeDonePopupOptions {
 public:
  static constexpr double width = 100;
  static constexpr double height = 40;

  // In a group of its own, in front of what `parent` holds.
  static std::unique_ptr<trade_done_popup> create(TradeDonePopupOptions options, platform::Group& parent);
  ~trade_done_popup();
  trade_done_popup(const trade_done_popup&) = delete;
  trade_done_popup& operator=(const trade_done_popup&) = delete;

  // The progress animation, or with `done` the sound "success" and the text.
  void show(bool done);
  bool isDone() const { return done; }

  platform::Handle<platform::Group> group;
  std::unique_ptr<class_touch_blocker> backdrop;
  std::unique_ptr<class_box> box;
  platform::Handle<platform::Sprite> inProgress;
  std::unique_ptr<pixel_font_box::TextBox> text;

 private:
  explicit trade_done_popup(TradeDonePopupOptions options) : TradeDonePopupOptions(std::move(options)) {}
  void build(platform::Group& parent);
  void tapped();

  bool done = false;
};
