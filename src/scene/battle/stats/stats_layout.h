#pragma once
// Where the parts of a status panel stand: the panel is centred on its
// group's origin; the foe's panel mirrors the own one.
#include <string_view>

#include "platform/geometry.h"

namespace stats_layout {

inline constexpr const char* imageFolder = "scene/battle/stats/images/";
inline constexpr const char* caughtPicture = "assets/images/gui/icon/button/evo_catched.png";
inline constexpr double panelWidth = 80;
inline constexpr double frameWidth = 83;
inline constexpr double numberWidth = 40;
inline constexpr double levelWidth = 16;
inline constexpr double nameWidth = 100;
inline constexpr double dnaWidth = 66;
inline constexpr double nameBottom = -9;  // the name line stands above the panel
inline constexpr double xpY = 6;
inline constexpr double caughtSide = 7;
inline constexpr double iconSide = 7;
inline constexpr double iconGap = 4;
inline constexpr double attackTop = 20;
inline constexpr double wildAttackTop = 25;
inline constexpr double wildAttackTopTwoRows = 31;
inline constexpr double catchTop = 8;
inline constexpr double catchRowStep = 7;
inline constexpr double catchBarHeight = 6;
inline constexpr double catchIconSide = 5;
inline constexpr double catchPercentWidth = 24;

struct Side {
  double height;       // of the dark back
  double frameHeight;  // of the frame picture
  double barX;         // left end of the HP and EN bars
  double hpY;          // top rows of the bars
  double enY;
  platform::Point hpNumber;  // centres of the numbers
  platform::Point enNumber;
  double levelX;  // the outer edge of the level and the inner start of the name
  double nameX;
  double caughtX;
};

inline constexpr Side player{16, 18, -38, -6, -1, {27, -4.5}, {27, 1.5}, 40, 24, 0};
inline constexpr Side enemy{14, 16, -14, -5, 0, {-27, -3.5}, {-27, 2.5}, -40, -24, -44};

inline const Side& sideOf(std::string_view trainer) {
  return trainer == "player" ? player : enemy;
}

// HP per tick mark: 50 from 1200 HP, 40 from 900, 30 from 600, 20 from 300, else 10.
inline double tickStep(double hpMax) {
  if (hpMax >= 1200) return 50;
  if (hpMax >= 900) return 40;
  if (hpMax >= 600) return 30;
  if (hpMax >= 300) return 20;
  return 10;
}

// One mark for every step of HP and none at the full bar; never more
// marks than the bar has pixels, whatever maximum a server sends.
inline int tickCount(double hpMax) {
  if (!(hpMax > 0)) return 0;
  const double marks = hpMax / tickStep(hpMax) - 1;
  return marks < 1 ? 0 : static_cast<int>(marks > 51 ? 51 : marks);
}

}  // namespace stats_layout
