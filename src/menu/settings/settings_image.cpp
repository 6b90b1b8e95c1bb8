// The settings window's image section (desktops with a monitor list): the
// monitor choice, the zoom steps and fullscreen; and the keyboard section of
// phones.
#include "data/data.h"
#include "menu/monitor_select/monitor_select.h"
#include "menu/settings/settings.h"
#include "menu/settings/settings_records.h"
#include "menu/settings/settings_rules.h"
#include "module/pixelFont/pixel_font_box.h"
#include "platform/services.h"
#include "platform/window.h"

namespace {

// Builds the monitor and keyboard rows and turns their presses into changes to the shared
// deviceSettings record, the platform window and the buttons. Opening the monitor list hides the
// frame and blocks escape, and each way back, whether by a choice, the restart notice or closing
// the list, goes through frameBack, which undoes both. Zoom steps ask settings_rules for a size,
// then resize the window and save the record. Fullscreen is only a flag of the run and is not
// saved here.
constexpr double rowHeight = 28;
constexpr double monitorX = 92;
constexpr double monitorWidth = 86;

// A width of 1920, a height of 1080 and a ratio of "16:9" give "1920x1080 (16:9)". Fractions are
// cut off, a missing side shows as "?", and a missing ratio leaves the brackets empty.
std::string resolutionText(const DeviceSettings& device) {
  const auto whole = [](const std::optional<double>& value) {
    return value ? std::to_string(static_cast<long long>(*value)) : std::string("?");
  };
  return whole(device.monitorWidth) + "x" + whole(device.monitorHeight) + " (" +
         device.aspectRatio.value_or("") + ")";
}

// False until a starting ratio has been recorded. With "16:9" at the start and "21:9" in the
// record now it is true, and choosing a "16:9" monitor again makes it false.
bool restartPending() {
  const Data& d = data();
  return settings_records::selectedMonitorFromStart() &&
         *settings_records::selectedMonitorFromStart() != d.deviceSettings.aspectRatio.value_or("");
}

}  // namespace

void settings::makeImage() {
  class_box& box = section(rowHeight, &SettingsTexts::image);
  platform::Group& parent = *box.group;
  monitorButton = class_button::create(
      {.width = monitorWidth,
       .height = 21,
       .xPosition = monitorX,
       .yPosition = rowHeight / 2,
       .anchorX = 0.5,
       .anchorY = 0.5,
       .imageBackPath = "assets/images/gui/button/green_86x21",
       .pushable = true,
       .onTouch = [press = whileOpen(&settings::openMonitors)](const platform::TouchEvent&) { press(); }},
      &parent);
  // The name may take 80 of the button's 86 units; a longer one is cut and ends in "...".
  monitorName = pixel_font_box::newTextBox(
      "font_4normal", "",
      {.width = monitorWidth - 6, .layer = &parent, .textCutOff = true, .textCutOffText = "..."});
  monitorResolution = pixel_font_box::newTextBox("font_4normal", "", {.layer = &parent});
  writeMonitor();
  zoomOutButton = iconButton(parent, "zoomOut", 146, rowHeight / 2, whileOpen(&settings::zoomOut));
  zoomInButton = iconButton(parent, "zoomIn", 166, rowHeight / 2, whileOpen(&settings::zoomIn));
  // The flag outlives the window, so a window opened again during fullscreen must start with the
  // "minimize" icon.
  const bool full = settings_records::isFullscreen();
  fullscreenButton = iconButton(parent, full ? "minimize" : "maximize", 190, rowHeight / 2,
                                whileOpen(&settings::toggleFullscreen));
}

void settings::writeMonitor() {
  const DeviceSettings& device = data().deviceSettings;
  monitorName->setText(device.monitorName.value_or(""));
  // The position is set after the text because a box moves when its text changes width; the two
  // lines sit 4 above and 4 below the middle of the row, at 10 and 18.
  monitorName->setPosition(monitorX, rowHeight / 2 - 4, 0.5, 0.5);
  monitorName->drawText();
  monitorResolution->setText(resolutionText(device));
  monitorResolution->setPosition(monitorX, rowHeight / 2 + 4, 0.5, 0.5);
  monitorResolution->drawText();
}

void settings::openMonitors() {
  blockEscape = true;
  frame->group->isVisible = false;
  // The list's callbacks hold the window weakly, so they neither keep it alive nor touch it once
  // it is closed.
  const std::weak_ptr<settings> self = weak_from_this();
  monitorList = monitor_select::init({.onEnd =
                                          [self](const Monitor& chosen) {
                                            if (const auto window = self.lock(); window && window->open)
                                              window->monitorChosen(chosen);
                                          },
                                      .onRemoveCallback =
                                          [self] {
                                            if (const auto window = self.lock(); window && window->open)
                                              window->frameBack();
                                          }});
}

void settings::monitorChosen(const Monitor& monitor) {
  monitorList.reset();
  // The row is drawn from deviceSettings, not from `monitor`, so the record must already hold the
  // choice when onEnd runs.
  writeMonitor();
  const Data& d = data();
  // Only a ratio that differs from the starting one needs the restart notice. If the run began
  // with "16:9", another "16:9" monitor brings the frame back at once, while "21:9" opens the
  // popup and leaves the frame hidden and escape blocked until its onCancel.
  if (settings_records::selectedMonitorFromStart() &&
      monitor.aspectRatio == *settings_records::selectedMonitorFromStart())
    return frameBack();
  const SettingsTexts& texts = settingsTexts(d.playerLanguage());
  const std::weak_ptr<settings> self = weak_from_this();
  monitorPopup = class_popup::create({.title = std::string(texts.restartTitle),
                                      .message = std::string(texts.restartMessage),
                                      .centerButtonText = std::string(texts.ok),
                                      .onCancel = [self] {
                                        if (const auto window = self.lock(); window && window->open)
                                          window->frameBack();
                                      }});
}

void settings::frameBack() {
  monitorList.reset();
  monitorPopup.reset();
  frame->group->isVisible = true;
  blockEscape = false;
}

void settings::zoomOut() {
  saveZoom(false);
}

void settings::zoomIn() {
  saveZoom(true);
}

void settings::saveZoom(bool larger) {
  Data& d = data();
  DeviceSettings& device = d.deviceSettings;
  const auto size = settings_rules::zoomed({.platform = d.platform,
                                            .fullscreen = settings_records::isFullscreen(),
                                            .restartPending = restartPending(),
                                            .monitorWidth = device.monitorWidth.value_or(0),
                                            .monitorHeight = device.monitorHeight.value_or(0),
                                            .width = device.adjustedMonitorWidth.value_or(0),
                                            .height = device.adjustedMonitorHeight.value_or(0)},
                                           larger ? settings_rules::Zoom::in : settings_rules::Zoom::out);
  // No size means the step is refused: the window, the record and the file stay as they are.
  // Otherwise the new size goes into the adjusted fields, which the next step starts from.
  if (!size) return;
  platform::window().setSize(size->width, size->height);
  device.adjustedMonitorWidth = size->width;
  device.adjustedMonitorHeight = size->height;
  settings_records::saveDeviceSettings();
}

void settings::toggleFullscreen() {
  // This is a reference to the run's flag, so flipping it here also changes what saveZoom and the
  // next makeImage read.
  bool& full = settings_records::isFullscreen();
  full = !full;
  platform::window().setMode(full ? platform::WindowMode::Fullscreen : platform::WindowMode::Normal);
  fullscreenButton->changeButtonIcon(std::string("assets/images/button/icons/") +
                                     (full ? "minimize" : "maximize"));
}

// ---- phones ----

void settings::makeKeyboard() {
  class_box& box = section(rowHeight, &SettingsTexts::keyboard);
  platform::Group& parent = *box.group;
  pixelButton = textButton(
      parent, &SettingsTexts::pixel, 110, rowHeight / 2, [this] { chooseKeyboard("custom"); }, 60);
  nativeButton = textButton(
      parent, &SettingsTexts::native, 172, rowHeight / 2, [this] { chooseKeyboard("nativ"); }, 60);
  (data().deviceSettings.keyboardType.value_or("") == "custom" ? pixelButton : nativeButton)
      ->changeButtonState(class_button::State::Select);
}

void settings::chooseKeyboard(const char* type) {
  DeviceSettings& device = data().deviceSettings;
  const bool custom = std::string_view(type) == "custom";
  // Anything but "custom", including a missing type, counts as native. With no type stored,
  // pressing native therefore returns here without saving, and pressing pixel stores "custom" and
  // swaps the selected button.
  if ((device.keyboardType.value_or("") == "custom") == custom) return;
  device.keyboardType = type;
  settings_records::saveDeviceSettings();
  pixelButton->changeButtonState(custom ? class_button::State::Select : class_button::State::Basic);
  nativeButton->changeButtonState(custom ? class_button::State::Basic : class_button::State::Select);
}
