/*
 * Holds the key tables and answers questions about them. The capital pages are the only letter
 * tables written out; the small-letter pages and the set of typeable characters are derived from
 * them on first use and then kept. Lookups with an unknown language fall back to EN-US instead of
 * failing. The pages and paste labels are handed out as references or views into function-local
 * statics, so callers may hold on to them.
 */
#include "module/input/keyboard/layouts.h"

#include <algorithm>
#include <map>
#include <set>

#include "platform/utf8.h"

namespace keyboard::layouts {

namespace {

using platform::utf8::split;

// The arguments are the rows from top to bottom. The length of the first row matters beyond this
// file: PixelKeyboard::callKeys narrows the keys when it has 11 or 12 entries.
Page rows(std::string_view one, std::string_view two, std::string_view three) {
  return {split(one, " "), split(two, " "), split(three, " ")};
}

// The fallback lookups use at() with this key, which throws when the entry is absent, so
// upperPages and the paste labels must both keep one for it.
const std::string english = "EN-US";

// The capital letter pages.
const std::map<std::string, Page, std::less<>>& upperPages() {
  static const std::map<std::string, Page, std::less<>> pages = {
      {english, rows("Q W E R T Y U I O P", "A S D F G H J K L", "Z X C V B N M")},
      {"DE", rows("Q W E R T Z U I O P Ü", "A S D F G H J K L Ö Ä", "Y X C V B N M")},
      {"ES", rows("Q W E R T Y U I O P", "A S D F G H J K L Ñ", "Z X C V B N M")},
      {"FR", rows("A Z E R T Y U I O P", "Q S D F G H J K L M", "W X C V B N")},
      {"IT", rows("Q W E R T Y U I O P È", "A S D F G H J K L Ò À", "Z X C V B N M")},
      {"SV", rows("Q W E R T Y U I O P Å", "A S D F G H J K L Ö Ä", "Z X C V B N M")},
      {"RU", rows("Й Ц У К Е Н Г Ш Щ З Х Ъ", "Ф Ы В А П Р О Л Д Ж Э", "Я Ч С М И Т Ь Б Ю")},
  };
  return pages;
}

Page lowered(const Page& upper) {
  Page lower = upper;
  for (Row& row : lower)
    for (std::string& key : row) key = platform::utf8::lower(key);
  return lower;
}

const std::map<std::string, Page, std::less<>>& lowerPages() {
  // Derived from upperPages, so a new language needs its rows entered only there to get both
  // cases.
  static const std::map<std::string, Page, std::less<>> pages = [] {
    std::map<std::string, Page, std::less<>> made;
    for (const auto& [language, upper] : upperPages()) made.emplace(language, lowered(upper));
    return made;
  }();
  return pages;
}

const Page& numberPage() {
  static const Page made = {Row{"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"},
                            Row{"-", "/", ":", ";", "(", ")", "$", "&", "@", "\""},
                            Row{".", ",", "?", "!", "'"}};
  return made;
}

const Page& morePage() {
  static const Page made = {Row{"[", "]", "{", "}", "#", "%", "^", "*", "+", "="},
                            Row{"_", "\\", "|", "~", "<", ">", "€", "£", "¥", "•"},
                            Row{".", ",", "?", "!", "'"}};
  return made;
}

// The order here is the swipe order. It is separate from the page tables: a language with rows but
// no place here cannot be reached by swiping.
const std::array<std::string, 7> swipeCycle = {english, "DE", "ES", "FR", "IT", "SV", "RU"};

const Page& letters(const std::map<std::string, Page, std::less<>>& pages, std::string_view language) {
  const auto found = pages.find(language);
  return found == pages.end() ? pages.at(english) : found->second;
}

}  // namespace

// A layout name other than "num", "more" and "lower" gets the capital letters.
const Page& page(std::string_view layout, std::string_view language) {
  if (layout == "num") return numberPage();
  if (layout == "more") return morePage();
  return letters(layout == "lower" ? lowerPages() : upperPages(), language);
}

bool opensAsEnglish(std::string_view language) {
  return language == "PT-PT" || language == "PT-BR" || language == "PL" || language == "TR";
}

std::string stepLanguage(std::string_view language, int step) {
  const auto found = std::find(swipeCycle.begin(), swipeCycle.end(), language);
  const int size = static_cast<int>(swipeCycle.size());
  const int from = found == swipeCycle.end() ? 0 : static_cast<int>(found - swipeCycle.begin());
  // The remainder of a negative number is negative in C++, hence the added size: from EN-US at 0
  // with step -1, -1 % 7 is -1, plus 7 is 6, which is RU.
  return swipeCycle[static_cast<size_t>(((from + step) % size + size) % size)];
}

std::string spaceBarLabel(std::string_view language) {
  return "< " + std::string(language == english ? "EN" : language) + " >";
}

bool isKeyCharacter(std::string_view character) {
  // Collected once from all pages. Names of physical keys such as "left" or "space" are not in it,
  // which is how PixelKeyboard::keyDown tells characters from control keys.
  static const std::set<std::string, std::less<>> all = [] {
    std::set<std::string, std::less<>> made;
    const auto add = [&made](const Page& page) {
      for (const Row& row : page) made.insert(row.begin(), row.end());
    };
    for (const auto& [language, upper] : upperPages()) add(upper);
    for (const auto& [language, lower] : lowerPages()) add(lower);
    add(numberPage());
    add(morePage());
    return made;
  }();
  return all.contains(character);
}

std::string_view pasteLabel(std::string_view language) {
  static const std::map<std::string, std::string, std::less<>> labels = {
      {english, "PASTE:"}, {"DE", "EINFÜGEN:"},   {"ES", "PEGAR:"},    {"FR", "COLLER:"},
      {"IT", "INCOLLA:"},  {"NL", "PLAKKEN:"},    {"PT-PT", "COLAR:"}, {"PT-BR", "COLAR:"},
      {"RU", "ВСТАВИТЬ:"}, {"SV", "KLISTRA IN:"}, {"PL", "WKLEJ:"},    {"TR", "YAPIŞTIR:"},
  };
  const auto found = labels.find(language);
  return found == labels.end() ? labels.at(english) : found->second;
}

}  // namespace keyboard::layouts
