#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "module/spriteColors.h"
#include "platform/shapes.h"

// Developer recolouring: the colour-key fill effect, and the batch jobs that
// turn the hair and body images of the documents folder into one image per
// colour variant. Nothing in the game loads it.
namespace shader {

using Colour = spriteColors::Rgb255;

// Sets the object's fill effect to the recolouring with the first four keys
// and their new colours (0-255 components); keys without a new colour, and
// the places of missing keys, are white.
void swap(platform::Shape& object, const std::vector<Colour>& keys, const std::vector<Colour>& colors);

// A file name without its extension (the last four characters) and the "_top"
// part, which becomes the suffix of every result.
struct BaseName {
  std::string base;
  std::string suffix;
};
BaseName baseName(std::string_view fileName);

// Saves the image recoloured: four keys at a time, each further four swapped
// on a capture of the pass before.
bool saveRecoloured(const std::string& imagePath, const std::vector<Colour>& keys,
                    const std::vector<Colour>& colors, const std::filesystem::path& file);

// "magicHair" to "magicHair/result": the unchanged image as the "brown" copy,
// then a copy per hair colour.
void hairColorMagic();
void hairColorMagicPreview();
// "magicBodyColor" to "magicBodyColor/result": a copy per skin tone 1 to 8, each compressed.
void bodyColorMagic();
// Runs the PNG quantiser on the file inside the folder, writing over it; false
// when it cannot run or fails (said on the console).
bool compressImage(const std::string& fileName, const std::filesystem::path& folder);

}  // namespace shader
