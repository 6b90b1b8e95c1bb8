#pragma once
#include <memory>

#include "platform/display.h"
#include "platform/handle.h"

struct FillBarOptions {
  double width = 52;
  double height = 5;
  platform::Color color{0.92, 0.36, 0.09};
  double actualValue = 100;
  double maxValue = 100;
  double xPosition = 0;
  double yPosition = 0;
  double anchorX = 0;
  double anchorY = 0;
};

// A horizontal value bar: a back, a tinted line that grows from the left and a frame.
class class_fillbar : public FillBarOptions {
 public:
  static std::unique_ptr<class_fillbar> create(const FillBarOptions& options = {},
                                               platform::Group* parent = nullptr);
  ~class_fillbar();
  class_fillbar(const class_fillbar&) = delete;
  class_fillbar& operator=(const class_fillbar&) = delete;

  // Shows value / max of the line's full length from its left end; a value of
  // 0 (or a max that is not positive) hides the line.
  void setView(double value, double max);
  // Tints the line; the colour's opacity is ignored.
  void setColor(platform::Color color);
  void setPosition(double x, double y, double anchorX = 0, double anchorY = 0);
  void setVisibility(double alpha, bool hitTestable = false);
  void remove();

  platform::Handle<platform::Group> group;
  // The three images; they live as long as `group`.
  platform::Image* barBack = nullptr;
  platform::Image* barLine = nullptr;
  platform::Image* barFore = nullptr;

 private:
  explicit class_fillbar(const FillBarOptions& options) : FillBarOptions(options) {}
  void build(platform::Group* parent);
};
