// The allowed-characters table and the checks of an entered name.
#include "menu/first_customization/name_rules.h"

#include <algorithm>
#include <string>

#include "data/data.h"
#include "platform/utf8.h"

namespace name_rules {
namespace {

// Adjacent literals join into one text. Their order and any repeated character do not matter,
// since sortedTable() sorts and removes duplicates.
constexpr std::u32string_view allowed =
    U"1234567890"
    U"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
    U"ÄÀÁÂÃÅÆĀËÈÉÊÏÌÍÎÖÒÓÔÕØÜÙÚÛÇÐÑÝß"
    U"äàáâãåæāëèéêïìíîöòóôõøüùúûçðñÿý"
    U"@.,:;!?¡¿\"'=+-×÷#$%&§_¯°*()[]{}/\\|¦<>∨∧~†‡ƒ∫™©®µ«»±¶€¥¤£…•Þ`´¨^¹²³⁴⁵⁶⁷⁸⁹‰"
    U"АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдеёжзийклмнопрстуфхцчшщъыьэюя"
    U"ҐЄІЇґєії"
    U"ĞİŞğışĄĆĘŁŃŚŻŹąćęłńśżźŐŰőű"
    U"₽₺ ";

// The table sorted once, so a membership is a binary search.
const std::u32string& sortedTable() {
  // Built on the first call and kept; initialization of a local static runs once even with several
  // threads.
  static const std::u32string table = [] {
    std::u32string sorted(allowed);
    std::sort(sorted.begin(), sorted.end());
    // std::unique drops only neighbouring duplicates, so it has to follow the sort.
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    return sorted;
  }();
  return table;
}

}  // namespace

bool nameAllowedChar(char32_t c) {
  const std::u32string& table = sortedTable();
  return std::binary_search(table.begin(), table.end(), c);
}

bool allowedCharacters(std::string_view name) {
  // An empty name passes this function: it is valid UTF-8 and all_of is true for no characters.
  if (!platform::utf8::isValid(name)) return false;
  const std::u32string points = platform::utf8::decode(name);
  return std::all_of(points.begin(), points.end(), nameAllowedChar);
}

Entry check(std::string_view name, std::string_view initName) {
  if (!allowedCharacters(name)) return Entry::unauthorizedCharacters;
  // With an empty `initName`, an empty entry ends here as cannotBeUsed. The comparison is exact:
  // with "Ann" as the current name, "ann" does not match it.
  if (!data().checkName(name) || name == initName) return Entry::cannotBeUsed;
  return Entry::accepted;
}

bool isPlaceholder(std::string_view name) {
  return name.empty() || name == "..." || name == "Your username";
}

}  // namespace name_rules
