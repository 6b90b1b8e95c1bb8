#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "menu/register/server_box.h"
#include "module/gui/class_box.h"
#include "module/gui/class_button.h"
#include "module/gui/class_touch_blocker.h"
#include "module/hooks.h"
#include "module/pixelFont/text_box.h"
#include "platform/display.h"
#include "platform/handle.h"

struct PannelServerListOptions {
  std::string mode{};          // "connect": the button logs in; "select": it confirms the choice
  bool hasBackground = false;  // the title background behind the panel
  bool preventClose = false;   // a touch outside the panel does not close it
  bool disconnectOnExit = false;
  std::function<void()> onSelection{};  // the button in a mode other than "connect"
  std::function<void()> onRemove{};
  double width = 130;
  std::optional<double> height{};  // default: the display height minus 16; at most 170
  std::optional<double> x{};       // default: the display centre
  std::optional<double> y{};
  double anchorX = 0.5;
  double anchorY = 0.5;
};

// The list of game servers to choose from: one row per main server, the
// sub-servers of a region behind its grouped row, and a button that logs in
// on the chosen server or confirms the choice in `lastServerId` of the record.
class pannel_server_list final : public hooks::ServerListPanel,
                                 public PannelServerListOptions,
                                 public std::enable_shared_from_this<pannel_server_list> {
 public:
  // Opens the panel, listed on the record's open menus.
  static std::shared_ptr<pannel_server_list> init(PannelServerListOptions options);
  ~pannel_server_list() override;
  pannel_server_list(const pannel_server_list&) = delete;
  pannel_server_list& operator=(const pannel_server_list&) = delete;

  // Chooses the server (none: the one chosen) and highlights its row; a
  // grouped row in the main view opens its region first.
  void setSelection(std::optional<std::string> serverId = std::nullopt);
  // Closes the panel; a second call does nothing.
  void remove() override;
  // Builds the rows again from `serverData` of the record.
  void recallBoxes() override;

  bool showsMainView() const { return showSubServersOfRegion.empty(); }
  bool isOpen() const { return open; }

  platform::Handle<platform::Group> group;
  std::unique_ptr<class_touch_blocker> touchBlocker;
  platform::Image* background = nullptr;
  std::unique_ptr<class_box> back;
  std::unique_ptr<pixel_font_box::TextBox> titleText;
  std::vector<std::unique_ptr<server_box>> box;  // in display order
  std::unique_ptr<class_button> backButton;
  std::unique_ptr<class_button> connectButton;
  std::string showSubServersOfRegion;  // the region prefix shown; empty: the main view
  std::string language = "EN-US";

 private:
  explicit pannel_server_list(PannelServerListOptions options)
      : PannelServerListOptions(std::move(options)) {}
  void build();
  void makeBackdrop();
  void makePanel();
  void makeButton();
  void makeBackButton();
  std::vector<std::string> rowIds();
  void press();
  void enlist();
  void delist();

  bool open = false;
};
