#include "data/checkName.h"

#include "platform/console.h"
#include "platform/files.h"

std::optional<BadWords> loadBadWords(const std::filesystem::path& folder) {
  BadWords words;
  for (std::string_view language : badWordLanguages) {
    const auto file = folder / language;
    const auto text = platform::files::readText(file);
    if (!text) {
      platform::console::print("Cannot read the word list " + file.string());
      return std::nullopt;
    }
    std::vector<std::string>& list = words.lists.emplace_back();
    size_t start = 0;
    while (start < text->size()) {
      size_t end = text->find('\n', start);
      if (end == std::string::npos) end = text->size();
      std::string word = text->substr(start, end - start);
      if (!word.empty() && word.back() == '\r') word.pop_back();
      if (!word.empty()) list.push_back(std::move(word));
      start = end + 1;
    }
  }
  return words;
}
