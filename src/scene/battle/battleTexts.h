#pragma once
// The battle's messages of runs and leaves, in the player's language.
#include <string>
#include <string_view>

namespace battleTexts {

std::string getRunSuccess();
// `name`: the species of the opponent's evo, or the opponent's name.
std::string getRunFail(std::string_view name);
std::string getGiveUpSuccess();
std::string getLeft(std::string_view name);

}  // namespace battleTexts
