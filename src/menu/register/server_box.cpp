/*
 * Draws the rows of the server list and keeps them current as the gateway pushes user counts,
 * states and times. create() builds a row inside the scroll view and enters it in a static map
 * under its server id, where the push functions look it up. User counts and states are read from
 * data().serverData, while the clock comes from the message itself. Removing a row empties the
 * whole map, and the destructor removes too, so old rows have to be destroyed before new ones are
 * built, or the new ones get no pushes.
 */
#include "menu/register/server_box.h"

#include <cmath>

#include "data/data.h"
#include "menu/register/pannel_server_list.h"
#include "module/gui/list_row.h"
#include "module/gui/widget.h"
#include "module/pixelFont/pixel_font_box.h"
#include "module/text_color.h"
#include "platform/files.h"
#include "platform/utf8.h"

namespace {

using pixel_font_box::Align;

constexpr std::string_view flagFolder = "assets/images/gui/flags";
// Far more than a row shows; a name from the gateway is cut to it before layout.
constexpr size_t shownNameLength = 100;

// Halves round away from zero, so 2.5 gives "3"; a value that has no integer form gives "0".
std::string wholeNumber(double value) {
  return std::to_string(json::toInteger(std::round(value)).value_or(0));
}

// The current record of a server, or the one the row was built with.
const Json& liveRecord(const std::string& serverId, const Json& fallback) {
  const Json* record = json::find(data().serverData, serverId);
  return record != nullptr && record->is_object() ? *record : fallback;
}

// The image of a flag name from the gateway, when it names one plain file that exists.
std::optional<std::string> flagImage(const std::string& name) {
  if (name.empty()) return std::nullopt;
  const auto folder = platform::files::path(platform::Folder::resource, flagFolder);
  const auto file =
      folder ? platform::files::join(*folder, name + ".png", platform::NameKind::single) : std::nullopt;
  if (!file || !platform::files::isFile(*file)) return std::nullopt;
  // The path relative to the resource folder goes back to the caller, not the full one that was
  // checked above.
  return std::string(flagFolder) + "/" + name + ".png";
}

}  // namespace

// The map holds plain pointers and owns no row, so a row must leave it before its memory goes; the
// destructor sees to that through remove().
std::map<std::string, server_box*>& server_box::registry() {
  static std::map<std::string, server_box*> rows;
  return rows;
}

server_box* server_box::boxReference(const std::string& serverId) {
  const auto found = registry().find(serverId);
  return found == registry().end() ? nullptr : found->second;
}

std::unique_ptr<server_box> server_box::create(ServerBoxOptions options, ::scrollView& parent) {
  std::unique_ptr<server_box> made(new server_box(std::move(options)));
  made->build(parent);
  return made;
}

server_box::~server_box() {
  remove();
}

std::unique_ptr<pixel_font_box::TextBox> server_box::text(const char* font, const std::string& content,
                                                          pixel_font_box::TextBoxOptions options) const {
  options.layer = group.get();
  auto made = pixel_font_box::newTextBox(font, content, std::move(options));
  made->drawText();
  return made;
}

void server_box::build(::scrollView& parent) {
  registry()[serverId] = this;
  // A record without a clock shows 00:00 until the first time push.
  if (!serverData.contains("currentTime")) serverData["currentTime"] = {{"hours", "00"}, {"minutes", "00"}};
  platform::Group* own = platform::newGroup(nullptr);
  group = own;
  parent.insert(*own);
  own->x = x;
  own->y = y;
  isGrouped = json::has(serverData, "amountSubServers") && panelRef != nullptr && panelRef->showsMainView();
  // Read once, at build time: later pushes replace serverData but leave this list as it is.
  for (const Json& sub : json::getArray(serverData, "relatedSubServers"))
    relatedIds.push_back(json::getString(sub, "serverId"));
  makeTouchArea(parent);
  selectionLight =
      class_box::create({.width = width, .height = height, .sheetImageName = "mon_box_selected_sheet"}, own);
  setSelection(false);
  makeId();
  // The name and the clock share this left edge: 45 when a flag is drawn, 26 when there is none.
  const double nameX = makeFlag();
  serverName =
      text("font_5normal_box",
           inBlack(platform::utf8::bounded(json::getString(serverData, "serverName"), shownNameLength)),
           {.textAlign = Align::Left});
  serverName->setPosition(nameX, 6, 0, 0.5);
  makeClock(nameX);
  userCountText = text("font_5normal", "", {.textAlign = Align::Right});
  showUserCount();
  onlineInner = platform::newRect(own, width - 6, 6, 3, 3);
  onlineOuter = platform::newImage(own, "assets/images/gui/icon/other/online_outer.png", width - 6, 6);
  // Has to come after onlineInner is made, because without the light it returns before choosing a
  // colour.
  setOnlineStatus();
}

// The back panel takes the row's touches: a vertical drag goes on to the
// scroll view, a release chooses the row.
void server_box::makeTouchArea(::scrollView& parent) {
  backPanel = list_row::makePanel(
      width, height, "mon_box_sheet", parent, [this] { widget::invoke(onTouch); }, group.get());
}

void server_box::makeId() {
  const std::string fullId = json::getString(serverData, "serverId", serverId);
  if (!isGrouped) {
    id = text("font_4normal", inBlack(fullId), {.letterSpacing = 1});
    id->setPosition(13, height / 2, 0.5, 0.5);
    return;
  }
  // The region's first server is counted on top of its sub-servers: with 4 of them the range is
  // "5", padded to read "01-05"; with 12 it reads "01-13".
  const std::string range = wholeNumber(json::getNumber(serverData, "amountSubServers") + 1);
  id = text("font_4normal", inBlack(fullId.substr(0, 3)), {.letterSpacing = 1});
  id->setPosition(13, height / 2 - 3, 0.5, 0.5);
  amountSubs = text("font_4normal", inBlack("01-" + std::string(range.size() < 2 ? "0" : "") + range),
                    {.letterSpacing = 1});
  amountSubs->setPosition(13, height / 2 + 3, 0.5, 0.5);
}

double server_box::makeFlag() {
  const auto image = flagImage(json::getString(serverData, "serverFlag"));
  if (!image) return 26;
  flag = widget::atTopLeft(platform::newImage(group.get(), *image), 26, 4);
  return 45;
}

void server_box::makeClock(double nameX) {
  timeIcon = platform::newImage(group.get(), "assets/images/other/clock.png");
  timeIcon->anchorX = 0;
  timeIcon->x = nameX;
  timeIcon->y = 17.5;
  const Json clock = json::getObject(serverData, "currentTime");
  time =
      text("font_5normal", inBlack(json::getString(clock, "hours") + ":" + json::getString(clock, "minutes")),
           {.width = 25, .textAlign = Align::Left, .letterSpacing = 1, .wordSpacing = 2});
  time->setPosition(nameX + 8, 17, 0, 0.5);
}

// In the main view the row adds its sub-servers to its own numbers: 120/500 with subs at 30/500
// and 50/500 shows "200/1500". In another view it shows its own server alone.
void server_box::showUserCount() {
  if (!userCountText) return;
  const Json& main = liveRecord(serverId, serverData);
  double users = json::getNumber(main, "userCount");
  double size = json::getNumber(main, "serverSize");
  if (panelRef != nullptr && panelRef->showsMainView())
    for (const std::string& sub : relatedIds) {
      const Json& live = liveRecord(sub, Json::object());
      users += json::getNumber(live, "userCount");
      size += json::getNumber(live, "serverSize");
    }
  userCountText->setText(inBlack(wholeNumber(users) + "/" + wholeNumber(size)));
  userCountText->setPosition(width - 5, 17, 1, 0.5);
}

// The order of the tests matters: a full server turns orange whatever its status, and online
// becomes true in the green case only. The numbers are those of the row's own record, not the sum
// that showUserCount() may display.
void server_box::setOnlineStatus() {
  online = false;
  if (onlineInner == nullptr) return;
  if (!serverData.is_object() || serverData.empty()) {
    onlineInner->setFillColor(0.9, 0.1, 0.3);
  } else if (json::getNumber(serverData, "userCount") >= json::getNumber(serverData, "serverSize")) {
    onlineInner->setFillColor(1, 0.53, 0);
  } else if (json::getString(serverData, "status") == "online") {
    onlineInner->setFillColor(0.2, 1, 0.2);
    online = true;
  } else {
    onlineInner->setFillColor(0.9, 0.1, 0.3);
  }
}

void server_box::updateTime(const Json& clock) {
  if (!clock.is_object() || time == nullptr) return;
  // secSwitch starts true, so the first push after the build shows a blank here and the second one
  // the colon.
  const std::string separator = secSwitch ? " " : ":";
  secSwitch = !secSwitch;
  time->setText(inBlack(json::getString(clock, "hours") + separator + json::getString(clock, "minutes")));
}

void server_box::setSelection(bool on) {
  if (selectionLight) selectionLight->setVisibility(on ? 1 : 0, true);
}

// Can run a second time from the destructor, when the pointers are already empty. The texts and
// boxes lie in the group, so they are released before it; the raw image pointers are cleared
// because the images go with the group.
void server_box::remove() {
  registry().clear();
  id.reset();
  amountSubs.reset();
  serverName.reset();
  time.reset();
  userCountText.reset();
  backPanel.reset();
  selectionLight.reset();
  flag = timeIcon = onlineOuter = nullptr;
  onlineInner = nullptr;
  if (platform::Group* own = group.get()) own->removeSelf();
  group = nullptr;
}

void server_box::onUserCountUpdate(const Json& message) {
  const std::string serverId = json::getString(message, "serverId");
  server_box* row = boxReference(serverId);
  // A sub-server without a row of its own is passed on to its region's first server: "ABC07" looks
  // for the row "ABC01".
  if (row == nullptr) {
    const Json* record = json::find(data().serverData, serverId);
    if (record == nullptr || !json::has(*record, "subServer")) return;
    row = boxReference(serverId.substr(0, 3) + "01");
  }
  if (row == nullptr) return;
  // Copied before the redraw because setOnlineStatus() reads serverData. The message gives only
  // the id here, so data().serverData must already hold the new counts.
  row->serverData = liveRecord(row->serverId, row->serverData);
  row->showUserCount();
  row->setOnlineStatus();
}

void server_box::onServerStatusUpdate() {
  for (const auto& [serverId, row] : registry()) {
    const Json* record = json::find(data().serverData, serverId);
    // A server that is gone from the data gets an empty record, which setOnlineStatus() paints
    // red. The user count text is not redrawn here.
    row->serverData = record != nullptr && record->is_object() ? *record : Json::object();
    row->setOnlineStatus();
  }
}

void server_box::onServerTimeUpdate(const Json& message) {
  const Json table = json::getObject(message, "timeTable");
  for (const auto& [serverId, row] : registry())
    if (const Json* clock = json::find(table, serverId)) row->updateTime(*clock);
}
