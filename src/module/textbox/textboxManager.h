#pragma once
#include "module/textbox/dialogOptions.h"
#include "module/textbox/textboxClassBasic.h"

// The one dialog box of the screen that every caller uses: made on the first
// text, along the bottom edge, in a top-level group scaled to layout units.
namespace textboxManager {

// Makes the box on first use, brings it to the front and shows the text.
void loadText(const DialogOptions& options);
// Hides the box silently: no callback, and the callback is forgotten. Nothing without a box.
void hideBox();
// Removes the box and its group; the next text makes new ones. Nothing without a box.
void remove();
// The box, or nullptr before the first text.
textboxClassBasic* box();

}  // namespace textboxManager
