#pragma once
// The checks every screen on `menus` shares, one record a screen, on the real
// client in the fixture world: a second `remove` does nothing, an answer that
// comes after `remove` changes nothing, and `resetStuff` with every screen
// open removes each once, the last first (tests/e2e/screen_checks_test.cpp).
//
// To check another screen, add one ScreenRecord to screenRecords() in
// screen_checks.cpp:
//   {.name = "Tablet",                       // the test's name: letters and digits
//    .open = [](ScreenWorld& w, std::function<void()> closed) { ... },
//    .ask = [](ScreenWorld& w, Menu& screen) { ... },   // optional
//    .lateReply = {{"action", "getIdData"}, ...}}       // optional, with `ask`
// `open` opens the screen as the player or its opener does, steps frames until
// it is built and returns it as listed on `menus` (nullptr: it did not open);
// it hands `closed` to the screen as its close callback where it takes one.
// The sweep opens every record in table order, each over the ones before, so
// `open` must work over open screens. `ask` sends the request whose answer
// the screen waits for, after withholding that answer on the game server
// (`w.withhold(action)`); `lateReply` is the answer pushed after `remove`.
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "data/screens.h"
#include "support/script_world.h"

namespace support {

class ScreenWorld;

struct ScreenRecord {
  std::string name;
  std::function<std::shared_ptr<Menu>(ScreenWorld&, std::function<void()> closed)> open;
  std::function<void(ScreenWorld&, Menu&)> ask{};
  Json lateReply = nullptr;
};

// Every screen the shared checks cover, in the sweep's order.
const std::vector<ScreenRecord>& screenRecords();
// Those of them that ask the server.
std::vector<ScreenRecord> askingScreenRecords();
// Test output names the record.
void PrintTo(const ScreenRecord& record, std::ostream* out);

// The fixture world the records open their screens in.
class ScreenWorld : public ScriptWorld {
 public:
  using ScriptWorld::game;
  using ScriptWorld::h;
  using ScriptWorld::pushRaw;
  using ScriptWorld::tap;

  // A key's press and release, a frame each.
  void release(const std::string& key);
  // The game server no longer answers that action.
  void withhold(const std::string& action);
  // The first listed screen of that type, or nullptr.
  template <class Screen>
  static std::shared_ptr<Screen> listed() {
    for (const auto& menu : data().menus)
      if (auto screen = std::dynamic_pointer_cast<Screen>(menu)) return screen;
    return nullptr;
  }
  static bool isListed(const Menu& screen);
};

}  // namespace support
