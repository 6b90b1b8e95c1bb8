#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "module/pixelFont/text_box.h"
#include "platform/display.h"
#include "platform/handle.h"

// A short coloured word or number (damage, healing, "MISSED") that rises
// from an evo and fades away.

class fadeText;
// A caller's live floating texts.
using FadeTextList = std::vector<std::shared_ptr<fadeText>>;

struct FadeTextOptions {
  std::string theText{};
  std::string color{};  // "red"; anything else is green
  double xPos = 0;      // screen coordinates
  double yPos = 0;
  double time = 1500;  // of the rise and the fade
  std::string pos{};   // the caller's side, "left" or "right"
  // The caller's list: the text is in it while it lives.
  std::weak_ptr<FadeTextList> objectStoreTable{};
  std::function<void()> callback{};  // when the rise ends (not when removed early)
};

class fadeText : public FadeTextOptions, public std::enable_shared_from_this<fadeText> {
 public:
  // Draws the text at the top of the display and starts its rise at once.
  static std::shared_ptr<fadeText> create(FadeTextOptions options);
  ~fadeText();
  fadeText(const fadeText&) = delete;
  fadeText& operator=(const fadeText&) = delete;

  // The rise: 80 up and to transparent over `time`, then the callback and the text goes.
  void move();
  // Takes the text away, out of objectStoreTable unless told to keep it there.
  void remove(bool keepInList = false);

  platform::Handle<platform::Group> group;
  platform::Handle<platform::Group> wrapGroup;  // holds both boxes; callers move it to stack texts
  std::unique_ptr<pixel_font_box::TextBox> face;
  std::unique_ptr<pixel_font_box::TextBox> shadow;

 private:
  explicit fadeText(FadeTextOptions options) : FadeTextOptions(std::move(options)) {}
  void build();
};
