#pragma once
// The rules an entered user name must pass before the name panel takes it:
// every character from the allowed set, no listed bad word standing alone,
// and not the player's current name.
#include <string_view>

namespace name_rules {

// The characters a name may consist of: digits, Latin, Cyrillic, Turkish
// and Polish letters, signs and the space.
bool nameAllowedChar(char32_t c);
// Every character of the UTF-8 text is allowed (a malformed byte is not).
bool allowedCharacters(std::string_view name);

enum class Entry { accepted, unauthorizedCharacters, cannotBeUsed };
// The verdict on a trimmed entry: the characters first, then the bad words
// (`checkName` of data) and the current name `initName`.
Entry check(std::string_view name, std::string_view initName);

// A name no one can hold: empty or one of the placeholders.
bool isPlaceholder(std::string_view name);

}  // namespace name_rules
