// The settings window's volume section: two sliders, their percentages and
// the mute button; every change stays in `preferences` until the close.
#include "menu/settings/settings.h"
#include "menu/settings/settings_records.h"
#include "menu/settings/settings_rules.h"
#include "module/pixelFont/pixel_font_box.h"
#include "module/sound/music.h"
#include "module/text_color.h"

namespace {

constexpr double volumeHeight = 30;
constexpr double sliderX = 40;
constexpr double musicY = 9;
constexpr double soundY = 21;
constexpr double percentX = 166;

struct Volumes {
  bool on;
  double music;
  double sound;
};

// A snapshot by value: code that changes the record afterwards has to call this again to see the
// change.
Volumes stored() {
  const Json& record = settings_records::preferences();
  return {json::getBool(record, "music_on"), json::getNumber(record, "music_volume"),
          json::getNumber(record, "sound_volume")};
}

std::string percentText(int percent) {
  return std::to_string(percent) + "%";
}

void writePercent(pixel_font_box::TextBox& text, int percent) {
  settings::rewrite(text, inBlack(percentText(percent)));
}

// Every change leaves the sound off when both volumes are 0.
void applyOnRules(Json& record, double moved) {
  // Expects the moved volume to be in the record already. Moving a slider above 0 ends a mute;
  // moving it to 0 while the other volume is 0.4 leaves the flag as it was.
  if (!json::getBool(record, "music_on") && moved > 0) record["music_on"] = true;
  if (json::getNumber(record, "music_volume") == 0 && json::getNumber(record, "sound_volume") == 0)
    record["music_on"] = false;
}

}  // namespace

void settings::makeVolume() {
  class_box& box = section(volumeHeight);
  platform::Group& parent = *box.group;
  label(parent, &SettingsTexts::music, 5, musicY);
  label(parent, &SettingsTexts::sounds, 5, soundY);
  // The window holds the sliders and the sliders hold these callbacks, so a shared pointer here
  // would keep the window alive for good. The window must already be owned by a shared_ptr, or
  // this pointer stays empty and the sliders do nothing.
  const std::weak_ptr<settings> self = weak_from_this();
  // Wraps a member function as a slider callback that runs while the window exists and is open; a
  // movement after that is dropped.
  const auto mover = [self](void (settings::*move)(double, int)) {
    return [self, move](double value, int percent) {
      if (const auto window = self.lock(); window && window->isOpen()) (window.get()->*move)(value, percent);
    };
  };
  musicSlider = volume_slider::create({.width = sliderWidth,
                                       .xPosition = sliderX,
                                       .yPosition = musicY,
                                       .anchorY = 0.5,
                                       .onAdjust = mover(&settings::moveMusic)},
                                      &parent);
  soundSlider = volume_slider::create({.width = sliderWidth,
                                       .xPosition = sliderX,
                                       .yPosition = soundY,
                                       .anchorY = 0.5,
                                       .onAdjust = mover(&settings::moveSound),
                                       .playSoundOnRelease = true},
                                      &parent);
  // Walks the two members by address, so each new text is stored in its own member and the
  // comparison below picks its row.
  for (auto* text : {&musicPercent, &soundPercent}) {
    *text = pixel_font_box::newTextBox("font_5normal", "",
                                       {.textAlign = pixel_font_box::Align::Left, .layer = &parent});
    (*text)->setPosition(percentX, text == &musicPercent ? musicY : soundY, 0, 0.5);
  }
  muteButton = iconButton(parent, "volumeOff", sectionWidth - 14, volumeHeight / 2,
                          whileOpen(&settings::pressMute), 14);
  // The texts start empty and the button with a fixed icon; this call puts the stored state into
  // all of them, so it has to follow their creation.
  showVolumes();
}

// The stored volumes, or 0 % on both while the sound is off.
void settings::showVolumes() {
  const Volumes now = stored();
  // Muting changes what is shown, not what is stored: a music volume of 0.6 shows as 0 % and is
  // back at 60 % after the next press.
  const double music = now.on ? now.music : 0;
  const double sound = now.on ? now.sound : 0;
  musicSlider->setVolumeSelectorPosition(music);
  soundSlider->setVolumeSelectorPosition(sound);
  writePercent(*musicPercent, settings_rules::volumePercent(music));
  writePercent(*soundPercent, settings_rules::volumePercent(sound));
  refreshMuteIcon();
}

void settings::refreshMuteIcon() {
  // Passes the stored volumes and not the zeros shown during a mute, since muteIcon looks at the
  // flag itself.
  const Volumes now = stored();
  muteButton->changeButtonIcon("assets/images/button/icons/" +
                               settings_rules::muteIcon(now.on, now.music, now.sound));
}

void settings::moveMusic(double value, int percent) {
  Json& record = settings_records::preferences();
  // The value is stored before applyOnRules reads both volumes, and the icon comes last because
  // the flag may have changed by then.
  record["music_volume"] = value;
  music::setMusicVolume(value);
  writePercent(*musicPercent, std::min(percent, 100));
  applyOnRules(record, value);
  refreshMuteIcon();
}

void settings::moveSound(double value, int percent) {
  Json& record = settings_records::preferences();
  record["sound_volume"] = value;
  // Takes no value, unlike the music call, so the new volume is put in the record first.
  music::setSoundVolume();
  writePercent(*soundPercent, std::min(percent, 100));
  applyOnRules(record, value);
  refreshMuteIcon();
}

void settings::pressMute() {
  Json& record = settings_records::preferences();
  // A record without the flag counts as on, so the first press mutes.
  if (json::getBool(record, "music_on", true)) {
    record["music_on"] = false;
    music::setMusicVolume(0);
    music::muteWorldSounds();
    return showVolumes();
  }
  record["music_on"] = true;
  // Switching on with both volumes at 0 would still show the muted icon and be undone by
  // applyOnRules at the next slider move to 0, so both start again at 10 %.
  if (json::getNumber(record, "music_volume") == 0 && json::getNumber(record, "sound_volume") == 0) {
    record["music_volume"] = 0.1;
    record["sound_volume"] = 0.1;
  }
  // Read after the fallback above, so that music which was at 0 together with the sounds starts at
  // 0.1.
  music::setMusicVolume(json::getNumber(record, "music_volume"));
  music::setSoundVolume();
  showVolumes();
}
