#pragma once
// A cell of the storage screen: one party place or one place of the box on
// show. The cells share the screen's copy of the player's evos and carry its
// interaction: a tap selects an evo, a tap on the selected one opens its
// detail panel, a drag moves it to another place through the server.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "module/gui/class_touch_blocker.h"
#include "module/net/socket_manager.h"
#include "platform/display.h"
#include "platform/events.h"
#include "platform/handle.h"
#include "platform/json.h"
#include "platform/listeners.h"

class panel_right;

// The storage cells live in their own namespace: the EVO screen's party rows are `mon_box` too.
namespace menu_storage {

// The place a cell shows: party 1 to 5 (box 0), or storage 1 to 180 of box 1 to 10.
struct StorageLocation {
  std::string location = "party";  // "party" or "storage"
  int box = 0;
  int position = 1;
  bool operator==(const StorageLocation&) const = default;
};

// The square's tints: blue at rest, orange under a drop target.
inline constexpr platform::Color restTint{63 / 255.0, 202 / 255.0, 1};
inline constexpr platform::Color targetTint{1, 158 / 255.0, 19 / 255.0};

struct MonBoxOptions {
  double xPosition = 0;  // the cell's centre in the screen's layer
  double yPosition = 0;
  double width = 38;
  double height = 38;
  StorageLocation storageLocation{};
};

class mon_box : public MonBoxOptions {
 public:
  // Makes the cell in the cell layer and appends it to the cells of the open screen.
  static std::unique_ptr<mon_box> create(MonBoxOptions options);
  ~mon_box();
  mon_box(const mon_box&) = delete;
  mon_box& operator=(const mon_box&) = delete;

  // Takes the new place when one is given, then draws the cell from the storage lists.
  void setView(std::optional<StorageLocation> place = std::nullopt);
  void setTint(platform::Color tint);
  // Moves the cell's centre in the screen's layer.
  void setPosition(double x, double y);
  void setVisibility(double alpha, bool hitTestable = false);
  // Lifts the waiting blocker, then takes the cell's layer away.
  void remove();
  // The cell's bounds on the screen, in touch coordinates.
  platform::Bounds screenBounds() const;

  int index = 0;  // its position in the cells of the screen, from 1
  Json monData;   // the evo at its place, or null
  platform::Handle<platform::Group> group;
  platform::Image* boxBackground = nullptr;  // these live as long as group
  platform::Image* monSelector = nullptr;
  platform::Group* iconGroup = nullptr;
  platform::Image* monIcon = nullptr;

 private:
  explicit mon_box(MonBoxOptions options) : MonBoxOptions(std::move(options)) {}
  void build();
  void drawEvo();
  bool onIconTouch(const platform::TouchEvent& event);
  void began(const platform::TouchEvent& event);
  void moved(const platform::TouchEvent& event);
  void ended(const platform::TouchEvent& event);
  void tapped();
  void dropped(const platform::TouchEvent& event);
  bool isSelected() const;

  platform::Point start{};   // where the touch began, in whole virtual pixels
  platform::Point offset{};  // of the icon from its cell
};

// What the cells of the open screen share.
struct MonBoxStorage {
  // {party, storage}, each keyed by store_index as text; replaced whole by each "getUserStorage".
  Json storage = {{"party", Json::object()}, {"storage", Json::object()}};
  std::vector<mon_box*> referenceBox;  // every cell in the order made
  int selectedPositionIndex = 1;
  int selectedBox = 0;  // 0: the party
  int lastTouched = 1;  // the cell whose touch began last, or the drop target found last
  std::unique_ptr<class_touch_blocker> touchBlocker;  // the waiting blocker or the panel's backdrop
  std::unique_ptr<panel_right> panelRight;
  platform::Subscription onKeyEvent;  // the panel's Escape
  platform::Handle<platform::Group> group;
  platform::Handle<platform::Group> globalGroup;  // the cell layer
  std::function<void(bool on)> activateKeyEvent;
  bool open = false;
  HandlerToken storageReply;  // held while a screen is open, so late replies reach no cell
  HandlerToken evoReply;
};

MonBoxStorage& module();

// Prepares the cells for a screen opening in `layer`: the reply handlers, an
// empty cell list, the selection on the first party cell, the cell layer.
void open(platform::Group& layer, std::function<void(bool on)> activateKeyEvent);
// Lays the cell layer over everything the screen made so far.
void raiseCells();
// Forgets the screen: the handlers, the lists, the panel and the blocker.
void close();
// Installs the handlers of "getUserStorage" and "getUserEvo".
void recallFunctions();
// Every cell drawn again at its own place.
void resetAllView();
// The detail panel's tab switch; a record given replaces the panel's evo first.
void changeView(const std::string& view, const Json* monData = nullptr,
                std::optional<int> index = std::nullopt);
// A released evo leaves the lists (a party one leaves the party too), and the cells are drawn again.
void onEvoRemove(long long place, const std::string& location);
// Puts an evolved record in the storage list at that place.
void replaceStorageEvo(long long place, const Json& evo);
// Whether the evo dragged from `from` may be dropped on `target` at the screen point.
bool dropTest(const mon_box& target, const mon_box& from, platform::Point point);

}  // namespace menu_storage
