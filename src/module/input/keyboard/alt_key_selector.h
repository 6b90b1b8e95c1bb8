#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "module/gui/class_box.h"
#include "platform/display.h"
#include "platform/events.h"
#include "platform/handle.h"

struct AltKeySelectorOptions {
  // The middle of the strip's bottom edge, in the keyboard's layout units.
  double xPosition = 0;
  double yPosition = 0;
  std::string keyString{};
  std::string keyboardLanguage{};
  std::function<void(const std::string& variant)> onKeySelected{};
  std::function<void()> onRemove{};
};

// The strip of a held key's variants (accented forms, and for some letters
// the plain letter). The touch that held the key goes on in the strip: sliding
// highlights a variant, lifting enters it, leaving the strip closes it.
class alt_key_selector : public AltKeySelectorOptions {
 public:
  static constexpr double keyWidthMin = 20;
  static constexpr double keyHeight = 24;
  static constexpr double keyDistance = 2;

  // The selector, or nullptr (nothing shown) when the key has no variants in that language.
  static std::unique_ptr<alt_key_selector> create(AltKeySelectorOptions options);
  // The variants of a key in a language, in strip order; empty when it has none.
  static std::vector<std::string> variants(std::string_view language, std::string_view key);

  ~alt_key_selector();
  alt_key_selector(const alt_key_selector&) = delete;
  alt_key_selector& operator=(const alt_key_selector&) = delete;

  // Highlights the variant at `index` (0-based), writes it to the touch area's
  // titleText and hands the touch `id` to its box.
  void highlight(size_t index, platform::TouchId id);
  // Moves the strip and the touch area to `margin` from a screen edge they would cross.
  void keepOnScreen(double margin);
  void timeRemove() { remove(); }
  // Calls onRemove and removes everything; a closed selector ignores it.
  void remove();
  bool isOpen() const { return static_cast<bool>(group); }

  std::vector<std::unique_ptr<class_box>> keys;  // in the order of the variants
  std::unique_ptr<class_box> back;               // the strip
  std::unique_ptr<class_box> backTouch;          // the touch area; titleText: the highlighted variant
  platform::Handle<platform::Group> group;

 private:
  alt_key_selector(AltKeySelectorOptions options, std::vector<std::string> list)
      : AltKeySelectorOptions(std::move(options)), list(std::move(list)) {}
  void callKeys();
  void build();
  void listen(class_box& box);
  bool touch(const platform::TouchEvent& event);
  void moved(const platform::TouchEvent& event);
  void lifted(const platform::TouchEvent& event);
  std::string variantHeldBy(const platform::DisplayObject* holder) const;
  bool onPart(const class_box& part, const platform::TouchEvent& event) const;

  std::vector<std::string> list;
  platform::Group* keyGroup = nullptr;
  platform::Lifetime life;
};
