#pragma once
#include <memory>
#include <string>

#include "module/input/keyboard/keyboard.h"
#include "module/pixelFont/text_box.h"
#include "platform/display.h"
#include "platform/events.h"
#include "platform/listeners.h"
#include "platform/text_field.h"
#include "platform/timer.h"

namespace keyboard {

// The system keyboard's mode: the player types into an invisible system text
// field, mirrored in a pixel-font preview whose cursor and the field's caret
// follow each other both ways.
class SystemEntry final : public Mode {
 public:
  static constexpr double pollMs = 20;
  static constexpr double startMs = 100;

  explicit SystemEntry(Keyboard& owner);
  ~SystemEntry() override;
  SystemEntry(const SystemEntry&) = delete;
  SystemEntry& operator=(const SystemEntry&) = delete;

  std::string text() const override { return field ? field->text() : std::string(); }
  void paste(const std::string& pasted) override;
  double pasteKeyY() const override { return previewTop() - 20; }

  // One round of the caret sync (every 20 ms from 100 ms after opening).
  void poll();
  int previewCursor() const;

  std::unique_ptr<platform::TextField> field;
  platform::Rect* tapOutside = nullptr;  // the parts live with the keyboard's group
  platform::Rect* previewBox = nullptr;
  platform::Rect* tapToEnd = nullptr;
  platform::Image* clearButton = nullptr;
  std::unique_ptr<pixel_font_box::TextBox> preview;
  int agreed = 0;  // the caret position both sides last agreed on

 private:
  double previewTop() const;
  void build();
  void fieldEvent(const platform::TextFieldEvent& event);
  void edited();
  // Shows the field's text with the preview cursor at `cursor`.
  void showPreview(int cursor);
  void fitHeights(int lines);
  void collapseTo(int caret);
  void cancel();
  void clear();

  Keyboard& owner;
  bool closing = false;
  platform::ScopedTimer pollStart;
  platform::ScopedTimer pollTimer;
  platform::ScopedTimer focusTimer;
  platform::Subscription escapeListener;
};

}  // namespace keyboard
