#pragma once
#include <functional>
#include <memory>
#include <optional>

#include "platform/display.h"
#include "platform/handle.h"

struct VolumeSliderOptions {
  double width = 120;
  double height = 12;  // for placing only
  double xPosition = 0;
  double yPosition = 0;
  double anchorX = 0;
  double anchorY = 0;
  // Every drag step: the value from 0 to 1 (two decimals) and the whole percent.
  std::function<void(double value, int percent)> onAdjust{};
  bool playSoundOnRelease = false;  // "tap3" when the thumb is let go
};

// A horizontal slider: a thumb dragged over a track that fills from the left.
class volume_slider : public VolumeSliderOptions {
 public:
  static std::unique_ptr<volume_slider> create(VolumeSliderOptions options,
                                               platform::Group* parent = nullptr);
  ~volume_slider();
  volume_slider(const volume_slider&) = delete;
  volume_slider& operator=(const volume_slider&) = delete;

  // The thumb at x = 3 + value * (width - 6), the fill as wide; no onAdjust, no clamping.
  void setVolumeSelectorPosition(double value);
  void setPosition(double x, double y, std::optional<double> anchorX = {},
                   std::optional<double> anchorY = {});
  void remove();

  platform::Handle<platform::Group> group;
  // The parts; they live as long as `group`.
  platform::SheetFrame* volumeBarS = nullptr;
  platform::SheetFrame* volumeBarM = nullptr;
  platform::SheetFrame* volumeBarE = nullptr;
  platform::SheetFrame* volumeCore = nullptr;
  platform::SheetFrame* selector = nullptr;

 private:
  explicit volume_slider(VolumeSliderOptions options) : VolumeSliderOptions(std::move(options)) {}
  void build(platform::Group* parent);
  bool drag(const platform::TouchEvent& event);
  void moveThumb(double x);

  bool dragging = false;
};
