#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "data/sound.h"
#include "platform/json.h"

// How loud the music module plays: the volumes of the player's preferences,
// and the fall of a world sound's volume with its distance from the player.
namespace music::volume {

// The distance at which a positioned sound falls silent, unless the actor or
// the caller names another.
inline constexpr double defaultRange = 1900;
// What every volume is without preferences.
inline constexpr double fallback = 0.5;

// Whether the player record holds preferences at all.
bool hasPreferences();
// The music volume: music_volume while music_on holds, 0 when it is off.
double musicVolume();
// Writes the fallback into preferences that have no music_volume.
void fillMusicVolume();
// The sound volume: sound_volume while music_on holds, 0 when it is off.
double soundVolume();

// The player fights a battle of their own (not one they watch).
bool inOwnBattle();
// The catalog's sub_category of a sound; "menu" for a name the catalog lacks.
std::string group(std::string_view name);

// The volume of a sound at base volume `base` heard from `place`, falling
// linearly to 0 at the range: the actor's initSoundDistance, replaced by
// soundDistance when that is a usable range. `halve` halves the distance.
// Nothing when the place or the player's own place cannot be measured.
std::optional<double> positional(double base, const SoundPlace& place, bool halve,
                                 const Json& soundDistance = {});

}  // namespace music::volume
