/*
 * Draws the player's evos as cells and turns touches on them into selections, detail requests and
 * moves. All cells work on one shared state: a "getUserStorage" reply rebuilds its lists, and each
 * cell then copies its evo from them when it is drawn again. A touch runs through began, moved and
 * ended into a tap or a drop; a drop sends a request and leaves the lists as they are until new
 * ones arrive. open() has to run before cells are created, because it empties the cell list and
 * makes the layer they are built in; close() undoes both and lets the reply handlers go.
 */
#include "menu/storage/mon_box.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "data/data.h"
#include "data/evo_records.h"
#include "menu/mon_detail/panel_right.h"
#include "module/gui/widget.h"
#include "module/net/client.h"
#include "platform/console.h"
#include "platform/input.h"
#include "platform/runtime.h"
#include "scene/world/actor/actor_registry.h"
#include "scene/world/follower.h"

namespace menu_storage {
namespace {

constexpr double dropMargin = 32;  // screen pixels a drop lies inside its target
constexpr double selectorSide = 28;
constexpr double selectorInset = 5;
constexpr double panelMaxWidth = 120;
constexpr double panelMaxHeight = 170;
constexpr int partyPlaces = 5;
// Storage positions count on through all boxes instead of starting again in each, so this is the
// highest valid one.
constexpr int storagePlaces = evo_records::storageBoxes * evo_records::storageBoxPlaces;

// The move's reply changes the party alone, so it outlives the screen that sent it.
HandlerToken& moveReply() {
  // close() resets the other two reply tokens but not this one.
  static HandlerToken token;
  return token;
}

mon_box* cell(int index) {
  // Cell numbers start at 1: number 1 is the first entry, and 0 or a number past the end gives
  // null.
  const std::vector<mon_box*>& cells = module().referenceBox;
  if (index < 1 || static_cast<size_t>(index) > cells.size()) return nullptr;
  return cells[static_cast<size_t>(index) - 1];
}

const Json* evoAt(const StorageLocation& place) {
  // The box plays no part in the lookup, as the position is unique across boxes. The pointer leads
  // into the shared lists and is good until they change.
  const Json* list = json::find(module().storage, place.location);
  return list != nullptr ? json::find(*list, std::to_string(place.position)) : nullptr;
}

int partyCount() {
  const std::vector<mon_box*>& cells = module().referenceBox;
  // Counts what the party cells show, not playerParty, so the number is right once the cells have
  // been drawn from the current lists.
  return static_cast<int>(std::count_if(cells.begin(), cells.end(), [](const mon_box* box) {
    return box->storageLocation.location == "party" && !box->monData.is_null();
  }));
}

Json idOf(const Json& evo) {
  // Keeps the id in its JSON form, to be sent back to the server as it came; uniqueIdOf gives the
  // text used for comparing.
  const Json* id = json::find(evo, "unique_id");
  return id != nullptr ? *id : Json();
}

std::string uniqueIdOf(const Json& evo) {
  return json::asString(idOf(evo)).value_or("");
}

void putUpBlocker() {
  // Holds off further touches while a request is under way. Whoever puts it up relies on the
  // reply's handler to lift or replace it.
  module().touchBlocker = class_touch_blocker::create({.background = "empty"});
}

bool isFollower(const std::string& uniqueId) {
  Data& d = data();
  // An empty id is refused at once, because a follower_id that is no text also reads as "" and
  // would match it.
  if (actor_registry::of(d.actors.follower) == nullptr || uniqueId.empty()) return false;
  const Json misc = json::getObject(d.playerData, "misc");
  const Json* id = json::find(misc, "follower_id");
  return id != nullptr && json::asString(*id).value_or("") == uniqueId;
}

// The follower goes back before its evo leaves the party.
void putFollowerAway(const std::string& uniqueId) {
  if (!isFollower(uniqueId)) return;
  // Reached only while the follower is out and is this evo, so the call puts it away; the stored
  // id goes afterwards.
  follower::summonFollower();
  Json& misc = data().playerData["misc"];
  if (misc.is_object()) misc.erase("follower_id");
}

void redrawSummonIcon() {
  if (const std::shared_ptr<HeadUpDisplay> hud = data().headUpDisplay) hud->updateSummonIcon();
}

// Files one record of the storage list under its place; a place outside the lists is said and skipped.
void file(Json& lists, const Json& evo) {
  const std::string location = json::getString(evo, "store_location");
  const long long place = json::getInt(evo, "store_index");
  // An unknown location gets 0 as its last place, so the range test below rejects whatever index
  // comes with it.
  const int last = location == "party" ? partyPlaces : location == "storage" ? storagePlaces : 0;
  if (place < 1 || place > last)
    return platform::console::print("getUserStorage: evo " + uniqueIdOf(evo) + " at no place (" + location +
                                    " " + std::to_string(place) + ")");
  // Two records with the same place do not both stay: the later one replaces the earlier.
  lists[location][std::to_string(place)] = evo;
}

void onStorage(Json& message) {
  MonBoxStorage& m = module();
  // Built aside and moved in at the end, so a reply without a result leaves the lists on show
  // untouched.
  Json lists = {{"party", Json::object()}, {"storage", Json::object()}};
  const Json* result = json::find(message, "result");
  if (result == nullptr) return platform::console::print("getUserStorage without a result");
  for (const Json* evo : json::listed(*result))
    if (evo->is_object()) file(lists, *evo);
  m.storage = std::move(lists);
  // After a drop lastTouched is the target cell, so the selection follows the evo: dragged from
  // cell 2 to cell 7, it is cell 7 that is selected once the new lists arrive.
  m.selectedPositionIndex = m.lastTouched;
  resetAllView();
  // With a panel open the blocker is the panel's backdrop and has to stay; otherwise it was
  // waiting for this reply.
  if (!m.panelRight) m.touchBlocker.reset();
}

void closePanel() {
  MonBoxStorage& m = module();
  m.onKeyEvent.reset();
  m.panelRight.reset();
  m.touchBlocker.reset();
  // The screen gets its keys back last, once the panel's own Escape listener is gone.
  if (m.activateKeyEvent) m.activateKeyEvent(true);
}

bool panelEscape(const platform::KeyEvent& event) {
  const Data& d = data();
  // Acts on the release of the key, and stays out of the way while the panel forbids it or an
  // evolution is running or has just ended.
  const bool closing = event.phase == platform::KeyPhase::Up && event.keyName == "escape" &&
                       !panel_right::preventEsc && !d.inEvolution && !d.afterEvolution;
  if (closing) closePanel();
  return closing;
}

void openPanel(Json& message) {
  MonBoxStorage& m = module();
  const Json* result = json::find(message, "result");
  // The layer is tested too, since the panel and its backdrop are built in it.
  if (result == nullptr || !result->is_object() || !m.group) {
    platform::console::print("getUserEvo without an evo record");
    if (!m.panelRight) m.touchBlocker.reset();
    return;
  }
  const Data& d = data();
  // Half the display less 31, up to the limit: a display 320 wide gives 129 and so 120, one 280
  // wide gives 109.
  const double width = std::min(d.displayWidth / 2 - 31, panelMaxWidth);
  const double height = std::min(d.displayHeight - 8, panelMaxHeight);
  // The screen stops listening to keys before the panel's Escape is added, so one press does not
  // close both; closePanel turns them on again.
  if (m.activateKeyEvent) m.activateKeyEvent(false);
  m.panelRight.reset();
  // Takes the place of the waiting blocker that tapped() put up; a touch on it closes the panel.
  m.touchBlocker = class_touch_blocker::create({.background = "black",
                                                .alpha = 0.5,
                                                .width = d.displayWidth,
                                                .height = d.displayHeight,
                                                .touchCallback = closePanel},
                                               m.group.get());
  m.onKeyEvent = platform::runtime().addKeyListener(panelEscape);
  m.panelRight = panel_right::init({.viewMode = "storage",
                                    .monData = *result,
                                    .monIndex = static_cast<int>(json::getInt(message, "store_index", 1)),
                                    .changeView = [](const std::string& view) { changeView(view); },
                                    .blockEscape = [](bool) {},
                                    .onEvoRemove =
                                        [](long long place, const std::string& location) {
                                          closePanel();
                                          onEvoRemove(place, location);
                                        },
                                    .width = width,
                                    .height = height,
                                    .xPosition = d.displayCenterX,
                                    .yPosition = d.displayCenterY,
                                    .anchorX = 0.5,
                                    .anchorY = 0.5,
                                    .topLeftCorner = true},
                                   m.group.get());
  m.panelRight->openView("stats");
}

void onMoved(Json& message) {
  const Json* result = json::find(message, "result");
  if (result == nullptr || !result->is_array())
    return platform::console::print("userUpdateEvoIndex reply without a party list");
  // The cells and the blocker are left as they are: onStorage draws the one and lifts the other
  // when new lists come.
  data().playerParty = *result;
  redrawSummonIcon();
}

// The released evo leaves the client's party as it leaves the server's.
void releaseFromParty(const std::string& uniqueId) {
  Json& party = data().playerParty;
  if (!party.is_array()) return;
  const auto found =
      std::find_if(party.begin(), party.end(), [&](const Json& evo) { return uniqueIdOf(evo) == uniqueId; });
  if (found == party.end()) return;
  // The iterator is used again below, so nothing between the search and the erase may add to or
  // remove from playerParty.
  putFollowerAway(uniqueId);
  party.erase(found);
  redrawSummonIcon();
}

}  // namespace

MonBoxStorage& module() {
  // Made at the first call and kept until the program ends, so values survive from one screen to
  // the next unless open() or close() resets them.
  static MonBoxStorage state;
  return state;
}

void open(platform::Group& layer, std::function<void(bool on)> activateKeyEvent) {
  MonBoxStorage& m = module();
  m.open = true;
  recallFunctions();
  m.storage = {{"party", Json::object()}, {"storage", Json::object()}};
  // Cells take their number from the list's length, so an emptied list makes the first new cell
  // number 1, the one selected below.
  m.referenceBox.clear();
  m.lastTouched = 1;
  m.selectedPositionIndex = 1;
  m.selectedBox = 0;
  m.group = &layer;
  m.activateKeyEvent = std::move(activateKeyEvent);
  m.globalGroup = platform::newGroup(&layer);
}

void raiseCells() {
  if (platform::Group* cells = module().globalGroup.get()) cells->toFront();
}

void close() {
  MonBoxStorage& m = module();
  m.open = false;
  // The reply handlers go first, so no late answer can draw into what is taken apart below.
  m.storageReply.reset();
  m.evoReply.reset();
  m.onKeyEvent.reset();
  m.panelRight.reset();
  m.touchBlocker.reset();
  // The cells belong to whoever created them. One destroyed after this no longer finds itself in
  // the list, which remove() allows for.
  m.referenceBox.clear();
  m.storage = {{"party", Json::object()}, {"storage", Json::object()}};
  m.activateKeyEvent = nullptr;
  // The cell layer was made by open() and is removed here; the surrounding layer came from the
  // caller and is merely forgotten.
  if (platform::Group* cells = m.globalGroup.get()) cells->removeSelf();
  m.globalGroup = nullptr;
  m.group = nullptr;
}

void recallFunctions() {
  MonBoxStorage& m = module();
  const auto& link = client::socket();
  // Without a link the tokens stay as they were and no replies are bound.
  if (!link) return platform::console::print("Storage: no game link");
  m.storageReply = link->functionList().bind("getUserStorage", onStorage);
  m.evoReply = link->functionList().bind("getUserEvo", openPanel);
}

void resetAllView() {
  // A copy: a cell drawn again stays in the list, but the list is never walked while it changes.
  const std::vector<mon_box*> cells = module().referenceBox;
  for (mon_box* box : cells) box->setView();
}

void changeView(const std::string& view, const Json* monData, std::optional<int> index) {
  panel_right* panel = module().panelRight.get();
  if (panel == nullptr) return;
  // Running transitions stop before the record is exchanged, so none carries on into the newly
  // opened view.
  panel->cancelTransitions();
  if (monData != nullptr) panel->monData = *monData;
  if (index) panel->monIndex = *index;
  panel->openView(view);
}

void onEvoRemove(long long place, const std::string& location) {
  Json& lists = module().storage;
  // Checked before the lookup, which could otherwise add a third list under an unknown name.
  if (location != "party" && location != "storage") return;
  Json& list = lists[location];
  const std::string key = std::to_string(place);
  // Read before the erase, because releaseFromParty needs the id to find the evo in playerParty.
  const std::string uniqueId = uniqueIdOf(json::getObject(list, key));
  list.erase(key);
  if (location == "party") {
    // The party closes its gap, while a storage place stays empty. Removing place 2 of 5 moves 3
    // to 2, 4 to 3 and 5 to 4; going upwards means each goal has been vacated before it is filled.
    for (long long later = place + 1; later <= partyPlaces; ++later) {
      const std::string from = std::to_string(later);
      if (!json::has(list, from)) continue;
      Json moved = std::move(list[from]);
      list.erase(from);
      // The record repeats its own place, so it is changed along with the key.
      moved["store_index"] = later - 1;
      list[std::to_string(later - 1)] = std::move(moved);
    }
    releaseFromParty(uniqueId);
  }
  // Also renews each cell's monData, which partyCount and the next drag read.
  resetAllView();
}

void replaceStorageEvo(long long place, const Json& evo) {
  Json& list = module().storage["storage"];
  const std::string key = std::to_string(place);
  // Replaces a record that is there and adds none; the cells show the change at their next
  // setView.
  if (list.is_object() && json::has(list, key)) list[key] = evo;
}

bool dropTest(const mon_box& target, const mon_box& from, platform::Point point) {
  const platform::Bounds b = target.screenBounds();
  // At most a quarter of the shorter side, so small cells keep a middle to hit: a cell of 100
  // screen pixels gets a margin of 25, one of 200 gets 32.
  const double margin = std::min(dropMargin, std::min(b.xMax - b.xMin, b.yMax - b.yMin) / 4);
  const double least = margin - 1e-9;  // a point on the margin line counts as inside
  const bool inside = point.x - b.xMin >= least && b.xMax - point.x >= least && point.y - b.yMin >= least &&
                      b.yMax - point.y >= least;
  if (!inside || target.storageLocation == from.storageLocation) return false;
  // The last party evo may not go to an empty place, which would leave the party without any.
  // Dropping it on an occupied place is allowed.
  if (from.storageLocation.location == "party" && target.monData.is_null()) return partyCount() >= 2;
  return true;
}

// ---- a cell ----

std::unique_ptr<mon_box> mon_box::create(MonBoxOptions options) {
  // The constructor is private, which rules out make_unique.
  std::unique_ptr<mon_box> made(new mon_box(std::move(options)));
  MonBoxStorage& m = module();
  m.referenceBox.push_back(made.get());
  // Taken after the push, so it starts at 1 and matches cell().
  made->index = static_cast<int>(m.referenceBox.size());
  made->build();
  return made;
}

mon_box::~mon_box() {
  // A cell may have been removed by hand before; the second run then finds no list entry and no
  // layer, but still lifts the shared blocker.
  remove();
}

void mon_box::build() {
  platform::Group* own = platform::newGroup(module().globalGroup.get());
  group = own;
  own->x = xPosition;
  own->y = yPosition;
  boxBackground = platform::newImageRect(own, "assets/images/gui/back/square_white_38x38.png", width, height);
  // The cell is an empty square until setView gives it its evo.
  setTint(restTint);
}

void mon_box::setPosition(double x, double y) {
  xPosition = x;
  yPosition = y;
  if (!group) return;
  group->x = x;
  group->y = y;
}

void mon_box::setVisibility(double alpha, bool hitTestable) {
  if (group) widget::setVisibility(*group, alpha, hitTestable);
}

void mon_box::setTint(platform::Color tint) {
  if (boxBackground != nullptr) boxBackground->setFillColor(tint.r, tint.g, tint.b);
}

bool mon_box::isSelected() const {
  const MonBoxStorage& m = module();
  // The box counts as well, because a cell that turns to another box keeps its index and would
  // otherwise look selected there too.
  return index == m.selectedPositionIndex && storageLocation.box == m.selectedBox;
}

void mon_box::setView(std::optional<StorageLocation> place) {
  // The new place is kept even when the layer is gone and nothing can be drawn.
  if (place) storageLocation = std::move(*place);
  if (!group) return;
  setTint(restTint);
  const Json* evo = evoAt(storageLocation);
  // A copy, since the lists are replaced whole while the cell goes on using its evo for taps and
  // drags.
  monData = evo != nullptr ? *evo : Json();
  if (iconGroup != nullptr) iconGroup->removeSelf();
  if (monSelector != nullptr) monSelector->removeSelf();
  // The old images went with their groups, so the pointers are cleared before drawEvo, which may
  // set just some of them again.
  iconGroup = nullptr;
  monIcon = nullptr;
  monSelector = nullptr;
  offset = {};
  // The square shows on empty cells alone, and so does the drop tint it carries.
  boxBackground->isVisible = monData.is_null();
  if (!monData.is_null()) drawEvo();
}

void mon_box::drawEvo() {
  platform::Group* own = group.get();
  if (isSelected()) {
    monSelector = platform::newImageRect(own, "assets/images/gui/selector/orange_28x28.png", selectorSide,
                                         selectorSide);
    monSelector->anchorX = 0;
    monSelector->anchorY = 0;
    // Placed by its top left corner: a cell of 38 gives -19 + 5 = -14, and 28 more ends at 14, so
    // the selector is centred.
    monSelector->x = -width / 2 + selectorInset;
    monSelector->y = -height / 2 + selectorInset;
  }
  const std::optional<long long> sprite = evo_records::spriteId(monData);
  // Such an evo gets no icon and with it no touch listener, so it can be neither tapped nor
  // dragged.
  if (!sprite) return platform::console::print("Storage: evo " + uniqueIdOf(monData) + " without a picture");
  iconGroup = platform::newGroup(own);
  monIcon = platform::newImageRect(iconGroup, "assets/images/mon/icons/" + std::to_string(*sprite) + ".png",
                                   width, height);
  // The listener sits on the icon, so an empty cell starts no touch and can only be a drop target.
  iconGroup->addTouchListener([this](const platform::TouchEvent& event) { return onIconTouch(event); });
}

platform::Bounds mon_box::screenBounds() const {
  platform::Bounds bounds;
  if (const platform::Group* own = group.get()) {
    // The cell's origin is its centre. Both corners go through the layers' positions and scales,
    // giving bounds comparable with raw touch points.
    const platform::Point topLeft = own->localToContent(-width / 2, -height / 2);
    const platform::Point bottomRight = own->localToContent(width / 2, height / 2);
    bounds = {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
  }
  return bounds;
}

bool mon_box::onIconTouch(const platform::TouchEvent& event) {
  switch (event.phase) {
    case platform::TouchPhase::Began:
      began(event);
      break;
    case platform::TouchPhase::Moved:
      moved(event);
      break;
    case platform::TouchPhase::Ended:
    // A cancelled touch takes the same way out, because the focus has to be given back there too.
    case platform::TouchPhase::Cancelled:
      ended(event);
      break;
  }
  return true;
}

namespace {
platform::Point virtualPixel(const platform::TouchEvent& event) {
  // Rounding down to virtual pixels absorbs small trembling: at a scale of 4, screen x 9 and 11
  // are both 2 and still a tap, while 12 is 3 and starts a drag. A scale not yet set counts as 1.
  const double scale = data().scaleN > 0 ? data().scaleN : 1;
  return {std::floor(event.x / scale), std::floor(event.y / scale)};
}
}  // namespace

void mon_box::began(const platform::TouchEvent& event) {
  // Keeps the touch with this icon when the finger leaves it, until ended() lets go.
  platform::setFocus(iconGroup, event.id);
  group->toFront();
  // Starts as the cell itself, so a drag that meets no target is tested against its own place in
  // dropped() and refused.
  module().lastTouched = index;
  start = virtualPixel(event);
  offset = {};
}

void mon_box::moved(const platform::TouchEvent& event) {
  const platform::Point at = virtualPixel(event);
  offset = {at.x - start.x, at.y - start.y};
  if (iconGroup != nullptr) {
    iconGroup->x = offset.x;
    iconGroup->y = offset.y;
  }
  MonBoxStorage& m = module();
  for (mon_box* box : m.referenceBox) {
    // The raw screen point goes in here, as the cells' bounds are in screen pixels; the offset
    // above is in virtual ones.
    const bool target = dropTest(*box, *this, {event.x, event.y});
    // Each cell is tinted anew on every movement, so a target the finger has left turns back by
    // itself.
    box->setTint(target ? targetTint : restTint);
    if (target) m.lastTouched = box->index;
  }
}

void mon_box::ended(const platform::TouchEvent& event) {
  platform::setFocus(nullptr, event.id);
  // The offset decides, not the path: a finger dragged away and brought back to its first virtual
  // pixel counts as a tap.
  if (offset.x != 0 || offset.y != 0) return dropped(event);
  // A touch the system took away is no tap.
  if (event.phase == platform::TouchPhase::Ended) tapped();
}

void mon_box::tapped() {
  MonBoxStorage& m = module();
  if (isSelected()) {
    putUpBlocker();
    // The blocker stays up until openPanel answers, so a second tap cannot ask twice.
    client::send({{"action", "getUserEvo"}, {"unique_id", idOf(monData)}});
    return;
  }
  m.selectedPositionIndex = index;
  m.selectedBox = storageLocation.box;
  // All cells are drawn again, because the one selected before has to lose its selector.
  resetAllView();
}

void mon_box::dropped(const platform::TouchEvent& event) {
  MonBoxStorage& m = module();
  putUpBlocker();
  mon_box* target = cell(m.lastTouched);
  // Tested again at the final point, since lastTouched still names the last target after the
  // finger has moved off it.
  if (target == nullptr || !dropTest(*target, *this, {event.x, event.y})) {
    for (mon_box* box : m.referenceBox) box->setTint(restTint);
    if (iconGroup != nullptr) iconGroup->x = iconGroup->y = 0;
    offset = {};
    m.touchBlocker.reset();
    return;
  }
  // Only the box is chosen now; the cell number follows in onStorage, so the selection is complete
  // when the new lists are drawn.
  m.selectedBox = target->storageLocation.box;
  const std::string uniqueId = uniqueIdOf(monData);
  // Before the request is sent, while the evo is still in the party; for an evo that is not the
  // follower this does nothing.
  if (target->storageLocation.location == "storage") putFollowerAway(uniqueId);
  if (const auto& link = client::socket())
    moveReply() = link->functionList().bind("userUpdateEvoIndex", onMoved);
  client::send({{"action", "userUpdateEvoIndex"},
                {"unique_id", idOf(monData)},
                {"next_location", target->storageLocation.location},
                {"next_index", target->storageLocation.position}});
}

void mon_box::remove() {
  MonBoxStorage& m = module();
  m.touchBlocker.reset();
  const auto listed = std::find(m.referenceBox.begin(), m.referenceBox.end(), this);
  // A cell missing from the list is normal here, as close() empties it without destroying the
  // cells.
  if (listed != m.referenceBox.end()) m.referenceBox.erase(listed);
  if (platform::Group* own = group.get()) own->removeSelf();
  group = nullptr;
  // These images lived in the layer just removed, so their pointers must not outlast it.
  boxBackground = nullptr;
  monSelector = nullptr;
  iconGroup = nullptr;
  monIcon = nullptr;
}

}  // namespace menu_storage
