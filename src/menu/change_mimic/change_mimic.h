#pragma once
// The face picker: the face (1 to 25) between two arrows and the left
// eye's colour swatch, which opens the colour popup. Every change is sent
// and stored at once and the player's actor keeps its pose; a second
// record (the hairdresser's preview copy) gets the same face and eyes.
// Closed by a tap on the backdrop or by its opener.
#include <functional>
#include <memory>

#include "menu/change_mimic/look_picker.h"
#include "menu/first_customization/color_popup.h"
#include "module/gui/class_button.h"
#include "platform/json.h"

struct ChangeMimicOptions {
  std::function<void()> updateSprite{};   // after every change, so the opener redraws
  Json* hairdresserCustomData = nullptr;  // the opener keeps it alive while the picker is open
  std::function<void()> onRemoveCallback{};
};

class change_mimic final : public look_picker,
                           public ChangeMimicOptions,
                           public ColorPopupOwner,
                           public std::enable_shared_from_this<change_mimic> {
 public:
  static constexpr int faces = 25;
  static constexpr double boxWidth = 112;

  static std::shared_ptr<change_mimic> create(ChangeMimicOptions options);
  ~change_mimic() override;
  change_mimic(const change_mimic&) = delete;
  change_mimic& operator=(const change_mimic&) = delete;

  // The arrows: -1 or +1, 1 and 25 wrapping.
  void stepFace(int step);
  // Sends and stores the copy, redraws the actor and the opener.
  void onChange();
  void setView() override { look_picker::setView(); }
  void refreshEyeColor() override;
  void refreshHairColor() override {}
  void remove() override;

  std::unique_ptr<class_button> eyeSwatch;
  std::weak_ptr<color_popup> colorPopup;

 private:
  explicit change_mimic(ChangeMimicOptions options) : ChangeMimicOptions(std::move(options)) {}
  void build();
};
