#pragma once
#include <string>
#include <string_view>

// Number formatting for display.
namespace tools {

// A number as the console and the texts write it: whole numbers without a
// fraction, others with up to 14 significant digits.
std::string numberText(double value);

// Above 999: the whole part with a separator every three digits ("," for the
// English languages, "." for the others, by the player's language). 999 or
// less: the number's own text, fractions kept.
std::string addCommas(double value);

// The text with fill put in front again and again while it is shorter than
// width characters; never cut. An empty fill leaves the text as it is.
std::string fillString(std::string_view text, std::string_view fill, size_t width);
std::string fillString(double value, std::string_view fill, size_t width);

}  // namespace tools
