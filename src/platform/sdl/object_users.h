#pragma once
#include <cstddef>
#include <unordered_map>

#include "platform/display_object.h"
#include "platform/handle.h"

struct SDL_Texture;

namespace platform::sdl {

// A texture of a cache with its size in pixels.
struct Picture {
  SDL_Texture* texture = nullptr;
  int width = 0;
  int height = 0;
  bool opaque = false;  // every pixel fully opaque: drawn without blending when untinted by alpha
  std::size_t bytes() const { return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4; }
};

// The living display objects that drew a cached picture: its reference count.
class ObjectUsers {
 public:
  void add(const DisplayObject& user) {
    recent = true;
    auto [at, added] = users.try_emplace(&user, Handle<const DisplayObject>(&user));
    // The address of a destroyed object may come back as a new one.
    if (!added && at->second.expired()) at->second = Handle<const DisplayObject>(&user);
  }
  void touch() { recent = true; }
  // Forgets destroyed users; true when none is left and the picture was not
  // asked for since the last call (so one made for an object not yet shown survives a sweep).
  bool unused() {
    std::erase_if(users, [](const auto& user) { return user.second.expired(); });
    const bool idle = users.empty() && !recent;
    recent = false;
    return idle;
  }

 private:
  std::unordered_map<const DisplayObject*, Handle<const DisplayObject>> users;
  bool recent = true;
};

}  // namespace platform::sdl
