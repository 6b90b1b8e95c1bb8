#pragma once
#include <memory>
#include <optional>

#include "platform/display.h"
#include "platform/handle.h"

struct SampleOptions {
  double xPosition = 0;
  double yPosition = 0;
  double anchorX = 0;
  double anchorY = 0;
  // Declared size; none: the display's content size.
  std::optional<double> width{};
  std::optional<double> height{};
  double alpha = 1;
};

// The template a new widget class starts from: one group that swallows the
// touches on its parts, and the contract's placement, visibility and removal.
class class_sample : public SampleOptions {
 public:
  static std::unique_ptr<class_sample> create(const SampleOptions& options = {},
                                              platform::Group* parent = nullptr);
  ~class_sample();
  class_sample(const class_sample&) = delete;
  class_sample& operator=(const class_sample&) = delete;

  // Where a widget made from this template redraws its parts; the template has none.
  void setView() {}
  void setPosition(double x, double y, double anchorX = 0, double anchorY = 0);
  void setVisibility(double alpha, bool hitTestable = false);
  void remove();

  platform::Handle<platform::Group> group;

 private:
  explicit class_sample(const SampleOptions& options) : SampleOptions(options) {}
  void build(platform::Group* parent);
};
