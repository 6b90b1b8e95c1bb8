/*
 * Draws one row of the party column and lets the player select it or drag it to another position.
 * build() copies the party record at monIndex into monData, and the portrait, badges, texts and
 * bars are made from that copy. The rows reach each other through column.referenceList, which has
 * to stay sorted by monIndex because reorder() looks rows up by position. A drag runs from grip()
 * through startDrag(), follow() and reorder() to drop(), which sends the new position and updates
 * the local party. A boosted row also puts a callback into a shared ticker slot, which has to be
 * emptied before the row is destroyed.
 */
#include "menu/mon_detail/mon_box/mon_box.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "data/data.h"
#include "data/evo_records.h"
#include "menu/mon_detail/mon_detail_text.h"
#include "menu/mon_detail/panel_right.h"
#include "module/net/client.h"
#include "module/pixelFont/pixel_font_box.h"
#include "module/sound/sound_service.h"
#include "platform/console.h"
#include "platform/input.h"

namespace {

using pixel_font_box::Align;

constexpr double dragDistance = 20;  // touch units a finger moves before a drag starts
constexpr double shadowLeft = 12;
constexpr double shadowWidth = 28;
// Each margin is the left offset plus the space kept free on the right: 43 + 3 for the name, 54 +
// 4 for the bars. The badge room is the badge's side of 10 plus its distance of 3 from the right
// edge.
constexpr double nameLeft = 43;
constexpr double nameMargin = 46;
constexpr double boostBadgeRoom = 13;
constexpr double boostBadgeSide = 10;
constexpr double iconLeft = 45;
constexpr double iconSide = 5;
constexpr double barLeft = 54;
constexpr double barMargin = 58;
constexpr double barHeight = 2;
constexpr double gripWidth = 11;
constexpr double gripCentre = 8;
constexpr double gripTouchWidth = 22;
constexpr double gripTouchLeft = -5.5;
constexpr platform::Color barFrame{0.02, 0.15, 0.165};

const std::string folder = "menu/mon_detail/mon_box/";
const std::string decoFolder = "menu/levelup/mon_box/";

platform::Image* imageAt(platform::Group* parent, const std::string& path, double x, double y, double width,
                         double height) {
  // With both anchors at 0, x and y name the top left corner. Bar::set() relies on this too:
  // changing the width moves only the right end.
  platform::Image* image = platform::newImageRect(parent, path, width, height);
  image->anchorX = 0;
  image->anchorY = 0;
  image->x = x;
  image->y = y;
  return image;
}

platform::Rect* rectAt(platform::Group* parent, double x, double y, double width, double height,
                       platform::Color color) {
  platform::Rect* rect = platform::newRect(parent, x, y, width, height);
  rect->anchorX = 0;
  rect->anchorY = 0;
  rect->setFillColor(color.r, color.g, color.b, color.a);
  return rect;
}

// The keep-alive's ticker slot of a party position, or nullptr outside 1 to 5.
std::function<void()>* boostTicker(int position) {
  auto& slots = data().monBoxXpBoost;
  // The lower bound is tested first, as a position of 0 or less would turn into a huge index in
  // the cast.
  if (position < 1 || static_cast<std::size_t>(position) > slots.size()) return nullptr;
  return &slots[static_cast<std::size_t>(position) - 1];
}

// Moves the party record of that evo to the position (1-based), the ones between shifting by one.
void moveInParty(const Json& uniqueId, int position) {
  Json& party = data().playerParty;
  if (!party.is_array()) return;
  const auto found = std::find_if(party.begin(), party.end(), [&](const Json& evo) {
    const Json* id = json::find(evo, "unique_id");
    return id != nullptr && *id == uniqueId;
  });
  if (found == party.end()) return platform::console::print("The moved evo is not in the party any more");
  // Moved out before the erase, which destroys the element and shifts the later ones.
  Json record = std::move(*found);
  party.erase(found);
  // The index counts in the array that is already one shorter. Moving A to position 3 in A, B, C,
  // D leaves B, C, D, and inserting at index 2 gives B, C, A, D. The upper limit is the size
  // itself, which appends.
  const auto at = std::clamp<std::ptrdiff_t>(position - 1, 0, static_cast<std::ptrdiff_t>(party.size()));
  party.insert(party.begin() + at, std::move(record));
}

}  // namespace

namespace mon_box_tint {

platform::Color ofHealth(double hpLeft, double hp) {
  // A fixed amount, tested before the share, so 10 points or fewer are red whatever the maximum.
  // With a maximum of 100, 50 left is still green, 49 is orange and 10 is red.
  if (hpLeft <= 10) return red;
  if (hpLeft < hp / 2) return orange;
  return green;
}

}  // namespace mon_box_tint

void mon_box::Bar::set(double share) {
  if (core == nullptr) return;
  // clamp would pass NaN through, so a share that is not finite counts as empty. Others are held
  // to 0 to 1, and an empty bar is hidden instead of being drawn with no width.
  const double shown = std::isfinite(share) ? std::clamp(share, 0.0, 1.0) : 0.0;
  core->width = length * shown;
  core->isVisible = shown > 0;
}

std::unique_ptr<mon_box> mon_box::create(MonBoxOptions options, MonBoxColumn& column,
                                         platform::Group& parent) {
  std::unique_ptr<mon_box> row(new mon_box(std::move(options), column));
  row->build(parent);
  // The list holds plain pointers while the caller owns the row. remove() does not take the entry
  // out, so the list must not be walked once a row in it has been destroyed. Rows have to be
  // created in party order for the lookup by position to hold.
  column.referenceList.push_back(row.get());
  return row;
}

mon_box::~mon_box() {
  remove();
}

void mon_box::build(platform::Group& parent) {
  const std::vector<const Json*> party = json::listed(data().playerParty);
  // Positions count from 1. One outside the party gives an empty record instead of an access past
  // the end. Either way monData is a separate value, and later changes to it do not reach the
  // party.
  monData = monIndex >= 1 && static_cast<std::size_t>(monIndex) <= party.size()
                ? *party[static_cast<std::size_t>(monIndex) - 1]
                : Json::object();
  mainGroup = &parent;
  platform::Group* own = platform::newGroup(&parent);
  group = own;
  own->x = xPosition;
  own->y = yPosition;
  const std::string look = breedSelected ? "_orange" : "";
  backPanel = class_box::create({.width = width,
                                 .height = height,
                                 .sheetImageName = "mon_box_sheet" + look,
                                 .onBegan = [this](const platform::TouchEvent&) { select(); },
                                 .touchSound = true,
                                 .noSelector = true},
                                own);
  selectorPanel = class_box::create(
      {.width = width, .height = height, .sheetImageName = "mon_box_selected_sheet" + look}, own);
  // Hidden until select() shows it; it lies over the back panel and under everything made
  // afterwards.
  selectorPanel->group->isVisible = false;
  makePortrait();
  // Has to come before makeTexts(), which shortens the name if the boost badge exists.
  makeBadges();
  makeTexts();
  const double hp = json::getNumber(monData, "hp");
  const double hpLeft = evo_records::hpLeft(monData);
  hpBar = makeBar("heart_5x5", height / 2 + 2.5, mon_box_tint::ofHealth(hpLeft, hp));
  // A record without a positive maximum gives an empty bar and avoids the division by zero.
  hpBar.set(hp > 0 ? hpLeft / hp : 0);
  xpBar = makeBar("arrow_up_5x5", height - 4.5, mon_box_tint::blue);
  updateExp();
  makeGrip();
  updateRealPosition();
}

void mon_box::makePortrait() {
  platform::Group* own = group.get();
  platform::Rect* shadow = rectAt(own, shadowLeft, 1, shadowWidth, height - 2, {0, 0, 0, 1});
  shadow->alpha = 0.1;
  const auto sprite = evo_records::spriteId(monData);
  // The row stays usable without a portrait: the shadow is already drawn, and only the picture is
  // left out.
  if (!sprite)
    return platform::console::print("Party row: no sprite for evo " + json::asString(uniqueId).value_or(""));
  platform::newImage(own, "assets/images/mon/icons/" + std::to_string(*sprite) + ".png",
                     shadowLeft + shadowWidth / 2, height / 2);
}

void mon_box::makeBadges() {
  startBoost();
  const std::string storeIndex = mon_detail_text::field(monData, "store_index");
  notificationParty =
      class_notification_display_icon::create({.id = "vezuzeraParty" + storeIndex,
                                               .notificationTypes = {"evolutionReady", "skillReady"},
                                               .targetId = json::asString(uniqueId).value_or(""),
                                               .final = true,
                                               .xPosition = width - 10,
                                               .yPosition = 0,
                                               .anchorX = 1,
                                               .anchorY = 0.5},
                                              *group);
}

void mon_box::makeTexts() {
  // In a row 130 wide the name gets 130 - 46 = 84, or 71 beside a boost badge. endBoost() gives
  // the 13 back.
  const double nameWidth = width - nameMargin - (xpBoostActive != nullptr ? boostBadgeRoom : 0);
  monName = pixel_font_box::newTextBox("font_5normal_outlined", evo_records::shownName(monData),
                                       {.width = nameWidth,
                                        .textAlign = Align::Left,
                                        .displayedLinesNum = 1,
                                        .layer = group.get(),
                                        .literal = true,
                                        .textCutOff = true,
                                        .textCutOffText = "..."});
  monName->setPosition(nameLeft, 2, 0, 0);
  monName->drawText();
  level = pixel_font_box::newTextBox("font_4normal", "L." + mon_detail_text::field(monData, "lvl"),
                                     {.width = 10, .textAlign = Align::Right, .layer = group.get()});
  level->setPosition(29, height - 1, 0, 1);
  level->drawText();
}

// The icon and the bar on a line centred at centreY.
mon_box::Bar mon_box::makeBar(const std::string& icon, double centreY, platform::Color tint) {
  platform::Group* own = group.get();
  imageAt(own, "assets/images/gui/icon/other/" + icon + ".png", iconLeft, centreY - iconSide / 2, iconSide,
          iconSide);
  // In a row 130 wide the bar is 72 long and runs from 54 to 126. The frame is one unit thick on
  // the left, on the right and below; the top has none.
  Bar bar{.length = width - barMargin};
  const double x = barLeft;
  const double top = centreY - barHeight / 2;
  bar.back = rectAt(own, x, top, bar.length, barHeight, {1, 1, 1, 1});
  bar.back->alpha = 0.5;
  bar.core = imageAt(own, "assets/images/bars/vivo_hp_bar.png", x, top, bar.length, barHeight);
  bar.core->setFillColor(tint.r, tint.g, tint.b);
  rectAt(own, x - 1, top, 1, barHeight + 1, barFrame);
  rectAt(own, x + bar.length, top, 1, barHeight + 1, barFrame);
  rectAt(own, x, top + barHeight, bar.length, 1, barFrame);
  return bar;
}

// Reads monData, so a caller with new experience has to store it there first. With xp 30 and
// next_lvl 120 a quarter of the bar is filled; a next_lvl of 0 leaves it empty.
void mon_box::updateExp() {
  const double next = json::getNumber(monData, "next_lvl");
  xpBar.set(next > 0 ? json::getNumber(monData, "xp") / next : 0);
}

void mon_box::makeGrip() {
  platform::Group* own = group.get();
  // Breeding rows get one plain strip and no touch area, so they can be selected but not dragged.
  if (breed) {
    imageAt(own, decoFolder + "back_deco.png", 1, 2, gripWidth, height - 4);
    return;
  }
  // The 12 are the centre piece of 8, two gaps of 1 and a free unit at the top and bottom. At a
  // height of 24 each outer piece is 6 high: the pieces cover 1 to 7, 8 to 16 and 17 to 23.
  const double outer = (height - 12) / 2;
  imageAt(own, decoFolder + "back_deco.png", 1, 1, gripWidth, outer);
  imageAt(own, decoFolder + "back_deco_center.png", 1, 2 + outer, gripWidth, gripCentre);
  imageAt(own, decoFolder + "back_deco.png", 1, 3 + outer + gripCentre, gripWidth, outer);
  touchArea = rectAt(own, gripTouchLeft, 0, gripTouchWidth, height, {0, 0, 0, 0});
  // Not drawn, yet still hit by touches. The area is twice as wide as the visible grip and reaches
  // past the row's left edge, which makes it easier to catch with a finger.
  touchArea->isVisible = false;
  touchArea->isHitTestable = true;
  touchArea->addTouchListener([this](const platform::TouchEvent& event) { return grip(event); });
}

// ---- XP boost ----

void mon_box::startBoost() {
  if (evo_records::boostLeft(monData) <= 0) return;
  xpBoostActive = imageAt(group.get(), folder + "xp_boost_active.png", width - 3 - boostBadgeSide, 3,
                          boostBadgeSide, boostBadgeSide);
  // Remembers which slot was filled, since a drag changes monIndex. A row that started at 1 and
  // was dropped at 3 still has to empty slot 1.
  boostSlot = monIndex;
  if (std::function<void()>* slot = boostTicker(monIndex)) *slot = [this] { boostTick(); };
}

void mon_box::clearBoostSlot() {
  if (!boostSlot) return;
  if (std::function<void()>* slot = boostTicker(*boostSlot)) *slot = nullptr;
  boostSlot.reset();
}

void mon_box::boostTick() {
  if (evo_records::boostLeft(monData) <= 0) endBoost();
}

// Takes the row back to its look without a boost. Only the row's own copy loses xp_boost, and the
// name is laid out again at full width.
void mon_box::endBoost() {
  if (xpBoostActive != nullptr) xpBoostActive->removeSelf();
  xpBoostActive = nullptr;
  monData.erase("xp_boost");
  if (monName) {
    monName->setWidth(width - nameMargin);
    monName->setText();
    monName->drawText();
  }
  clearBoostSlot();
}

// ---- selection and drag ----

void mon_box::select() {
  // Walks the whole column so that showing this row's selector hides that of the others.
  for (mon_box* row : column.referenceList)
    if (row->selectorPanel) row->selectorPanel->group->isVisible = row == this;
  // The local copy keeps the function alive during the call, even if the callback replaces the
  // rows and destroys this one.
  const auto callback = this->callback;
  if (callback) callback(monIndex);
}

void mon_box::updateRealPosition() {
  if (!group) return;
  const platform::Point corner = group->localToContent(0, 0);
  realX = corner.x;
  realY = corner.y;
}

double mon_box::slotTop(int position) const {
  const double y = column.boxPositions.at(static_cast<std::size_t>(position) - 1);
  // Converted through mainGroup and not through the row's own group, which is in another layer
  // during a drag. The result is in content coordinates, like the finger's y. A position without a
  // slot makes at() throw.
  return mainGroup->localToContent(0, y).y;
}

void mon_box::placeIn(int position) {
  monIndex = position;
  if (group) group->y = column.boxPositions.at(static_cast<std::size_t>(position) - 1);
  updateRealPosition();
}

bool mon_box::grip(const platform::TouchEvent& event) {
  switch (event.phase) {
    case platform::TouchPhase::Began:
      sound_service::playSound("tap");
      // With the focus set, later moves of this finger reach the grip even when it leaves the
      // area.
      platform::setFocus(touchArea, event.id);
      select();
      break;
    case platform::TouchPhase::Moved:
      if (dragged) {
        // column.dragging keeps a second finger from starting a drag on another row. The distance
        // has to be exceeded on one axis: 20 is still a tap, 21 starts the drag.
        follow(event);
      } else if (!column.dragging && (std::abs(event.x - event.xStart) > dragDistance ||
                                      std::abs(event.y - event.yStart) > dragDistance)) {
        startDrag(event);
      }
      break;
    case platform::TouchPhase::Ended:
    case platform::TouchPhase::Cancelled:
      platform::setFocus(nullptr);
      // A cancelled drag is dropped where it stands, just like a finished one. A cancelled tap
      // does nothing more.
      if (dragged) {
        drop();
      } else if (event.phase == platform::TouchPhase::Ended) {
        sound_service::playSound("tap");
        select();
      }
      break;
  }
  return true;
}

void mon_box::startDrag(const platform::TouchEvent& event) {
  dragged = true;
  column.dragging = true;
  dragStart = monIndex;
  const Data& d = data();
  platform::Group* layer = platform::newGroup(nullptr);
  dragLayer = layer;
  // Covers the content area beneath the dragged row and swallows touches, so nothing behind it
  // reacts during the drag.
  platform::Rect* catcher = rectAt(layer, 0, 0, d.contentWidth, d.contentHeight, {0, 0, 0, 0});
  catcher->isVisible = false;
  catcher->isHitTestable = true;
  catcher->addTouchListener([](const platform::TouchEvent&) { return true; });
  const platform::Point corner = group->localToContent(0, 0);
  // Measured while the row is still in the column. With its corner at y 200 and the finger at 212
  // the offset is -12, so a finger at 250 puts the row at 238 and the row does not jump under the
  // finger.
  grabOffset = {corner.x - event.x, corner.y - event.y};
  layer->insert(*group);
  // The row has left the scaled column for a new layer, so it carries the scale itself. reorder()
  // uses the same factor for the row height.
  group->xScale = group->yScale = d.scaleN;
  follow(event);
}

void mon_box::follow(const platform::TouchEvent& event) {
  if (!group) return;
  group->x = event.x + grabOffset.x;
  group->y = event.y + grabOffset.y;
  reorder(event.y);
}

// Finds the slot under the finger and shifts the rows passed on the way by one. With tops at 0,
// 30, 60 and 90, row 1 and a finger at 65, rows 2 and 3 move up and the dragged row takes position
// 3. The loops handle several slots at once, as a quick finger can skip some between two events.
void mon_box::reorder(double fingerY) {
  std::vector<mon_box*>& rows = column.referenceList;
  const int count = static_cast<int>(rows.size());
  const int from = monIndex;
  if (fingerY > slotTop(from) && from < count) {
    for (int q = from + 1; q <= count; ++q) {
      mon_box* other = rows[static_cast<std::size_t>(q) - 1];
      if (other == this || slotTop(q) >= fingerY) break;
      other->placeIn(q - 1);
      monIndex = q;
    }
  } else if (fingerY < slotTop(from) && from > 1) {
    const double rowHeight = height * data().scaleN;
    for (int q = from - 1; q >= 1; --q) {
      mon_box* other = rows[static_cast<std::size_t>(q) - 1];
      // Going up, a slot counts once the finger is above its lower edge. With a row height of 28
      // and slot 2 at 30, a finger at 59 coming from slot 3 changes nothing, while 57 moves the
      // row. The gap between the rows thus causes no swap.
      if (other == this || slotTop(q) + rowHeight <= fingerY) break;
      other->placeIn(q + 1);
      monIndex = q;
    }
  }
  // Done after the loops, which look up rows by their old places; it restores the order by
  // monIndex for the next move.
  std::sort(rows.begin(), rows.end(),
            [](const mon_box* a, const mon_box* b) { return a->monIndex < b->monIndex; });
}

void mon_box::drop() {
  dragged = false;
  column.dragging = false;
  client::send({{"action", "userUpdateEvoIndexParty"}, {"unique_id", uniqueId}, {"next_index", monIndex}});
  // Brings the local party in line with the request just sent, without waiting for an answer.
  moveInParty(uniqueId, monIndex);
  if (group && mainGroup != nullptr) {
    // Has to happen before the drag layer is removed, as the row would go with it. The column
    // applies its own scale again, so the row's goes back to 1, and placeIn() sets the y of the
    // final slot.
    mainGroup->insert(*group);
    group->xScale = group->yScale = 1;
    group->x = xPosition;
    placeIn(monIndex);
  }
  column.selectedBoxIndex = monIndex;
  if (panel_right* panel = column.panelRight) {
    // The evo shown in the panel may have moved although another row was dragged, so it is found
    // by unique_id. If the panel shows position 2 and row 1 is dropped at 3, its index becomes 1.
    const Json* shown = json::find(panel->monData, "unique_id");
    for (const mon_box* row : column.referenceList)
      if (shown != nullptr && row->uniqueId == *shown) panel->monIndex = row->monIndex;
  }
  if (platform::Group* layer = dragLayer.get()) layer->removeSelf();
  dragLayer = nullptr;
}

void mon_box::remove() {
  monName.reset();
  level.reset();
  notificationParty.reset();
  // The callback in the slot holds a pointer to this row, so it must be gone before the row is.
  clearBoostSlot();
  // A row removed in the middle of a drag has to release the flag, or no other row of the column
  // could be dragged.
  if (dragged) column.dragging = false;
  dragged = false;
  if (platform::Group* layer = dragLayer.get()) layer->removeSelf();
  dragLayer = nullptr;
  backPanel.reset();
  selectorPanel.reset();
  // During a drag the group is inside the layer removed above, so the handle is asked again before
  // it is used. A second call of remove() finds nothing left to do.
  if (platform::Group* own = group.get()) own->removeSelf();
  group = nullptr;
  xpBoostActive = nullptr;
  touchArea = nullptr;
}
