#pragma once
#include <functional>
#include <string_view>

// The one place widgets play their sounds through. The music module installs
// its player when it starts; until then every sound is silent.
namespace sound_service {

using SoundPlayer = std::function<void(std::string_view name)>;

// Plays a sound by its name ("tap", "tap3", ...).
void playSound(std::string_view name);
// Replaces the player; an empty one makes every sound silent again.
void setSoundPlayer(SoundPlayer player);

}  // namespace sound_service
