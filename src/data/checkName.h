#pragma once
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The bad-word filter of player and evo names.
struct BadWords {
  // One list per language, in the order of badWordLanguages.
  std::vector<std::vector<std::string>> lists;
};

inline constexpr std::array<std::string_view, 11> badWordLanguages = {"nl", "de", "en", "it", "fr", "pt",
                                                                      "es", "ru", "sv", "pl", "tr"};

// Reads folder/<code> for every language, one word per line; nothing (with a
// console line naming the file) when one cannot be read.
std::optional<BadWords> loadBadWords(const std::filesystem::path& folder);

// False when a listed word stands in the name as a word of its own: each end
// is the end of the name, a character that is not a letter, or a capital
// letter (a capital inside the listed word itself does not count). Every
// occurrence is judged, so the word inside a longer word does not hide a
// later occurrence that stands alone.
bool checkName(std::string_view name, const BadWords& words);
