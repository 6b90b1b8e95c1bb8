#include <array>
#include <utility>

#include "data/data.h"
#include "platform/utf8.h"

namespace {

namespace utf8 = platform::utf8;

// Tags whose text is fixed.
constexpr std::array<std::pair<std::string_view, std::string_view>, 20> namedTags = {{
    {"<cup1></cup1>", "Beginners League"},
    {"<elitecup></elitecup>", "Elite Cup"},
    {"<phone></phone>", "Vezuzera"},
    {"<phones></phones>", "Vezuzeras"},
    {"<island1></island1>", "Rivadova Island"},
    {"<island2></island2>", "Tropical Island"},
    {"<hyperloop></hyperloop>", "Hyperloop"},
    {"<orgX></orgX>", "Organization X"},
    {"<planet></planet>", "Rivadova"},
    {"<dforce></dforce>", "Vodu Force"},
    {"<rerovorar></rerovorar>", "Vodu Force"},
    {"<dfed></dfed>", "Vaza Zididadedi"},
    {"<duelfed></duelfed>", "Vaza Zididadedi"},
    {"<ecandy></ecandy>", "Ravuzedu"},
    {"<ecube></ecube>", "Divorov"},
    {"<ecubes></ecubes>", "Divorovs"},
    {"<dcoin></dcoin>", "Vodu Coin"},
    {"<dcoins></dcoins>", "Vodu Coins"},
    {"<ether></roduv>", "Roduv"},
    {"<dstop></dstop>", "Vadu Vora"},
}};

constexpr std::string_view unknown = "Unknown";

std::string breakLines(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '\n')
      out += "/n";
    else if (c != '\r')
      out += c;
  }
  return out;
}

// Text another player chose, put into a server text: whatever would read
// as markup there (tags, "/n" breaks) is stripped.
std::string withoutMarkup(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '<' || text[i] == '>') continue;
    if (text[i] == '/' && i + 1 < text.size() && text[i + 1] == 'n') continue;
    out += text[i];
  }
  return out;
}

// A catalog entry's field, or the placeholder when the id or the field is unknown.
std::string lookup(const Json& catalog, const std::string& id, std::string_view field) {
  const Json* entry = json::find(catalog, id);
  return entry != nullptr ? json::getString(*entry, field, unknown) : std::string(unknown);
}

// Replaces every "<open>id<close>" by what `value` gives for the id, left
// to right. An opening tag without a closing tag ends the scan.
template <typename Value>
std::string replaceLookups(const std::string& text, std::string_view open, std::string_view close,
                           Value value) {
  std::string out;
  size_t done = 0;
  for (size_t at = text.find(open); at != std::string::npos; at = text.find(open, done)) {
    const size_t idStart = at + open.size();
    const size_t end = text.find(close, idStart);
    if (end == std::string::npos) break;
    out.append(text, done, at - done);
    out += value(text.substr(idStart, end - idStart));
    done = end + close.size();
  }
  return out.append(text, done);
}

}  // namespace

std::string Data::convertText(std::string_view source) const {
  std::string text = breakLines(source);
  const std::string userName = json::getString(json::getObject(playerData, "misc"), "user_name");
  text = utf8::replaceAll(text, "<username></username>", userName);
  text = utf8::replaceAll(text, "<USERNAME></USERNAME>", utf8::upper(userName));
  for (const auto& [tag, value] : namedTags) text = utf8::replaceAll(text, tag, value);
  // Without a ban record the tag stays as it is.
  if (const Json* banText = json::find(userBan, "banText"))
    text = utf8::replaceAll(text, "<banText></banText>", json::asString(*banText).value_or(""));
  // Without an opponent the tag stays as it is.
  if (const WorldActor* opponent = actors.onlineArenaOpponent.get())
    text = utf8::replaceAll(text, "<opponentName></opponentName>", withoutMarkup(opponent->shownName()));
  auto field = [](const Json& catalog, std::string_view name) {
    return [&catalog, name](const std::string& id) { return lookup(catalog, id, name); };
  };
  text = replaceLookups(text, "<map>", "</map>", field(mapList, "display_name"));
  text = replaceLookups(text, "<item>", "</item>", field(itemCatalog, "item_name"));
  text = replaceLookups(text, "<evo>", "</evo>", field(evoCatalog, "evo_name"));
  return replaceLookups(text, "<atk>", "</atk>", [this](const std::string& id) {
    const Json* attack = json::find(attackCatalog, id);
    if (attack == nullptr) return std::string(unknown);
    return json::getString(json::getObject(*attack, "attack_name"), playerLanguage(), unknown);
  });
}
