#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

// The key tables of the pixel keyboard: letter pages per keyboard language,
// the two sign pages, the language swipe cycle and the labels.
namespace keyboard::layouts {

using Row = std::vector<std::string>;
using Page = std::array<Row, 3>;

// The page shown for a layout ("upper", "lower", "num", "more") in a keyboard
// language; a language without rows of its own shows the EN-US letters.
const Page& page(std::string_view layout, std::string_view language);

// Languages that the keyboard opens as EN-US.
bool opensAsEnglish(std::string_view language);
// The language `step` places on in the swipe cycle (+1: forward, -1: back),
// wrapping at both ends. A language outside the cycle (NL, or one the player
// record names that has no rows) steps from EN-US's place, whose rows it shows.
std::string stepLanguage(std::string_view language, int step);
// "< EN >" for EN-US, "< DE >" for DE, ...
std::string spaceBarLabel(std::string_view language);
// A character that stands on some page of some language (both cases).
bool isKeyCharacter(std::string_view character);
// The paste key's label; EN-US's for an unknown language.
std::string_view pasteLabel(std::string_view language);

}  // namespace keyboard::layouts
