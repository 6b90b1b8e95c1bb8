/*
 * Reads the volumes from the player record at each call and keeps none of its own, so a changed
 * preference counts at the next call. Music and sound volumes both go through switched; positional
 * then lowers a given volume by the distance between the sound's place and the player.
 */
#include "module/sound/music_volume.h"

#include <algorithm>
#include <cmath>

#include "data/data.h"

namespace music::volume {

namespace {

const Json* preferences() {
  const Json* found = json::find(data().playerData, "preferences");
  return found != nullptr && found->is_object() ? found : nullptr;
}

// The level of one preference while the master switch is on, 0 while it is off.
double switched(std::string_view key) {
  const Json* prefs = preferences();
  if (prefs == nullptr) return fallback;
  // A record that never had the switch has never been muted.
  if (!json::getBool(*prefs, "music_on", true)) return 0;
  return std::clamp(json::getNumber(*prefs, key, fallback), 0.0, 1.0);
}

// A usable range: a positive number, or numeric text of one.
std::optional<double> rangeOf(const Json& value) {
  const auto range = json::asNumber(value);
  if (!range || !std::isfinite(*range) || *range <= 0) return std::nullopt;
  return range;
}

std::optional<platform::Point> contentOrigin(const SoundPlace& place) {
  const platform::DisplayObject* origin = place.origin();
  if (origin == nullptr) return std::nullopt;
  // Content coordinates make objects in different groups comparable.
  return origin->localToContent(0, 0);
}

}  // namespace

bool hasPreferences() {
  return preferences() != nullptr;
}

double musicVolume() {
  return switched("music_volume");
}

void fillMusicVolume() {
  // Without this check, operator[] below would create a preferences record for a player who has
  // none.
  if (!hasPreferences()) return;
  Json& prefs = data().playerData["preferences"];
  if (!prefs.contains("music_volume")) prefs["music_volume"] = fallback;
}

double soundVolume() {
  return switched("sound_volume");
}

bool inOwnBattle() {
  return data().battleNow && !data().spectator;
}

std::string group(std::string_view name) {
  const Json* entry = json::find(data().audioCatalogName, name);
  return entry != nullptr ? json::getString(*entry, "sub_category", "menu") : "menu";
}

std::optional<double> positional(double base, const SoundPlace& place, bool halve,
                                 const Json& soundDistance) {
  const auto from = contentOrigin(place);
  const auto to = contentOrigin(SoundPlace(data().actors.player.get()));
  if (!from || !to) return std::nullopt;
  double distance = std::hypot(from->x - to->x, from->y - to->y);
  if (halve) distance /= 2;
  double range = defaultRange;
  if (const SoundActor* actor = place.actor()) range = rangeOf(actor->initSoundDistance).value_or(range);
  // The caller's range wins over the actor's, and the actor's over the default; zero, negative or
  // unreadable ranges are passed over.
  range = rangeOf(soundDistance).value_or(range);
  if (base <= 0) return 0.0;
  // At base 0.5 and range 1900, a distance of 950 gives 0.25, the same distance halved to 475
  // gives 0.375, and anything beyond 1900 is held at 0.
  return std::max(0.0, base - base * distance / range);
}

}  // namespace music::volume
