/*
 * Loads the word lists and compares names with them by decoded characters, not UTF-8 bytes. One
 * unreadable list discards the lists already read.
 */
#include "data/checkName.h"

#include "platform/console.h"
#include "platform/files.h"
#include "platform/utf8.h"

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
      // An empty word would match at the start of a name and reject "Anna", whose capital counts
      // as a boundary.
      if (!word.empty()) list.push_back(std::move(word));
      start = end + 1;
    }
  }
  return words;
}

bool checkName(std::string_view name, const BadWords& words) {
  namespace utf8 = platform::utf8;
  const std::u32string original = utf8::decode(name);
  const std::u32string lowered = utf8::decode(utf8::lower(name));
  auto bounded = [&](size_t i) {
    // Capitals are looked up in the original, as lowering erases them; the size test covers a
    // lowered text that is longer. With "bad" listed, "BadCat" is refused at the C, while "badge"
    // passes.
    return i >= lowered.size() || !utf8::isLetter(lowered[i]) ||
           (i < original.size() && utf8::isUpper(original[i]));
  };
  for (const auto& list : words.lists) {
    for (const std::string& word : list) {
      const std::u32string needle = utf8::decode(word);
      for (size_t at = lowered.find(needle); at != std::u32string::npos; at = lowered.find(needle, at + 1))
        if ((at == 0 || bounded(at - 1)) && bounded(at + needle.size())) return false;
    }
  }
  return true;
}
