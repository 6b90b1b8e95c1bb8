#pragma once
#include <string>
#include <string_view>

// The bitmap fonts draw white; texts on light panels are wrapped in black.
inline std::string inBlack(std::string_view text) {
  return "<span color={0,0,0}>" + std::string(text) + "</span>";
}

// A count or price that falls short.
inline std::string inRed(std::string_view text) {
  return "<span color={1,0.2,0.2}>" + std::string(text) + "</span>";
}
