#pragma once
// The developer's panel of attack choreographies: one cell per animation
// name in two rows, "PLAYER" (the own evo attacks) and "ENEMY" (the
// opponent's evo attacks); a tap plays the choreography with a made-up
// result, without a duel and without the server. Nothing in the game opens it.
#include <memory>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/handle.h"

class stats;
class vivo;

struct AttackTestOptions {
  double xPosition = 0;
  double yPosition = 0;
  double width = 80;  // of one cell
  double height = 20;
  double anchorX = 0;
  double anchorY = 1;
  int line = 1;  // which list of names: 1, 2 or 3 (any other: 1)
};

class attackTest : public AttackTestOptions {
 public:
  // What the opener sets before the first tap; the panels get the
  // after-effects' updates.
  struct Fields {
    platform::Handle<vivo> playerVivo{};
    platform::Handle<vivo> enemyVivo{};
    platform::Handle<platform::Group> cameraGroup{};
    platform::Handle<stats> playerStats{};
    platform::Handle<stats> enemyStats{};
  };
  static Fields& fields();
  // The names of a list, in cell order.
  static const std::vector<std::string>& names(int line);

  static std::unique_ptr<attackTest> create(AttackTestOptions options, platform::Group* parent = nullptr);
  ~attackTest();
  attackTest(const attackTest&) = delete;
  attackTest& operator=(const attackTest&) = delete;

  void setPosition(double x, double y, double anchorX, double anchorY);
  void setVisibility(double alpha, bool hitTestable);
  void remove();

  platform::Handle<platform::Group> group;

 private:
  explicit attackTest(AttackTestOptions options) : AttackTestOptions(options) {}
  void build(platform::Group* parent);
  void addCell(platform::Group& own, int row, int column, const std::string& name);
};
