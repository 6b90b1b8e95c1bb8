/*
 * Builds the island map as layers and runs it until it closes. The picture, touch boxes, pins and
 * markers share one layer group inside a clipping window, so a drag moves that group alone and all
 * of them follow. Building goes from the picture outward, because the picture sets the origin that
 * places everything else, and the view is set last from a focus that later steps may override.
 * Touches either drag the layer or bounce a pin, and bounces run on transitions and timers that
 * refer to elements of the pin list. Closing therefore cancels those before it clears the list.
 */
#include "menu/map/map.h"

#include <cmath>
#include <utility>

#include "data/data.h"
#include "menu/id/id.h"
#include "menu/quests/quest_records.h"
#include "menu/vezuzera/vezuzera.h"
#include "module/gui/popup_panel.h"
#include "module/gui/widget.h"
#include "module/hooks.h"
#include "module/net/client.h"
#include "module/net/socket_manager.h"
#include "module/pixelFont/pixel_font_box.h"
#include "module/rescuePopup.h"
#include "module/sound/sound_service.h"
#include "platform/console.h"
#include "platform/input.h"
#include "platform/runtime.h"
#include "scene/world/actor/actor.h"
#include "scene/world/actor/actor_registry.h"

namespace {

using platform::Point;

constexpr double headlineGap = 0;
constexpr double buttonGap = 4;
// With three buttons the tops lie 0, 24 and 48 below the top edge of the box.
constexpr double buttonStep = 24;
constexpr double pinNameGap = 2;
constexpr double desaturation = 0.4;
constexpr double reorderDelayMs = 700;
// The avatar stands this much lower in its marker, so that its head, not its
// chest, fills the circle; the mask stays on the marker.
constexpr double avatarDrop = 7;

// The bounce: pixels up (negative: down) and the time of each step.
struct Hop {
  double rise;
  double ms;
};
// The rises add up to zero (2 - 2 + 1 - 1), so a bounce ends at the height where it began, after
// 50 + 75 + 25 + 35 = 185 ms.
constexpr std::array<Hop, 4> hops{{{2, 50}, {-2, 75}, {1, 25}, {-1, 35}}};

struct Toggle {
  const char* icon;
  bool map::*shown;
};
// The order is fixed: toggle() takes index 0 as cities, 1 as routes and 2 as jobs, and the buttons
// are built by the same index.
constexpr std::array<Toggle, 3> toggleTable{{
    {"menu/map/button_city", &map::cityShown},
    {"menu/map/button_route", &map::routeShown},
    {"menu/map/button_jobs", &map::jobsShown},
}};

// The player actor's map and tile; the server's record of them while there is no actor.
map_places::Whereabouts ownWhereabouts() {
  Data& d = data();
  const Json place = json::getObject(d.playerData, "localization");
  const auto field = [&place](std::string_view key) {
    const Json* value = json::find(place, key);
    return value != nullptr ? *value : Json();
  };
  map_places::Whereabouts where{.mapId = field("map_id"),
                                .x = field("x"),
                                .y = field("y"),
                                .lastOutsideMap = field("last_outside_map"),
                                .lastOutsideTransition = field("last_outside_transition")};
  // The actor overrides the map only if it has one, but always the tile. The last outside map and
  // transition still come from the record.
  if (const actor* player = actor_registry::of(d.actors.player)) {
    if (player->mapId) where.mapId = *player->mapId;
    where.x = player->x;
    where.y = player->y;
  }
  return where;
}

// The actor's id comes first, then the record's; null when neither has one.
Json ownUserId() {
  const actor* player = actor_registry::of(data().actors.player);
  if (player != nullptr && !player->userId.is_null()) return player->userId;
  const Json place = json::getObject(data().playerData, "localization");
  const Json* own = json::find(place, "user_id");
  return own != nullptr ? *own : Json();
}

// An id that yields no string matches nothing, not even another such id, so two missing ids do not
// count as the same player.
bool sameId(const Json& a, const Json& b) {
  const auto left = json::asString(a);
  return left && left == json::asString(b);
}

// What a card that shows a player hands over: the same fields under the same names.
template <class Card>
MapOptions cardOptions(Card options) {
  // The tablet, the job to start on and the escape block keep their defaults, so a map opened from
  // a card has no tablet to close and can be left with escape.
  return {.onRemoveCallback = std::move(options.onRemoveCallback),
          .blockRescueButton = options.blockRescueButton,
          .userId = std::move(options.userId),
          .userCustomization = std::move(options.userCustomization),
          .userMapId = std::move(options.userMapId),
          .userX = std::move(options.userX),
          .userY = std::move(options.userY),
          .lastOutsideMap = std::move(options.lastOutsideMap),
          .lastOutsideTransition = std::move(options.lastOutsideTransition)};
}

}  // namespace

std::shared_ptr<map> map::init(MapOptions options) {
  // Building is kept out of the constructor because build() calls shared_from_this(), which works
  // only once a shared_ptr owns the object.
  std::shared_ptr<map> screen(new map(std::move(options)));
  screen->build();
  return screen;
}

void map::build() {
  Data& d = data();
  open = true;
  platform::Group* own = popup_panel::openOnBackdrop(shared_from_this(), backdrop, [this] { remove(); });
  group = own;
  const double centreY = d.displayCenterY + 4;
  box = class_box::create({.width = boxWidth,
                           .height = boxHeight,
                           .xPosition = d.displayCenterX,
                           .yPosition = centreY,
                           .anchorX = 0.5,
                           .anchorY = 0.5,
                           .sheetImageName = "blueBoxSheet",
                           .touchBlocker = true},
                          own);
  const double left = d.displayCenterX - boxWidth / 2;
  const double top = centreY - boxHeight / 2;
  makeButtons(*own, left, top);
  headline = pixel_font_box::newTextBox("font_7normal_outlined", "Rivadova Island",
                                        {.letterSpacing = -1, .wordSpacing = 3, .layer = own});
  headline->setPosition(d.displayCenterX, top - headlineGap, 0.5, 1);
  headline->drawText();
  // The window is 6 smaller than the box both ways (224 by 154 in 230 by 160), which leaves a rim
  // of 3 on each side.
  platform::Container* clip = platform::newContainer(own, windowWidth, windowHeight);
  clip->x = d.displayCenterX;
  clip->y = centreY;
  window = clip;
  makeIsland();
  // The clouds hang in the outer group, not in the window, so they stay still while the island is
  // dragged beneath them.
  widget::atTopLeft(platform::newImage(own, "menu/map/clouds.png"), left, top);
  // Markers and job pins come after the island because they need its layer and origin. Each may
  // set the focus, the last one winning, so startView() has to follow them.
  makeMarkers();
  makeJobPins();
  startView();
  onKeyEvent =
      platform::runtime().addKeyListener([this](const platform::KeyEvent& event) { return key(event); });
}

void map::makeButtons(platform::Group& own, double left, double top) {
  for (size_t k = 0; k < toggles.size(); ++k)
    toggles[k] = class_button::create({.xPosition = left - buttonGap,
                                       .yPosition = top + buttonStep * static_cast<double>(k),
                                       .anchorX = 1,
                                       .imageIconPath = toggleTable[k].icon,
                                       .iconWidth = 11,
                                       .iconHeight = 11,
                                       .onTouch = [this, k](const platform::TouchEvent&) { toggle(k); }},
                                      &own);
  // A banned player gets no rescue button, whatever the options say.
  if (blockRescueButton || data().banned) return;
  rescueButton = class_button::create({.xPosition = left + boxWidth + buttonGap,
                                       .yPosition = top,
                                       .imageIconPath = "assets/images/tablet/apps/rescue_",
                                       .iconWidth = 13,
                                       .iconHeight = 11,
                                       .onTouch = [this](const platform::TouchEvent&) { openRescue(); }},
                                      &own);
}

void map::makeIsland() {
  platform::Group* island = platform::newGroup(window.get());
  layer = island;
  platform::Image* colour = platform::newImage(island, "menu/map/island_1.png");
  // Must be set before the first layerPoint() call, which subtracts it from every island point.
  origin = map_places::layerOrigin(colour->width, colour->height);
  const Point centre{std::round(0.251 * colour->width), std::round(0.243 * colour->height)};
  // Grey laid over the colours at 40 % leaves the picture 40 % desaturated.
  platform::Image* grey = platform::newImage(island, "menu/map/island_1.png", centre.x, centre.y);
  grey->effect = platform::FillEffect::Grayscale;
  grey->alpha = desaturation;
  colour->x = centre.x;
  colour->y = centre.y;
  // The grey copy lies on top, so it is the one that takes touches, gives the drag limits and
  // marks the depth to which bounced pins return.
  picture = grey;
  // Outside the map boxes a touch carries no map id: it can drag the island but bounces nothing.
  grey->addTouchListener([this](const platform::TouchEvent& event) { return touch(event, std::nullopt); });
  for (const map_places::IslandMap& entry : map_places::islandMaps())
    for (const map_places::Area& area : entry.hitBoxes) {
      const Point at = layerPoint({area.x, area.y});
      platform::Rect* hit =
          widget::atTopLeft(platform::newRect(island, 0, 0, area.width, area.height), at.x, at.y);
      // The box is not drawn, and the hit-test flag lets it receive touches all the same. One map
      // may have several boxes, all passing the same id.
      hit->isVisible = false;
      hit->isHitTestable = true;
      const long long id = entry.id;
      hit->addTouchListener([this, id](const platform::TouchEvent& event) { return touch(event, id); });
      mapBoxes.emplace_back(hit);
    }
  makePins();
}

void map::makePins() {
  for (const map_places::IslandMap& entry : map_places::islandMaps()) {
    const Point at = layerPoint({entry.pin.x + 0.5, entry.pin.y});
    // The resting height is stored because the bounce changes the group's own y.
    Pin pin{.mapId = entry.id, .pinType = std::string(entry.pinType), .baseY = at.y};
    platform::Group* own = platform::newGroup(layer.get());
    own->x = at.x;
    own->y = at.y;
    platform::Image* image = platform::newImage(own, std::string(entry.pinImage));
    image->anchorY = 1;
    // A map without a record still gets its pin, with an empty name.
    const Json* record = byMapId(data().mapList, entry.id);
    pin.name = pixel_font_box::newTextBox("font_5normal_outlined",
                                          record != nullptr ? json::getString(*record, "display_name") : "",
                                          {.letterSpacing = -1, .wordSpacing = 2, .layer = own});
    pin.name->setPosition(0, -image->height - pinNameGap, 0.5, 1);
    pin.name->drawText();
    pin.group = own;
    // Bounce callbacks keep references to these elements, so the list must not grow or shrink once
    // pins can be tapped; remove() clears it only after cancelling them.
    pins.push_back(std::move(pin));
  }
}

void map::makeMarkers() {
  if (const auto place = map_places::markerPlace(ownWhereabouts(), data().transitions, data().mapList)) {
    addMarker(*place, json::getObject(data().playerData, "customization"));
    focus = place->island;
  }
  // Without this check, a card showing the player themselves would put a second marker on the map.
  if (userId.is_null() || sameId(userId, ownUserId())) return;
  const map_places::Whereabouts other{.mapId = userMapId,
                                      .x = userX,
                                      .y = userY,
                                      .lastOutsideMap = lastOutsideMap,
                                      .lastOutsideTransition = lastOutsideTransition};
  if (const auto place = map_places::markerPlace(other, data().transitions, data().mapList)) {
    addMarker(*place, userCustomization);
    // The other player's place replaces the own one as the focus, so the view opens on the person
    // looked up.
    focus = place->island;
  }
}

platform::Group* map::addMarker(const map_places::Place& place, const Json& look) {
  auto marker = std::make_unique<Marker>();
  marker->place = place;
  platform::Group* own = platform::newGroup(layer.get());
  const Point at = layerPoint(place.island);
  own->x = at.x;
  own->y = at.y;
  platform::newImage(own, "menu/map/user_pin.png");
  platform::Group* avatarGroup = platform::newGroup(own);
  avatarGroup->y = avatarDrop;
  avatar::createSpriteLayers(*marker, look, *avatarGroup);
  // The mask moves with the avatar group, so its offset takes the drop back: 7 - 7 = 0 keeps the
  // circle centred on the marker.
  avatarGroup->mask = platform::Mask{.path = "menu/map/user_pin_mask.png", .y = -avatarDrop};
  marker->group = own;
  markers.push_back(std::move(marker));
  return own;
}

void map::makeJobPins() {
  const Data& d = data();
  const Json jobs = json::getArray(d.playerData, "jobs");
  for (const Json* job : json::listed(jobs)) {
    if (json::getBool(*job, "done")) continue;
    const auto place = map_places::jobPinPlace(*job, d.stateCatalog, d.mapParts);
    // A job for which no place is found is left out of both the map and the list.
    if (!place) continue;
    platform::Group* own = platform::newGroup(layer.get());
    const Point at = layerPoint(place->island);
    own->x = at.x;
    own->y = at.y;
    platform::newImage(own, "menu/map/job_pin.png");
    const Json* questId = json::find(*job, "quest_id");
    platform::Image* icon =
        platform::newImage(own, quest_records::questIcon(questId ? *questId : Json()), 0.5, -5.5);
    // The offset undoes the icon's own shift: 0.5 - 0.5 and -5.5 + 5.5 put the mask at the pin's
    // origin.
    icon->mask = platform::Mask{.path = "menu/map/job_pin_mask.png", .x = -0.5, .y = 5.5};
    const Json stateId = json::find(*job, "state_id") ? (*job)["state_id"] : Json();
    // The job the map was opened for takes the focus from any player marker set earlier.
    if (!openedFromJobsMenu.is_null() && sameId(openedFromJobsMenu, stateId)) focus = place->island;
    jobPins.push_back({.stateId = stateId, .group = own, .place = *place});
  }
}

// Turns an island point into a layer point: with the origin at (10, 20), the point (15, 50)
// becomes (5, 30).
Point map::layerPoint(Point island) const {
  return {island.x - origin.x, island.y - origin.y};
}

Point map::offset() const {
  const platform::Group* island = layer.get();
  return island != nullptr ? Point{island->x, island->y} : Point{};
}

void map::setOffset(Point wanted, bool toPicture) {
  platform::Group* island = layer.get();
  if (island == nullptr) return;
  // A drag is limited by the picture alone, while the opening view is limited by the extent of the
  // whole layer, with pins and markers included.
  const platform::Bounds extent = toPicture ? pictureBounds() : island->localBounds();
  island->x = map_places::clampOffset(wanted.x, extent.xMin, extent.xMax, windowWidth);
  island->y = map_places::clampOffset(wanted.y, extent.yMin, extent.yMax, windowHeight);
}

platform::Bounds map::pictureBounds() const {
  const platform::Image* shown = picture.get();
  if (shown == nullptr) return {};
  // The picture is placed by its centre, so half its size is taken off to reach the top left
  // corner.
  return platform::Bounds::box(shown->x - shown->width / 2, shown->y - shown->height / 2, shown->width,
                               shown->height);
}

void map::startView() {
  const Point centre = focus ? layerPoint(*focus) : Point{};
  // Moving the layer by the negated point brings that point to the window's centre: a focus at
  // (40, -30) asks for the offset (-40, 30), which is then clamped. With no focus the offset asked
  // for is zero.
  setOffset({-centre.x, -centre.y}, false);
}

bool map::touch(const platform::TouchEvent& event, std::optional<long long> mapId) {
  switch (event.phase) {
    case platform::TouchPhase::Began:
      dragging = false;
      touchStart = Point{event.x, event.y};
      startOffset = offset();
      // Focus keeps the later phases of this touch coming to the same object even when the finger
      // leaves it.
      platform::setFocus(event.target, event.id);
      break;
    case platform::TouchPhase::Moved: {
      // A move or an end without a recorded start is ignored.
      if (!touchStart) break;
      // The island moves at half the finger's speed, measured from the start of the touch and not
      // from the last event, so clamping at an edge adds no drift.
      const Point d{0.5 * (event.x - touchStart->x), 0.5 * (event.y - touchStart->y)};
      setOffset({startOffset.x + d.x, startOffset.y + d.y}, true);
      // The limit is compared with the halved distance, so the finger must travel more than 10
      // along one axis. Once set, the flag stays for the rest of the touch, even if the finger
      // comes back.
      if (std::abs(d.x) > dragStart || std::abs(d.y) > dragStart) dragging = true;
      break;
    }
    case platform::TouchPhase::Ended:
    case platform::TouchPhase::Cancelled:
      if (!touchStart) break;
      touchStart.reset();
      platform::setFocus(nullptr, event.id);
      // Only a touch that ended normally, never became a drag and began on a map box counts as a
      // tap.
      if (event.phase == platform::TouchPhase::Cancelled || dragging || !mapId) break;
      sound_service::playSound("tap");
      for (Pin& pin : pins)
        if (pin.mapId == *mapId) bouncePin(pin);
      break;
  }
  return true;
}

void map::bouncePin(Pin& pin) {
  platform::Group* own = pin.group.get();
  if (own == nullptr) return;
  own->toFront();
  // A tap may come in the middle of a bounce. The old steps and the pending reorder are stopped
  // and the height restored first; otherwise a bounce restarted 2 pixels up would also end 2
  // pixels up.
  platform::transition::cancel(own);
  pin.reset.cancel();
  own->y = pin.baseY;
  hop(pin, 0);
}

void map::hop(Pin& pin, size_t step) {
  platform::Group* own = pin.group.get();
  if (own == nullptr) return;
  // After the last step the pin stays in front for another 700 ms, so its name remains readable
  // over its neighbours before it drops back.
  if (step == hops.size()) {
    pin.reset = platform::timer::performWithDelay(
        reorderDelayMs, [this, &pin](const platform::TimerEvent&) { sendBack(pin); });
    return;
  }
  platform::transition::to(own, {.time = hops[step].ms,
                                 .y = own->y - hops[step].rise,
                                 .onComplete = [this, &pin, step] { hop(pin, step + 1); }});
}

void map::sendBack(Pin& pin) {
  platform::Group* island = layer.get();
  const platform::Image* above = picture.get();
  const auto index = island != nullptr && above != nullptr ? island->indexOf(*above) : std::nullopt;
  // Directly above the picture means below the other pins and the markers, so a pin that has
  // bounced no longer covers them.
  if (index && pin.group) island->insert(*pin.group, *index + 1);
}

void map::toggle(size_t which) {
  // The member pointer picks the flag that belongs to the button. Flipping it here and applying it
  // below keeps flag and pins in step.
  bool& shown = this->*toggleTable[which].shown;
  shown = !shown;
  if (which == 2) {
    for (const JobPin& pin : jobPins)
      if (pin.group) pin.group->isVisible = shown;
    return;
  }
  const std::string_view kind = which == 0 ? "city" : "route";
  // Pins of a type other than these two are touched by neither button.
  for (const Pin& pin : pins)
    if (pin.pinType == kind && pin.group) pin.group->isVisible = shown;
}

void map::setShown(bool shown) {
  if (platform::Group* own = group.get()) own->isVisible = shown;
  if (backdrop) backdrop->setVisibility(shown ? backdrop->alpha : 0, shown);
}

void map::openRescue() {
  // The map is hidden, not removed, so that cancelling can show it again as it was.
  setShown(false);
  // The dialog's callbacks hold the map weakly, so an open dialog does not keep a closed map
  // alive.
  const std::weak_ptr<map> self = weak_from_this();
  rescuePopup = rescuePopup::create({.centerButtonFunction =
                                         [self] {
                                           if (const auto screen = self.lock()) screen->confirmRescue();
                                         },
                                     .onCancel =
                                         [self] {
                                           const auto screen = self.lock();
                                           // remove() clears the open flag before it closes the
                                           // dialog, so a cancel arriving during that does
                                           // nothing.
                                           if (!screen || !screen->open) return;
                                           screen->setShown(true);
                                           screen->rescuePopup.reset();
                                         }});
}

void map::confirmRescue() {
  if (!open) return;
  // Closing the tablet may release its reference to this map, so one is held until the function
  // ends.
  const std::shared_ptr<map> keep = shared_from_this();
  if (const auto& link = client::socket())
    link->send({{"action", "useRescueService"}, {"space", "user"}, {"toDuelStop", true}});
  else
    platform::console::print("useRescueService: no game link");
  if (const std::shared_ptr<Menu> tablet = vezuzeraRef.lock()) tablet->remove();
  // The callback is dropped since the map is not going back to its opener. If closing the tablet
  // has already removed the map, the call below returns at once.
  onRemoveCallback = nullptr;
  remove();
}

bool map::key(const platform::KeyEvent& event) {
  // Acts on the release of the key; false reports the event as not handled.
  if (event.phase != platform::KeyPhase::Up || event.keyName != "escape" || blockEscape) return false;
  remove();
  return true;
}

void map::remove() {
  if (!open) return;
  // Cleared first, so that a callback below which calls remove() again returns at once.
  open = false;
  // The callback can drop the last outside reference to the map, and the lines after it still use
  // members.
  const std::shared_ptr<map> keep = shared_from_this();
  // Running steps and waiting timers refer to the pins, so they have to stop before the list is
  // cleared.
  for (Pin& pin : pins) {
    if (pin.group) platform::transition::cancel(pin.group.get());
    pin.reset.cancel();
  }
  pins.clear();
  jobPins.clear();
  markers.clear();
  mapBoxes.clear();
  if (const auto dialog = rescuePopup.lock()) dialog->remove();
  rescuePopup.reset();
  toggles = {};
  rescueButton.reset();
  headline.reset();
  box.reset();
  onKeyEvent.reset();
  widget::invoke(onRemoveCallback);
  data().delistMenu(this);
  backdrop.reset();
  if (platform::Group* own = group.get()) own->removeSelf();
  group = nullptr;
}

void map::install() {
  hooks::slots().tabletApps.map = [](Menu& tablet,
                                     std::function<void()> onRemoveCallback) -> std::shared_ptr<Menu> {
    auto* device = dynamic_cast<vezuzera*>(&tablet);
    // If the tablet is of another class the reference stays empty, and closing the map then runs
    // just the given callback.
    std::weak_ptr<vezuzera> ref = device != nullptr ? device->weak_from_this() : std::weak_ptr<vezuzera>();
    auto back = [ref, onRemoveCallback = std::move(onRemoveCallback)] {
      // The tablet lets go of its map before the callback runs, so the callback finds no closed
      // map there.
      if (const auto shown = ref.lock()) shown->map.reset();
      widget::invoke(onRemoveCallback);
    };
    return init({.vezuzeraRef = ref, .onRemoveCallback = std::move(back)});
  };
  hooks::slots().worldMap.open = [](hooks::WorldMapOptions options) -> std::shared_ptr<Menu> {
    return init(cardOptions(std::move(options)));
  };
  idSlots().map = [](IdMapOptions options) { init(cardOptions(std::move(options))); };
}
