#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "module/gui/class_box.h"
#include "module/input/keyboard/alt_key_selector.h"
#include "module/input/keyboard/keyboard.h"
#include "module/pixelFont/text_box.h"
#include "platform/display.h"
#include "platform/events.h"
#include "platform/listeners.h"
#include "platform/timer.h"

namespace keyboard {

// The game's own keyboard: letter pages per keyboard language, two sign
// pages, shift and page keys, backspace, comma, point, a space bar that swipes
// through the languages, enter, the accent strip on a long press, and the keys
// of a physical keyboard. Lengths and the cursor count characters.
class PixelKeyboard final : public Mode {
 public:
  static constexpr double keyWidthMin = 23;
  static constexpr double keyWidthMax = 26;
  static constexpr double keyHeight = 20;
  static constexpr double keySpecialWidthMin = 31;
  static constexpr double keyDistance = 2;

  explicit PixelKeyboard(Keyboard& owner);
  ~PixelKeyboard() override;
  PixelKeyboard(const PixelKeyboard&) = delete;
  PixelKeyboard& operator=(const PixelKeyboard&) = delete;

  std::string text() const override { return typed; }
  void paste(const std::string& pasted) override;
  double pasteKeyY() const override { return 2; }

  // Builds the rows of `layout` in the keyboard's language; the special keys stay.
  void callKeys();
  // Places the text panel over the key area by the number of lines shown.
  void setTexfieldPosition();
  int cursorPosition() const;
  // The key of the current rows with that label, or nullptr.
  class_box* key(std::string_view label) const;

  std::string layout = "upper";      // "upper", "lower", "num", "more"
  std::string shiftState = "upper";  // "upper", "lower", "locked"
  double keyWidth = keyWidthMin;     // settled at the first callKeys
  double keySpecialWidth = keySpecialWidthMin;

  struct SpecialKeys {
    std::unique_ptr<class_box> shift, backspace, pageKey, comma, spaceBar, point, enter;
  };
  SpecialKeys special;
  std::unique_ptr<pixel_font_box::TextBox> spaceLabel;
  std::unique_ptr<class_box> keyArea;
  std::unique_ptr<class_box> textPanel;
  std::unique_ptr<pixel_font_box::TextBox> textBox;
  platform::Image* clearButton = nullptr;  // lives with the text panel
  platform::Rect* tapToEnd = nullptr;
  std::vector<std::unique_ptr<class_box>> keys;  // the current rows, row by row
  std::unique_ptr<alt_key_selector> altKeySelector;

 private:
  double keyAreaTop() const;
  void settleKeySize();
  void buildPanel();
  void makeSpecialKeys();
  std::unique_ptr<class_box> specialKey(BoxOptions options, double x, double y, double width);
  void makeCharacterKey(const std::string& character, double x, double rowTop, double width);
  void slideIn();

  // Editing: false when the text was full.
  bool insertAtCursor(const std::string& characters);
  void showText(int cursor);
  void showCursorNow();
  // onKeyTouch with the text, then setTexfieldPosition; false when the keyboard closed meanwhile.
  bool changed();
  void typeCharacter(const std::string& character);
  void deleteOne();
  void clear();

  void shiftTap(double time);
  void pageTap();
  void setShiftFace(const std::string& image, const std::string& label);
  void holdKey(const std::string& character, const class_box& key, double rowTop,
               const platform::TouchEvent& event);
  void keyReleased();
  void closeSelector();
  void spaceMoved(const platform::TouchEvent& event);
  void spaceLifted();
  void stepLanguage(int step);
  bool physicalKey(const platform::KeyEvent& event);
  void keyDown(const platform::KeyEvent& event);

  Keyboard& owner;
  std::string typed;
  platform::Group* rowGroup = nullptr;
  bool keySizeSettled = false;
  std::optional<double> lastShiftTap;
  double swipeStartX = 0;
  bool languageChanged = false;
  bool handingOver = false;  // a held key is giving its touch to the accent strip
  platform::ScopedTimer backspaceRepeat;
  platform::ScopedTransition slide;
  platform::Subscription keyListener;
  platform::Lifetime life;
};

}  // namespace keyboard
