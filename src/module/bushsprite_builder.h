#pragma once
// Developer sheet tools: a mirrored fourth column, a repeated last row, and
// the unpacking and repacking of image bundles, all in the documents folder.
// Nothing in the game loads it.
#include <string>
#include <string_view>

namespace bushsprite_builder {

// The name ending of the files `start` shows.
struct Settings {
  std::string scriptExtension = ".png";
};
Settings& settings();

// Shows every file of "scripts" with the script extension as an image at the screen's top-left corner.
void start();
// "needBush/<file>" (three columns of 48 x 576) to "needBush/result/<file>" with
// a fourth column that mirrors the third.
bool addLeftLookFrames(std::string_view fileName);
// "needBush/<file>" (twelve rows of 192 x 48) to "needBush/result/<file>" with
// the last row twice, then compressed.
bool addLine(std::string_view fileName);
// Writes the images of the bundle "newCustom/customization.json" into "newImages".
bool saveImages();
// Makes "newCustom/customization.json" from "customization.json" with the
// reworked sheets of "needBush/result".
bool packImages();
// Reads "scripts/<file>" whole; the content is not used.
bool readScript(std::string_view fileName);

}  // namespace bushsprite_builder
