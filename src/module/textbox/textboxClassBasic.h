#pragma once
#include <memory>
#include <optional>
#include <string>

#include "module/pixelFont/text_box.h"
#include "module/textbox/decisionButtons.h"
#include "module/textbox/dialogOptions.h"
#include "module/textbox/pagingKeys.h"
#include "platform/display.h"
#include "platform/handle.h"
#include "platform/listeners.h"
#include "platform/timer.h"

struct TextboxBasicOptions {
  double xPosition = 0;  // not used
  double yPosition = 0;  // not used
  double width = 320;
  double height = 40;
  double anchorX = 0.5;
  double anchorY = 0.5;
  double alpha = 1;
  bool stay = false;  // not used
  bool tapStop = false;
  double hideTime = 0;
};

// The dialog box along the bottom of the screen: two-line pages revealed
// letter by letter, a name tag, a bobbing arrow, yes/no answers and a pointer
// towards the speaker. Layout units with the origin at its top-left corner.
// A tap anywhere, or Space or Return, speeds up, pages and finally closes it.
class textboxClassBasic : public TextboxBasicOptions {
 public:
  static std::unique_ptr<textboxClassBasic> create(TextboxBasicOptions options, platform::Group* parent);
  ~textboxClassBasic();
  textboxClassBasic(const textboxClassBasic&) = delete;
  textboxClassBasic& operator=(const textboxClassBasic&) = delete;

  // Shows a text; replaces the one before, whose callback is not called.
  void loadText(const DialogOptions& options);
  // Hides the box and calls back with the answer, unless silent (the callback is then forgotten).
  void hideBox(const DialogAnswer& answer = {}, bool silent = false);
  // The page text's page-complete hook.
  void onLineEnd();
  void showButtons();
  // Draws the pointer towards the speaker at (x, y), in layout units of the screen.
  void showSpeakingActor(double x, double y);
  enum class Arrow { start, stop };
  void arrowShow(Arrow mode);
  void setPosition(double x, double y, std::optional<double> anchorX = {},
                   std::optional<double> anchorY = {});
  void remove();

  platform::Handle<platform::Group> group;
  platform::Handle<platform::Image> textbox;
  platform::Handle<platform::Group> nameGroup;
  platform::Handle<platform::Image> nameBox;
  platform::Handle<platform::Image> nameBoxEnd;
  std::unique_ptr<pixel_font_box::TextBox> nameText;
  std::unique_ptr<pixel_font_box::TextBox> theText;
  platform::Handle<platform::Image> arrow;
  platform::Handle<platform::Group> buttonGroup;
  std::unique_ptr<decisionButtons> button1;
  std::unique_ptr<decisionButtons> button2;
  platform::Handle<platform::Polygon> polygon;

  DialogCallback callback;
  bool textDone = true;
  bool textFinished = false;
  bool fixBox = false;
  std::optional<DialogActionData> actionData;
  bool showName = false;
  platform::ScopedTimer arrowTimer;

  const platform::Lifetime& lifetime() const { return life; }

 private:
  explicit textboxClassBasic(const TextboxBasicOptions& options) : TextboxBasicOptions(options) {}
  void build(platform::Group* parent);
  void makeNameTag();
  void makePageText();
  void setName(const std::string& name);
  void bobArrow();
  void removeButtons();
  void startKeys();
  void onKey(const platform::KeyEvent& event);

  platform::ScopedTimer hideTimer;
  platform::Subscription keys;
  textbox_keys::PagingKey pagingKey;
  double arrowStep = 0;
  platform::Lifetime life;
};
