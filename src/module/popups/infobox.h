#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/screens.h"
#include "module/gui/class_button.h"
#include "module/gui/class_touch_blocker.h"
#include "module/pixelFont/text_box.h"
#include "platform/display.h"
#include "platform/handle.h"
#include "platform/timer.h"

// connect: a running progress bar and no buttons; reconnect: one reconnect
// button; discord: reconnect, select-server and community buttons.
enum class InfoboxModus { connect, reconnect, discord };

struct InfoboxOptions {
  InfoboxModus modus = InfoboxModus::connect;
  std::string text{};                       // the main line
  std::string textLower{};                  // the second line
  std::string textLower3{};                 // the third line, in a smaller font
  std::function<void()> buttonCallback{};   // reconnect: its button
  std::function<void()> buttonCallback1{};  // discord: reconnect
  std::function<void()> buttonCallback2{};  // discord: select server
  std::function<void()> buttonCallback3{};  // discord: the community link
  // Where the box's centre goes on the screen; none: the content's centre x
  // and 0.95 of its centre y.
  std::optional<double> xPosition{};
  std::optional<double> yPosition{};
  double anchorX = 0;
  double anchorY = 0;
  double width = 128;  // the size setPosition places by
  double height = 35;
};

// The status box: a framed image in the middle of a darkened screen with up
// to three lines of text under it, modal, always on the screen's top level
// and scaled by the display scale. Positions of its parts are in the box's own
// units from its centre.
class infobox final : public StatusBox, public InfoboxOptions, public std::enable_shared_from_this<infobox> {
 public:
  static std::shared_ptr<infobox> create(InfoboxOptions options = {});
  ~infobox() override;
  infobox(const infobox&) = delete;
  infobox& operator=(const infobox&) = delete;

  // Replace a line and draw it again; its vertical centre stays where it was.
  void setText(const std::string& text) override;
  void setLowerText2(const std::string& text) override;
  void setLowerText3(const std::string& text) override;
  void setBackdropAlpha(double alpha) override;
  // Lays a blocker over the whole box, so its buttons take no further tap.
  void callTouchBlocker();
  void removeTouchBlocker();
  void setPosition(double x, double y, double anchorX = 0, double anchorY = 0);
  void setVisibility(double alpha, bool hitTestable = false);
  // Stops the progress, removes every part and clears the record's status
  // box while it still holds this one; harmless when done before.
  void remove() override;

  platform::Handle<platform::Group> group;
  std::unique_ptr<class_touch_blocker> background;  // the darkening; callers may fade its group
  platform::Image* box = nullptr;
  std::vector<platform::Image*> barCounter;  // the progress segments shown
  platform::ScopedTimer timer;               // the progress, while connecting
  std::unique_ptr<class_button> buttonObject;
  std::unique_ptr<class_button> buttonObject1;
  std::unique_ptr<class_button> buttonObject2;
  std::unique_ptr<class_button> buttonObject3;
  std::unique_ptr<pixel_font_box::TextBox> textbox;
  std::unique_ptr<pixel_font_box::TextBox> textbox2;
  std::unique_ptr<pixel_font_box::TextBox> textbox3;
  std::unique_ptr<class_touch_blocker> touchBlocker;  // after a guarded button was pressed

  const platform::Lifetime& lifetime() const { return life; }

 private:
  explicit infobox(InfoboxOptions options) : InfoboxOptions(std::move(options)) {}
  void build();
  void showBox(const std::string& image, double height);
  void startProgress();
  void progressStep();
  void makeButtons();
  std::unique_ptr<class_button> makeButton(const std::string& name, double top,
                                           std::function<void()> callback, bool guarded);
  void makeLines();

  platform::Lifetime life;
};
