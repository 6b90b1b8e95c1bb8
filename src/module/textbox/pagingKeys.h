#pragma once
#include "module/pixelFont/text_box.h"
#include "platform/events.h"

namespace textbox_keys {

// Space, and Return (the system's "enter").
bool isPagingKey(const platform::KeyEvent& event);

// A paging key works a text's tap area as a finger would: holding it speeds
// the reveal up, releasing it pages or closes.
class PagingKey {
 public:
  // `textShown`: the text is on screen; a release while it is not does nothing.
  void handle(const platform::KeyEvent& event, pixel_font_box::TextBox& text, bool textShown);
  void reset() { down = false; }

 private:
  bool down = false;
};

}  // namespace textbox_keys
