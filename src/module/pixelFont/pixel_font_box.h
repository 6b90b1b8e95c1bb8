#pragma once
#include <memory>
#include <string_view>

#include "module/pixelFont/font_registry.h"
#include "module/pixelFont/markup.h"
#include "module/pixelFont/text_box.h"

// The bitmap-font text module: fonts and the text boxes that draw with them.
namespace pixel_font_box {

// Replaces the markup word of kind "span", "color" or "wait" for every box from now on.
void setTextIndicator(std::string_view kind, std::string_view word);
const MarkupWords& markupWords();

// A text box in a registered font. An unknown font gives a box that draws
// nothing, and a console line.
std::unique_ptr<TextBox> newTextBox(std::string_view fontName, std::string_view text = {},
                                    TextBoxOptions options = {});

}  // namespace pixel_font_box
