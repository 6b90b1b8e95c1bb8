/*
 * Implements the helpers of the one shared game-state record, which every caller reaches through a
 * single accessor that makes it on first use. Most methods read or rewrite fields of that record
 * directly, so they depend on earlier loading: the inventory split needs the item catalog, and the
 * display metrics need the content size and scale. Server JSON is read by tolerant readers, so
 * absent fields turn into defaults or skipped rows. File-local functions do the work behind
 * transitions, asset versions and the developer printout.
 */
#include "data/data.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/settings.h"
#include "module/assets/loadsave.h"
#include "platform/console.h"
#include "platform/crypto.h"
#include "platform/system.h"

namespace {

Json emptyAssetVersions() {
  Json gameData = Json::object();
  for (const char* catalog : {"transitions", "mapParts", "mapList", "encounterMap", "catalogState",
                              "catalogSprite", "catalogQuest", "catalogItem", "catalogEvo",
                              "catalogCustomization", "catalogAttack", "catalogAbility", "catalogAudio"})
    gameData[catalog] = 1;
  // Every inner pair starts with a string, so the JSON library builds an object from this list,
  // not an array.
  return {{"map", Json::object()},   {"map_live", Json::object()},
          {"actor", Json::object()}, {"customization", Json::object()},
          {"audio", Json::object()}, {"item", 1},
          {"quest_icon", 1},         {"gameData", std::move(gameData)}};
}

// One axis of a transition rectangle: the arrival coordinate, and the
// follower's beside it when the rectangle is wider than one tile.
std::pair<int, int> arrival(double first, double second, Random& random) {
  // Corners 1 and 3 give middle 2, so the player gets 2 and the follower 3. Corners 3 and 4 give
  // 3.5: the floor is 3, and a draw of 0.5 or more raises it to 4. The random source is consumed
  // only on such a half.
  const double middle = (first + second) / 2;
  double coordinate = std::floor(middle);
  if (middle - coordinate == 0.5 && random.next() >= 0.5) coordinate += 1;
  const int player = json::toInteger<int>(coordinate).value_or(0);
  // The limit check keeps player + 1 from overflowing int; at the maximum the follower shares the
  // player's coordinate.
  const bool beside = first != second && player < std::numeric_limits<int>::max();
  return {player, beside ? player + 1 : player};
}

char typeLetter(const Json& value) {
  switch (value.type()) {
    case Json::value_t::string:
      return 's';
    case Json::value_t::boolean:
      return 'b';
    case Json::value_t::object:
    case Json::value_t::array:
      return 't';
    default:
      return 'n';  // numbers, and null as nothing
  }
}

std::string valueText(const Json& value) {
  // Strings are returned raw, without the quotes and escapes of a JSON dump.
  if (value.is_string()) return value.get<std::string>();
  if (value.is_null()) return "nil";
  return json::dump(value);
}

void printEntries(const Json& table, int depth, int depthLimit, const std::string& indent) {
  auto printEntry = [&](const std::string& key, char keyType, const Json& value) {
    const std::string head = "\t" + indent + key + " (" + keyType + ")";
    // Depth starts at 1, so a limit of 2 expands one nested level; a deeper table falls to the
    // else branch and is printed as JSON on a single line.
    if (value.is_structured() && depth < depthLimit) {
      platform::console::print(head + " = {");
      printEntries(value, depth + 1, depthLimit, indent + "  ");
      platform::console::print("\t" + indent + "}");
    } else {
      platform::console::print(head + " = " + valueText(value) + " (" + typeLetter(value) + ")");
    }
  };
  if (table.is_array()) {
    // Array entries are numbered from 1 in the output, so index 0 shows as key 1.
    for (size_t i = 0; i < table.size(); ++i) printEntry(std::to_string(i + 1), 'n', table[i]);
  } else if (table.is_object()) {
    for (const auto& [key, value] : table.items()) printEntry(key, 's', value);
  }
}

}  // namespace

void Data::resetAssetVersions(bool save) {
  assetVersions = emptyAssetVersions();
  if (save) loadsave::saveTable(assetVersions, "assetVersions.json");
}

// Floor rounds towards minus infinity where a bare cast would round towards zero: a product of
// -0.5 gives -1, not 0.
int Data::getDistPositionX(double value) const {
  return static_cast<int>(std::floor(value * distWidth));
}

int Data::getDistPositionY(double value) const {
  return static_cast<int>(std::floor(value * distHeight));
}

void Data::resetDisplayInfo() {
  // scaleN must be set and nonzero before this, and the centres below need the new sizes. Content
  // width 640 at scale 2 gives display width 320, centre 160 and displayMinX 640 - 560 = 80.
  displayWidth = contentWidth / scaleN;
  displayHeight = contentHeight / scaleN;
  displayCenterX = displayWidth / 2;
  displayCenterY = displayHeight / 2;
  displayMinX = contentWidth - 280 * scaleN;
  displayMinY = contentHeight - 200 * scaleN;
}

void Data::clearTimers() {
  // Named one-shot timers are cancelled too, so none of them runs on a torn-down world.
  for (const platform::TimerHandle& timer : timers.list) timer.cancel();
  for (const auto& [name, timer] : timers.named) timer.cancel();
  timers = TimerList{};
}

void Data::delistMenu(const Menu* menu) {
  const auto listed =
      std::find_if(menus.begin(), menus.end(), [menu](const auto& open) { return open.get() == menu; });
  // Erasing drops the list's share of ownership, so the menu may be destroyed here unless another
  // holder keeps it.
  if (listed != menus.end()) menus.erase(listed);
}

void Data::pauseSpawnTimer() {
  for (const auto& [key, timer] : spawnTimers) timer.pause();
}

void Data::playSpawnTimer() {
  for (const auto& [key, timer] : spawnTimers) timer.resume();
}

std::string Data::playerLanguage() const {
  return json::getString(json::getObject(playerData, "preferences"), "user_language");
}

bool Data::checkName(std::string_view name) const {
  // The leading :: picks the free function; without it the name would find this member.
  return ::checkName(name, badWords);
}

WorldActor* Actors::character(MapId map, long long id) const {
  // Uses find on both levels so that a query never adds an empty map or slot. The result is not
  // owned and is valid only while the slot keeps its actor.
  const auto onMap = characters.find(map);
  if (onMap == characters.end()) return nullptr;
  const auto found = onMap->second.find(id);
  return found != onMap->second.end() ? found->second.get() : nullptr;
}

Json Data::deviceReport() const {
  const platform::os::Facts& facts = platform::os::facts();
  return {{"platform", facts.platformName},
          {"platformVersion", facts.platformVersion},
          {"model", facts.model},
          {"manufacturer", facts.manufacturer},
          {"screenWidth", std::lround(contentHeight)},
          {"screenHeight", std::lround(contentWidth)}};
}

void Data::loadInventoryData(const Json& rows) {
  userInventory = Json::object();
  userEggInventory = Json::object();
  // Both inventories are already emptied at this point, so a reply that is not a table leaves them
  // empty instead of stale.
  if (!rows.is_structured()) return;
  for (const Json& row : rows) {
    const std::string itemId = json::getString(row, "item_id");
    if (itemId.empty()) continue;
    const Json* entry = json::find(itemCatalog, itemId);
    // An item the catalog does not know counts as ordinary, so itemCatalog has to be filled before
    // the rows are loaded.
    const bool egg = entry != nullptr && json::getString(*entry, "category") == "egg";
    // Eggs are kept by inventory id, so two eggs of the same item each keep a row. Other items are
    // kept by item id, where a later row replaces an earlier one.
    const std::string key = egg ? json::getString(row, "inventory_id") : itemId;
    if (!key.empty()) (egg ? userEggInventory : userInventory)[key] = row;
  }
}

void Data::setTransitionPos(const Json& transition) {
  // The axes are resolved independently, so when both spans are wider than a tile the follower is
  // offset on both.
  const auto [x, followerX] =
      arrival(json::getNumber(transition, "x1"), json::getNumber(transition, "x2"), random);
  const auto [y, followerY] =
      arrival(json::getNumber(transition, "y1"), json::getNumber(transition, "y2"), random);
  nextTransPos = {x, y};
  nextTransPosFollower = {followerX, followerY};
}

TimeParts Data::getTimeFromTimestamps(long long start, long long end) {
  return getTimeFromTimestamps(end - start);
}

TimeParts Data::getTimeFromTimestamps(long long duration) {
  // A span that ends before it starts shows as zero rather than as a negative clock.
  const std::string text = std::to_string(std::max(duration, 0LL));
  // The decimal text is split before its last three digits: 83456 gives 83 seconds and "456",
  // shown as 1 minute, "23", "456". With fewer than four digits there is no seconds part, so 75
  // gives 0, "00", "75". Minutes are not wrapped into hours.
  const bool underASecond = text.size() < 4;
  const long long allSeconds = underASecond ? 0 : std::stoll(text.substr(0, text.size() - 3));
  const long long seconds = allSeconds % 60;
  return {
      .minutes = allSeconds / 60,
      .seconds = (seconds < 10 ? "0" : "") + std::to_string(seconds),
      .milliseconds = underASecond ? text : text.substr(text.size() - 3),
  };
}

std::optional<Json> Data::convertFromJsonFile(std::string_view fileName) {
  namespace crypto = platform::crypto;
  const auto stored = loadsave::loadTable(fileName);
  // The file must hold one JSON string, the base64 text; any other JSON value counts as
  // unreadable.
  if (!stored || !stored->is_string()) return std::nullopt;
  // The key setting is 12 characters; like the cipher library it was made
  // for, the 32-byte key is filled up with zero bytes, and the vector is zero.
  std::string key = settings().jsonFileKey.substr(0, crypto::Cipher::keySize);
  key.resize(crypto::Cipher::keySize, '\0');
  const auto cipher = crypto::Cipher::create(key, std::string(crypto::Cipher::ivSize, '\0'));
  const auto encrypted = crypto::base64Decode(stored->get<std::string>());
  // A failure to make the cipher, decode or decrypt leaves this empty, so parsing only runs on
  // decrypted text.
  const auto plain = cipher && encrypted ? cipher->decrypt(*encrypted) : std::nullopt;
  return plain ? json::parse(*plain) : std::nullopt;
}

void Data::printList(const Json& table, int depthLimit, std::string_view title, std::string_view indent) {
  platform::console::print("###-------------- mega list print --------------###" + std::string(title));
  printEntries(table, 1, depthLimit, std::string(indent));
}

Data& data() {
  static Data instance;
  return instance;
}

void resetData() {
  // Assigning into the existing object keeps its address, so references from data() remain valid,
  // while pointers to actors or menus it alone owned do not.
  data() = Data{};
}
