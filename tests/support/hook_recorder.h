#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "module/hooks.h"

// Fills every hook slot of the session with recording stand-ins of the
// screens and world parts still to come, so tests see what the connection
// code asks of them, in order, and can press their buttons.
namespace support {

// A status box as the code drove it.
class RecordedBox final : public StatusBox {
 public:
  explicit RecordedBox(hooks::StatusBoxOptions options) : options(std::move(options)) {}
  void setText(const std::string& text) override { options.text = text; }
  void setLowerText2(const std::string& text) override { options.textLower = text; }
  void setLowerText3(const std::string& text) override { options.textLower3 = text; }
  void remove() override;

  hooks::StatusBoxOptions options;
  bool removed = false;
};

// A menu on `menus` of the record: a popup, a screen or a panel.
class RecordedMenu : public hooks::ServerListPanel {
 public:
  RecordedMenu(std::string name, std::function<void()> onCancel = {})
      : name(std::move(name)), onCancel(std::move(onCancel)) {}
  void remove() override;
  void recallBoxes() override { ++recalls; }

  std::string name;
  std::function<void()> onCancel;
  bool removed = false;
  int cancels = 0;
  int recalls = 0;
};

// Lists a new menu on `menus`, as every real menu does when it opens.
std::shared_ptr<RecordedMenu> openMenu(std::string name, std::function<void()> onCancel = {});

class HookRecorder {
 public:
  HookRecorder();
  ~HookRecorder();
  HookRecorder(const HookRecorder&) = delete;
  HookRecorder& operator=(const HookRecorder&) = delete;

  // The status box in `infoBox` of the record, or nullptr.
  RecordedBox* box() const;
  // How often a world call (by its slot name) was made.
  int count(std::string_view call) const;
  // What was asked of the named menus (popups, registration screen, server lists).
  std::vector<std::shared_ptr<RecordedMenu>> opened(std::string_view name) const;

  std::vector<std::shared_ptr<RecordedBox>> boxes;
  std::vector<hooks::PopupOptions> popups;
  std::vector<hooks::ServerListOptions> serverLists;
  std::vector<std::shared_ptr<socket_manager>> registerLinks;
  std::vector<std::string> calls;  // the world and tick calls, in order
  std::vector<std::shared_ptr<RecordedMenu>> menus;
  bool mapManager = false;  // what hasMapManager answers

 private:
  void record(std::function<void()>& slot, std::string name);
};

}  // namespace support
