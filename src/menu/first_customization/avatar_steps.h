#pragma once
// One step of an avatar screen's arrows through numbered choices.

namespace avatar_steps {

// `now` moved by `step` within 1 to `count`, wrapping at both ends.
inline int wrap(long long now, int step, int count) {
  return static_cast<int>(((now - 1 + step) % count + count) % count) + 1;
}

}  // namespace avatar_steps
