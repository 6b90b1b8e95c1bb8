#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "data/screens.h"
#include "module/gui/class_box.h"
#include "module/gui/class_touch_blocker.h"
#include "module/pixelFont/text_box.h"
#include "platform/display.h"
#include "platform/handle.h"
#include "platform/timer.h"

// The one way the player types text. A screen calls keyboard::init with its
// options and gets the text back through the callbacks; the keyboard covers
// the screen until the player confirms or cancels, and closes itself.
namespace keyboard {

using TextCallback = std::function<void(const std::string& text)>;

struct Options {
  int maxCharacters = 24;            // characters, not bytes
  std::string initialText{};         // shown when the text cache holds nothing under textChacheId
  std::string textChacheId{};        // cache key: a cancelled text comes back at the next opening
  bool showPasteButton = false;      // phones: a paste key; everywhere: opens on the EN-US letters
  TextCallback onEnter{};            // the confirmed text, trimmed
  TextCallback onCancel{};           // the cancelled text, unchanged
  TextCallback onKeyTouch{};         // pixel keyboard only: the whole text after each change
  std::function<void()> onRemove{};  // at every close, after onEnter or onCancel
};

// Opens a keyboard: the pixel keyboard when keyboardType of the device
// settings is "custom", else the system keyboard entry.
void init(Options options);

class Keyboard;
// The keyboard opened last that is still open, or nullptr.
Keyboard* current();

// The text cache of the run, by cache key.
std::optional<std::string> cachedText(std::string_view key);
void clearTextCache();

// What each mode does with the parts the two share.
class Mode {
 public:
  virtual ~Mode() = default;
  // The text now.
  virtual std::string text() const = 0;
  // Appends a clipboard text, cut to the maximum.
  virtual void paste(const std::string& pasted) = 0;
  // Where the paste key's top edge goes.
  virtual double pasteKeyY() const = 0;
};

class Keyboard final : public Menu, public Options, public std::enable_shared_from_this<Keyboard> {
 public:
  Keyboard(Options options, std::string language);
  ~Keyboard() override;
  Keyboard(const Keyboard&) = delete;
  Keyboard& operator=(const Keyboard&) = delete;

  // Builds the parts and the mode (init does it once the keyboard is listed on the open menus).
  void open();
  // Closes: hotKeysOff off, onRemove, the mode's parts, the shared parts, off
  // the open menus. A closed keyboard ignores it.
  void remove() override;
  bool isOpen() const { return opened; }

  // Trims the text, calls onEnter, clears the cache entry and closes.
  void confirm(const std::string& text);
  // Stores the text in the cache, calls onCancel and closes.
  void cancel(const std::string& text);
  // The paste key's action: a clipboard text goes to the mode.
  void paste();

  // The key preview over a key's box (layout units: the key's centre and top edge).
  void showPreview(const std::string& character, double centerX, double top);
  void hidePreview();
  bool previewShown() const;

  // The text a keyboard opens with: the cached one, else initialText.
  std::string openingText() const;
  std::string text() const { return mode ? mode->text() : std::string(); }
  bool isCustom() const { return custom; }

  std::string keyboardLanguage;                   // whose letter pages the pixel keyboard shows
  platform::Handle<platform::Group> group;        // scaled by scaleN, in front of everything before it
  std::unique_ptr<class_touch_blocker> backdrop;  // pixel keyboard only
  std::unique_ptr<Mode> mode;
  std::unique_ptr<class_box> pasteKey;  // phones with showPasteButton
  std::unique_ptr<pixel_font_box::TextBox> pasteLabel;
  platform::Handle<platform::Group> previewGroup;
  std::unique_ptr<class_box> keyPreview;

 private:
  void makePasteKey();
  void makePreview();
  // Off the open keyboards (hotKeysOff follows), off the open menus, and the parts gone.
  void leave();
  void delist();
  void release();

  bool custom = false;
  bool opened = false;
  platform::ScopedTimer pasteShow;
};

}  // namespace keyboard
