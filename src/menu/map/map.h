#pragma once
// The world map: the island in a window the player drags, a named pin per
// outdoor map that bounces on a tap, markers with avatars for the player and
// for another player last seen, and pins of the open jobs. Opened from the
// tablet, it also calls the rescue service.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/screens.h"
#include "menu/map/map_places.h"
#include "module/gui/class_box.h"
#include "module/gui/class_button.h"
#include "module/gui/class_touch_blocker.h"
#include "module/pixelFont/text_box.h"
#include "module/popups/info_dialog.h"
#include "platform/display.h"
#include "platform/handle.h"
#include "platform/json.h"
#include "platform/listeners.h"
#include "platform/timer.h"
#include "platform/transition.h"
#include "scene/world/actor/avatar.h"

struct MapOptions {
  std::weak_ptr<Menu> vezuzeraRef{};  // the tablet; closed by a confirmed rescue
  std::function<void()> onRemoveCallback{};
  bool blockRescueButton = false;
  Json userId{};  // another player to show, with the fields below
  Json userCustomization{};
  Json userMapId{};
  Json userX{};
  Json userY{};
  Json lastOutsideMap{};
  Json lastOutsideTransition{};
  Json openedFromJobsMenu{};  // a job's state id: the view starts on its pin
  bool blockEscape = false;
};

class map final : public Menu, public MapOptions, public std::enable_shared_from_this<map> {
 public:
  static constexpr double boxWidth = 230;
  static constexpr double boxHeight = 160;
  static constexpr double windowWidth = 224;
  static constexpr double windowHeight = 154;
  static constexpr double dragStart = 5;  // offset units before a touch becomes a drag

  static std::shared_ptr<map> init(MapOptions options);
  // Fills the tablet's MAP app and the ID card's map opener.
  static void install();
  void remove() override;
  bool isOpen() const { return open; }

  struct Pin {
    long long mapId = 0;
    std::string pinType{};
    double baseY = 0;
    platform::Handle<platform::Group> group{};  // the picture and the name
    std::unique_ptr<pixel_font_box::TextBox> name{};
    platform::TimerHandle reset{};
  };
  struct Marker : avatar::AvatarLayers {
    platform::Handle<platform::Group> group;
    map_places::Place place;
  };
  struct JobPin {
    Json stateId{};
    platform::Handle<platform::Group> group{};
    map_places::Place place{};
  };

  // The island layer's offset from the window's centre.
  platform::Point offset() const;
  void setOffset(platform::Point wanted, bool toPicture);
  void bouncePin(Pin& pin);

  std::vector<Pin> pins;
  std::vector<platform::Handle<platform::Rect>> mapBoxes;
  std::vector<std::unique_ptr<Marker>> markers;  // own first, then the other player's
  std::vector<JobPin> jobPins;
  bool cityShown = true;
  bool routeShown = true;
  bool jobsShown = true;
  std::weak_ptr<info_dialog> rescuePopup;

  platform::Handle<platform::Group> group;
  std::unique_ptr<class_touch_blocker> backdrop;
  std::unique_ptr<class_box> box;
  std::unique_ptr<pixel_font_box::TextBox> headline;
  std::array<std::unique_ptr<class_button>, 3> toggles;  // cities, routes, jobs
  std::unique_ptr<class_button> rescueButton;
  platform::Handle<platform::Container> window;
  platform::Handle<platform::Group> layer;
  platform::Handle<platform::Image> picture;

 private:
  explicit map(MapOptions options) : MapOptions(std::move(options)) {}
  void build();
  void makeButtons(platform::Group& own, double left, double top);
  void makeIsland();
  void makePins();
  void makeMarkers();
  void makeJobPins();
  platform::Group* addMarker(const map_places::Place& place, const Json& look);
  void startView();
  platform::Bounds pictureBounds() const;
  void hop(Pin& pin, size_t step);
  void sendBack(Pin& pin);
  platform::Point layerPoint(platform::Point island) const;
  bool touch(const platform::TouchEvent& event, std::optional<long long> mapId);
  void toggle(size_t which);
  void setShown(bool shown);
  void openRescue();
  void confirmRescue();
  bool key(const platform::KeyEvent& event);

  bool open = false;
  platform::Point origin;  // the island point at the layer's origin
  std::optional<platform::Point> focus;
  std::optional<platform::Point> touchStart;
  platform::Point startOffset;
  bool dragging = false;
  platform::Subscription onKeyEvent;
};
