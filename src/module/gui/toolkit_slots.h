#pragma once

// Puts the toolkit's widgets into the hook slots through which the
// connection and start-up code shows them: the status box, the popup and the
// notification badges' push handlers. Loads the fonts they draw with.
namespace toolkit_slots {

void install();

}  // namespace toolkit_slots
