#pragma once
// A HUD in place of the real one, with a touch pad and its run button: it
// records what the player's steps show on them.
#include <string>
#include <vector>

#include "data/headUpDisplay.h"

namespace support {

class StandInHud final : public HeadUpDisplay {
 public:
  bool hasGamepad() const override { return pad; }
  void setSummonButtonAlpha(double alpha) override { summonAlphas.push_back(alpha); }
  void showRunFrame(bool moving) override { runFrames.push_back(moving); }
  void manageRun(std::string_view mode) override { runModes.emplace_back(mode); }
  void fade(std::string_view mode) override { fades.emplace_back(mode); }

  bool pad = true;
  std::vector<double> summonAlphas;
  std::vector<bool> runFrames;  // true: the moving frame
  std::vector<std::string> runModes;
  std::vector<std::string> fades;
};

}  // namespace support
