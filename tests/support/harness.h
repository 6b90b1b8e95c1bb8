#pragma once
#include <filesystem>
#include <functional>
#include <memory>

#include "platform/console.h"
#include "platform/system.h"
#include "platform/temp_folder.h"
#include "support/test_servers.h"

// The real client on the null backend with a fresh documents folder and the
// manual clock, against the scripted servers on loopback, all polled in the
// test's own thread: one step() is one round of the servers and one frame of
// the client.
namespace support {

struct HarnessOptions {
  bool knownDevices = true;
  World world = World::standard();
  platform::os::Facts facts{};
};

class Harness {
 public:
  explicit Harness(HarnessOptions options = {});
  ~Harness();
  Harness(const Harness&) = delete;
  Harness& operator=(const Harness&) = delete;

  // False when the servers could not listen.
  bool ready() const { return servers_ != nullptr; }

  // The start of the client as the composition root runs it: the boot,
  // which shows "CONNECTING" and opens the gateway link. False when the
  // boot stops.
  bool boot();

  void step();
  // Steps until `done` holds; false when it still does not after maxFrames.
  bool runUntil(const std::function<bool()>& done, int maxFrames = 600);
  void runFrames(int frames);
  // Polls the servers only, without a client frame, until `done` holds
  // (what the client has sent needs no frame to arrive).
  bool settle(const std::function<bool()>& done);

  // Leads every join reply through the real world entry (its roads and the
  // asset download) and counts the entries into the world it reaches.
  void useWorldEntry();
  // Steps until the world has been entered `times` times in all.
  bool enterWorld(int times, int maxFrames = 3000);

  TestServers& servers() { return *servers_; }
  const std::filesystem::path& documents() const { return folder.path(); }
  platform::console::Capture& console() { return capture; }

 private:
  TempFolder folder;
  platform::console::Capture capture;
  std::unique_ptr<TestServers> servers_;
  int worldEntries = 0;
};

// Every module of the session back to its state before the first start:
// the gateway, the game client, the start-up, and the hook slots.
void resetSession();

}  // namespace support
