// The developer keys and what each does to the player, the map and the HUD.
#include "scene/world/developer_keys.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

#include "app/settings.h"
#include "data/data.h"
#include "platform/files.h"
#include "platform/runtime.h"
#include "platform/services.h"
#include "platform/system.h"
#include "platform/timer.h"
#include "scene/world/actor/actor.h"
#include "scene/world/actor/actor_registry.h"
#include "scene/world/actor_factories.h"
#include "scene/world/map/map_manager.h"
#include "scene/world/screen_slots.h"

namespace developer_keys {
namespace {

// Runs the developer shortcuts. onKey() drops events while text is typed, while hot keys are off
// or before the player and its localization are there; then it passes key releases to keyUp() and
// the two zoom keys to zoom(). The fast run keeps its state in data(): superRun tells whether it
// is on, and three backups hold the values to put back.
constexpr double fastRunSpeed = 30;
constexpr double fastRunDuration = 30000;
constexpr double fastRunRechargeSpeed = 30000;
constexpr double runTimeAfterFastRun = 200;
constexpr double zoomStep = 10;  // percent of the scale

// Ids are compared as the text idKey() makes of them, so a user id sent as the number 42 matches a
// listed "42". A player without a usable id is no developer.
bool isDeveloper(const actor& player) {
  const auto id = actor_factories::idKey(player.userId);
  const auto& listed = settings().developerUserIds;
  return id && std::ranges::find(listed, *id) != listed.end();
}

void fadeHud(std::string_view mode) {
  if (const std::shared_ptr<HeadUpDisplay> hud = data().headUpDisplay) hud->fade(mode);
}

// The HUD goes first and the frame is saved once it has been drawn without it.
void screenshot() {
  fadeHud("out");
  platform::timer::performWithDelay(1, [](const platform::TimerEvent&) {
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
    const std::string name = "screenshot_" + std::to_string(seconds.count()) + ".png";
    platform::os::saveToPhotoLibrary();
    platform::screenCapture().saveFrame(platform::files::folder(platform::Folder::documents) / name);
    // The HUD comes back only after the frame has been taken.
    fadeHud("in");
  });
}

void openStorage() {
  // When no storage can be made, the object already held stays in place.
  if (std::shared_ptr<Menu> storage = screen_slots::newStorage()) data().storageObject = std::move(storage);
}

void toggleFastRun(bool developer) {
  Data& d = data();
  if (!d.superRun) {
    // Only switching on needs a developer; switching off is open to whoever has the fast run on.
    if (!developer) return;
    d.superRun = true;
    // Saved only while superRun was off. A second save during a fast run would store the fast
    // values as the normal ones.
    d.runSpeedBackup = d.runSpeed;
    d.runDurationBackup = d.runDuration;
    d.runRechargeSpeedBackup = d.runRechargeSpeed;
    d.runSpeed = fastRunSpeed;
    d.runDuration = fastRunDuration;
    d.runRechargeSpeed = fastRunRechargeSpeed;
    return;
  }
  // Without all three backups there is nothing to go back to, so the fast run stays on.
  if (!d.runSpeedBackup || !d.runDurationBackup || !d.runRechargeSpeedBackup) return;
  // The run time has no backup; it becomes 200 whatever it was before.
  d.runTime = runTimeAfterFastRun;
  d.superRun = false;
  d.runSpeed = *d.runSpeedBackup;
  d.runDuration = *d.runDurationBackup;
  d.runRechargeSpeed = *d.runRechargeSpeedBackup;
}

// One zoom step out (-1) or in (+1), the plane kept on the player the camera follows.
void zoom(int direction, actor& player) {
  const Data& d = data();
  map_manager* manager = d.mapManager.get();
  if (manager == nullptr) return;
  // Steps are relative to the current scale: from 2 a step in gives 2.2, and a step out from there
  // gives 1.98, not 2.
  manager->scale += direction * manager->scale * zoomStep / 100;
  if (platform::Group* group = manager->group.get()) group->xScale = group->yScale = manager->scale;
  platform::Group* plane = manager->innerGroup.get();
  const platform::DisplayObject* sprite = player.spriteGroup.get();
  // The new scale stays even when the camera follows another actor; only the centring is left out.
  if (plane == nullptr || sprite == nullptr || manager->cameraFocus.get() != &player) return;
  // Half the screen is divided by the scale because the plane is scaled too. With a width of 480,
  // a scale of 2 and the sprite at 100, the plane goes to -100 + 120 = 20, and (20 + 100) * 2 =
  // 240 is the middle.
  plane->x = std::round(-sprite->x + d.contentWidth / 2 / manager->scale);
  plane->y = std::round(-sprite->y + d.contentHeight / 2 / manager->scale);
}

void keyUp(const std::string& key, actor& player, bool developer) {
  // Handled before the developer test, since toggleFastRun() makes its own and applies it to
  // switching on only.
  if (key == "f") return toggleFastRun(developer);
  if (!developer) return;
  if (key == "leftControl") {
    data().ghostMode = !data().ghostMode;
  } else if (key == "j") {
    screenshot();
  } else if (key == "i") {
    openStorage();
  } else if (key == "3" || key == "4" || key == "5") {
    // The character difference turns the keys 3, 4 and 5 into 1, 2 and 3.
    player.changeLayer(key[0] - '2');
  }
}

platform::Subscription& listener() {
  static platform::Subscription subscription;
  return subscription;
}

}  // namespace

void install() {
  if (!listener()->isActive()) listener() = platform::runtime().addKeyListener(onKey);
}

bool onKey(const platform::KeyEvent& event) {
  const Data& d = data();
  actor* player = actor_registry::player();
  if (d.isTyping || d.hotKeysOff || player == nullptr || !json::has(d.playerData, "localization"))
    return false;
  const bool developer = isDeveloper(*player);
  if (event.phase == platform::KeyPhase::Up) {
    keyUp(event.keyName, *player, developer);
  } else if (developer && (event.keyName == "1" || event.keyName == "2")) {
    // The zoom acts on phases other than the release, while the other keys wait for the release.
    zoom(event.keyName == "1" ? -1 : 1, *player);
  }
  return false;
}

}  // namespace developer_keys
