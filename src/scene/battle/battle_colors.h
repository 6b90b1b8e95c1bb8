#pragma once
// The colours the battle's texts and bars share: numbers above or below
// their base value, and the HP bar by the hit points left.
#include <string>
#include <string_view>

#include "module/pixelFont/markup.h"
#include "platform/geometry.h"

namespace battle_colors {

inline constexpr pixel_font_box::Rgb above{0.2, 0.9, 0.2};
inline constexpr pixel_font_box::Rgb below{0.9, 0.2, 0.2};

inline constexpr platform::Color hpRed{0.83, 0.2, 0.164, 1};
inline constexpr platform::Color hpOrange{0.91, 0.59, 0.03, 1};
inline constexpr platform::Color hpGreen{0.22, 0.91, 0.03, 1};
inline constexpr platform::Color energy{0.933, 0.788, 0.098, 1};
inline constexpr platform::Color experience{0.2, 0.65, 0.9, 1};

// The text inside a colour span.
std::string coloured(std::string_view text, pixel_font_box::Rgb colour);
// Red at 10 hit points or less (points, not a share), orange below half
// of the maximum, green otherwise.
platform::Color hpColor(double hpLeft, double hpMax);

}  // namespace battle_colors
