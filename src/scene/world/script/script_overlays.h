#pragma once
// What script steps lay over the world screen: the map zoom with its close
// button, and the countdown text.
#include <string>

#include "scene/world/script/actorAction.h"

namespace script_overlays {

// "Zoom": the map scales to `zoom` percent (over `time` ms) and a close
// button shows; its tap ends the zoom and answers the step.
void zoom(const actorAction::ScriptStep& step);
// Ends a shown zoom: the scale goes back (over the zoom's time) and the
// button goes. Nothing while no zoom is shown.
void closeZoom();
bool zoomShown();

// "CountDown": the first value makes the text, later ones replace it, "GO"
// removes it a second later; answered at once.
void countDown(const actorAction::ScriptStep& step);
void removeCountDown();
// The countdown's text, "" while none shows.
std::string countDownText();

// Fills the session's slots of the zoom and the countdown.
void install();

}  // namespace script_overlays
