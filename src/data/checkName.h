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
