/*
 * Ties the client's global state to the lifetime of one object, so that each test starts from a
 * clean session. The constructor resets the globals, starts the servers and points the settings at
 * their ports; the destructor resets them again while the servers still exist. In between, time
 * passes only through step(), on which the run functions are built, whereas settle() moves the
 * servers alone.
 */
#include "support/harness.h"

#include <thread>

#include "app/app.h"
#include "app/settings.h"
#include "boot/boot.h"
#include "data/data.h"
#include "module/assets/fileserver.h"
#include "module/hooks.h"
#include "module/net/client.h"
#include "module/net/gateway_manager.h"
#include "platform/files.h"
#include "platform/runtime.h"
#include "scene/battle/battle.h"
#include "scene/battle/battle_slots.h"
#include "scene/battle/battle_sway.h"
#include "scene/world/screen_slots.h"
#include "scene/world/startup.h"
#include "scene/world/startup_entry.h"
#include "support/pump.h"

namespace support {

void resetSession() {
  gateway_manager::reset();
  client::reset();
  startup::reset();
  startup::resetEntrySlots();
  fileserver::reset();
  hooks::resetSlots();
  screen_slots::resetSlots();
  battle::close();
  battle_slots::resetSlots();
  battle_sway::reset();
}

Harness::Harness(HarnessOptions options) {
  resetSession();
  platform::resetRuntime();
  resetSettings();
  resetData();
  platform::os::inject(options.facts);
  platform::files::setFolder(platform::Folder::documents, folder.path());
  servers_ = TestServers::start({.knownDevices = options.knownDevices}, std::move(options.world));
  // Leaves the settings untouched; ready() is then false, and servers(), step() and settle() must
  // not be used, as they dereference the null pointer.
  if (!servers_) return;
  Settings& s = settings();
  s.gatewayHost = "127.0.0.1";
  s.gatewayPort = servers_->gateway().port();
  s.assetPortLive = servers_->assetLive().port();
  s.assetPortDev = servers_->assetDev().port();
  s.probeHost = "127.0.0.1";
  s.probePort = servers_->probePort();
  s.downloadHostLive = s.downloadHostDev = "localhost";
  s.downloadPort = servers_->files().port();
  s.caFile = servers_->files().certificateFile().string();
}

Harness::~Harness() {
  resetSession();
  // The timer is dropped before the runtime is reset.
  data().keepAliveTimer.reset();
  platform::resetRuntime();
  resetData();
  resetSettings();
  platform::files::resetFolders();
  platform::os::resetFacts();
}

bool Harness::boot() {
  boot::config::Machine machine = boot::config::systemMachine(nullptr);
  return boot::start(machine, bootHooks()).has_value();
}

void Harness::step() {
  // Servers go first, so what they send in this round is already on its way when the client's
  // frame runs.
  servers_->poll();
  platform::runtime().step();
}

bool Harness::runUntil(const std::function<bool()>& done, int maxFrames) {
  // `done` is tested before each step, so a condition that already holds costs no frame, and once
  // more after the last one.
  for (int frame = 0; frame < maxFrames; ++frame) {
    if (done()) return true;
    step();
    std::this_thread::yield();
  }
  return done();
}

void Harness::useWorldEntry() {
  hooks::slots().world.roadChoice = startup::roadChoice;
  startup::entrySlots().enter = [this] { ++worldEntries; };
}

bool Harness::enterWorld(int times, int maxFrames) {
  // The count runs over the harness's whole life and must match exactly: wait for a second entry
  // with 2, not 1. Without useWorldEntry it stays at 0.
  return runUntil([&] { return worldEntries == times; }, maxFrames);
}

void Harness::runFrames(int frames) {
  for (int frame = 0; frame < frames; ++frame) step();
}

bool Harness::settle(const std::function<bool()>& done) {
  return pumpUntil(done, [this] { servers_->poll(); });
}

}  // namespace support
