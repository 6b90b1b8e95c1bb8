#pragma once

// The cell codes of the geo layers: what a tile of the world is.
namespace tile_codes {

inline constexpr int none = 0;  // no ground
inline constexpr int wall = 1;
inline constexpr int rail = 2;         // walkable; an overlay tile is drawn in front of actors
inline constexpr int lightGround = 3;  // walkable; a light source
inline constexpr int slide = 4;
inline constexpr int overlayWall = 5;  // a wall with an overlay tile
inline constexpr int tallGrass = 6;
inline constexpr int flowers = 7;
inline constexpr int jumpStoneDown = 9;
inline constexpr int jumpStoneLeft = 10;
inline constexpr int jumpStoneRight = 11;
inline constexpr int lampGround = 12;  // walkable; a light source
inline constexpr int deepWater = 16;
inline constexpr int waterEdge = 17;
inline constexpr int pushPath = 18;
inline constexpr int seatAlong = 19;  // the actor sits facing as the step goes
inline constexpr int seatDown = 20;
inline constexpr int seatLeft = 21;
inline constexpr int seatUp = 22;
inline constexpr int seatRight = 23;
inline constexpr int ledge = 24;
inline constexpr int lowWall = 25;
inline constexpr int lowWallObject = 26;  // as the low wall; up only onto an object
inline constexpr int bridge = 27;
inline constexpr int jumpStoneUp = 28;
inline constexpr int shallowWater = 29;
inline constexpr int wallOnObjectDown = 30;
inline constexpr int wallOnObjectLeft = 31;
inline constexpr int wallOnObjectRight = 32;
inline constexpr int benchVertical = 33;
inline constexpr int benchHorizontal = 34;
inline constexpr int verticalPassage = 35;  // walkable up and down only
inline constexpr int currentFirst = 36;     // 36 to 39: a swimmer's current toward direction code - 35
inline constexpr int currentLast = 39;
inline constexpr int vortexFirst = 40;  // 40 to 55: a swimmer's vortex
inline constexpr int vortexLast = 55;

constexpr bool isSeat(int code) {
  return (code >= seatAlong && code <= seatRight) || code == benchVertical || code == benchHorizontal;
}

// The facing a seat gives to a requested one: a fixed seat faces its way,
// a bench turned across gives `across`.
constexpr int seatFacing(int seat, int requested, int across) {
  if (seat >= seatDown && seat <= seatRight) return seat - seatAlong;
  if (seat == benchVertical && requested != 1 && requested != 3) return across;
  if (seat == benchHorizontal && requested != 2 && requested != 4) return across;
  return requested;
}

constexpr bool isJumpStoneSideways(int code) {
  return code == jumpStoneDown || code == jumpStoneLeft || code == jumpStoneRight;
}

}  // namespace tile_codes
