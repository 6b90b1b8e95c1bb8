#pragma once
#include <memory>

#include "module/textbox/textboxClass.h"

// The session's calls into the dialog box and the map-wide speech bubble.
namespace textbox_slots {

// The map-wide bubble (`textbox` of the record) for script lines that belong
// to no loaded actor; the world entry makes it on the map's top layer.
textboxClass* worldTextbox();
void setWorldTextbox(std::unique_ptr<textboxClass> bubble);
void removeWorldTextbox();

// Fills the session's slots: the dialog box's silent hide, and the removal of the map-wide bubble.
void install();
// Removes the dialog box and the map-wide bubble (at exit, while what they use is still there).
void close();

}  // namespace textbox_slots
