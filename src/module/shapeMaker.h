#pragma once
#include <string_view>

#include "platform/display_object.h"
#include "platform/shapes.h"

// Copies of a display object's shape for flashes and portal effects: a flat
// white silhouette, or a copy tinted with one of the effect colours.
namespace shapeMaker {

// Each call captures the object alone, at full opacity, into a new image on
// the stage laid over where the object draws; the caller moves it into its
// own group and removes it. The object stays in its parent, but as the
// bottom-most child, with its alpha as before. Nothing without an object, or
// when it draws nothing or has no parent.

// The object's white silhouette, its edges' transparency kept.
platform::Image* create(platform::DisplayObject* object);
// The object with its colours multiplied by "yellow", "purple" or "red"; any
// other name gives an untinted copy and a console line.
platform::Image* createColorShape(platform::DisplayObject* object, std::string_view colorName);

}  // namespace shapeMaker
