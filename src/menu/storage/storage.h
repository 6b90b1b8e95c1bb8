#pragma once
// The storage screen: the party bar at the bottom and the box panel in the
// middle over a dimmed backdrop, where evos move between the party and the
// ten boxes. One is open at a time; a tap on the backdrop or Escape closes
// it and answers the opener once.
#include <functional>
#include <memory>

#include "data/screens.h"
#include "menu/party/partybar.h"
#include "menu/storage/panel_storage.h"
#include "module/gui/class_touch_blocker.h"
#include "platform/display.h"
#include "platform/handle.h"
#include "platform/listeners.h"

class storage final : public Menu, public std::enable_shared_from_this<storage> {
 public:
  // Opens the screen and asks for the storage list; callback runs once when it closes.
  static std::shared_ptr<storage> create(std::function<void()> callback = {});
  // The open screen, or nullptr.
  static storage* current();
  ~storage() override;
  storage(const storage&) = delete;
  storage& operator=(const storage&) = delete;

  void remove() override;
  // The screen's Escape listener on or off (off while the detail panel is open).
  void activateKeyEvent(bool on);
  void setPosition(double x, double y, double anchorX = 0, double anchorY = 0);
  void setVisibility(double alpha, bool hitTestable = false);
  bool isOpen() const { return open; }

  std::function<void()> callback;
  platform::Handle<platform::Group> group;
  std::unique_ptr<class_touch_blocker> touchBlocker;
  std::unique_ptr<::partybar> partybar;
  std::unique_ptr<panel_storage> panelStorage;
  platform::Subscription onKeyEvent;

 private:
  explicit storage(std::function<void()> callback) : callback(std::move(callback)) {}
  void build();

  bool open = false;
};

namespace storage_module {
// Fills the slots of the script step, the developer key and the evo detail panel.
void install();
}  // namespace storage_module
