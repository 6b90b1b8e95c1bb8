/*
 * Builds the rows of an evo's attack list and lets a row be dragged by its handle to another slot.
 * The rows work through one shared AttackBoxList, which tells them who stands at which slot, where
 * the slots lie and which row is being dragged. A touch on the handle lifts the row into an
 * overlay, each move shifts the rows it passes, and the release either puts the row back or
 * commits the new order. The slot positions and the row count are only read here, so they must be
 * filled in before a drag starts.
 */
#include "menu/mon_detail/attack_box.h"

#include <algorithm>
#include <string>

#include "data/data.h"
#include "data/evo_records.h"
#include "menu/mon_detail/attack_detail.h"
#include "menu/mon_detail/mon_detail_text.h"
#include "menu/mon_detail/panel_right.h"
#include "module/gui/list_row.h"
#include "module/gui/widget.h"
#include "module/net/client.h"
#include "module/pixelFont/pixel_font_box.h"
#include "module/text_color.h"
#include "platform/input.h"

namespace {

using mon_detail_text::field;
using pixel_font_box::Align;

constexpr double iconBoxSide = 16;
constexpr double iconSide = 13;
constexpr double nameLeft = 23;
constexpr double nameMargin = 47;  // of the back box's width, right of the name
constexpr double badgeSide = 12;
// With a handle, the badge's right edge meets the handle's left edge: both lie 12 inside the back
// box's right side.
constexpr double badgeInsetHandle = 12;
constexpr double badgeInset = 8;
constexpr double numbersBottom = 20;
constexpr double numberField = 10;
constexpr double handleWidth = 11;
constexpr double handleEnd = 5.5;
constexpr double handleCentre = 8;
constexpr double handleTouchWidth = 22;
const std::string buttonImages = "scene/battle/buttons/images/";
const std::string decoFolder = "menu/levelup/mon_box/";

}  // namespace

bool moveAttack(Json& evo, int from, int to) {
  // The key is tested first so that a record without a pool is left without one.
  Json* pool = evo.is_object() && evo.contains("attack_pool") ? &evo["attack_pool"] : nullptr;
  if (pool == nullptr || !pool->is_array()) return false;
  const auto count = static_cast<int>(pool->size());
  if (from < 1 || from > count || to < 1 || to > count) return false;
  // Taken out before the erase, which shifts the later entries down. The insert then counts in the
  // shortened list: moving 1 to 3 in A B C D leaves B C D, and index 2 gives B C A D.
  Json moved = std::move((*pool)[static_cast<size_t>(from) - 1]);
  pool->erase(pool->begin() + (from - 1));
  pool->insert(pool->begin() + (to - 1), std::move(moved));
  return true;
}

// Entry k - 1 is the row of slot k only while the indexes are the distinct numbers from 1 up,
// which reorder() keeps true by swapping them.
void AttackBoxList::refreshReferenceList() {
  std::sort(referenceList.begin(), referenceList.end(),
            [](const attack_box* a, const attack_box* b) { return a->atkIndex < b->atkIndex; });
}

std::unique_ptr<attack_box> attack_box::create(AttackBoxOptions options, AttackBoxList& list,
                                               ::scrollView& scroll, platform::Group& parent) {
  // The constructor is private, so std::make_unique cannot be used here.
  std::unique_ptr<attack_box> row(new attack_box(std::move(options), list, scroll));
  row->build(parent);
  // The list gets a plain pointer while the caller owns the row. Rows are appended, so they must
  // be created in slot order for the entries to match the slots.
  list.referenceList.push_back(row.get());
  return row;
}

attack_box::~attack_box() {
  remove();
}

void attack_box::build(platform::Group& parent) {
  // Kept because a drag takes the row out of this group and drop() has to put it back.
  listGroup = &parent;
  group = platform::newGroup(&parent);
  platform::Group* own = group.get();
  const double backWidth = width - 2 * margin;
  back = list_row::makePanel(
      backWidth, height, "mon_box_sheet", *scroll, [this] { openPreview(); }, own);
  iconBox = class_box::create({.width = iconBoxSide,
                               .height = iconBoxSide,
                               .xPosition = margin,
                               .yPosition = margin,
                               .sheetImageName = "whiteBoxSheet"},
                              own);
  const std::string id = json::asString(attackId).value_or("");
  platform::Image* icon =
      platform::newImageRect(own, buttonImages + "attackIcons/" + id + ".png", iconSide, iconSide);
  icon->x = icon->y = margin + iconBoxSide / 2;
  const Json* attack = evo_records::attack(attackId);
  // An attack the catalogue does not know still gets a row, built from an empty record.
  const Json entry = attack != nullptr ? *attack : Json::object();
  nameText = pixel_font_box::newTextBox(
      "font_4normal_outlined", mon_detail_text::localized(entry, "attack_name", data().playerLanguage()),
      {.width = backWidth - nameMargin,
       .textAlign = Align::Left,
       .displayedLinesNum = 1,
       .layer = own,
       .textCutOff = true,
       .textCutOffText = "..."});
  nameText->setPosition(nameLeft, margin, 0, 0);
  nameText->drawText();
  // At the default width of 120 the back box is 112 wide, so the badge is centred at 94 with a
  // handle and at 98 without one.
  const double badgeRight = backWidth - (hasHandle() ? badgeInsetHandle : badgeInset);
  platform::Image* badge = platform::newImageRect(
      own, "assets/images/badges/" + field(entry, "atk_type") + ".png", badgeSide, badgeSide);
  badge->x = badgeRight - badgeSide / 2;
  badge->y = height / 2;
  makeNumbers(entry);
  if (hasHandle()) makeHandle();
  setPosition(xPosition, yPosition);
}

// The damage and the energy cost, each after its icon, bottoms on one line.
void attack_box::makeNumbers(const Json& attack) {
  platform::Group* own = group.get();
  platform::Image* damage = platform::newImage(own, buttonImages + "dmg.png");
  widget::atTopLeft(damage, nameLeft, numbersBottom - damage->height);
  // Both numbers use the damage icon's middle, so they share a line even if the two icons differ
  // in height.
  const double centreY = numbersBottom - damage->height / 2;
  dmgText = number(field(attack, "dmg"), damage->x + damage->width, centreY);
  platform::Image* energy = platform::newImage(own, buttonImages + "enCost.png");
  widget::atTopLeft(energy, damage->x + damage->width + numberField, numbersBottom - energy->height);
  enText = number(field(attack, "en_cost"), energy->x + energy->width, centreY);
}

std::unique_ptr<pixel_font_box::TextBox> attack_box::number(const std::string& value, double iconRight,
                                                            double centreY) {
  auto text = pixel_font_box::newTextBox("font_4normal", inBlack(value),
                                         {.width = numberField, .layer = group.get()});
  // The number is centred in a field of 10 that starts at the icon's right edge: an icon ending at
  // 35 puts it at 40.
  text->setPosition(iconRight + numberField / 2, centreY, 0.5, 0.5);
  text->drawText();
  return text;
}

// Three stacked pieces at the back box's right edge, and a touch area three quarters inside it.
void attack_box::makeHandle() {
  platform::Group* own = group.get();
  const double right = width - 2 * margin - 1;
  // The pieces are 5.5 + 8 + 5.5 = 19 high, so in a row of 23 they start 2 from the top.
  const double top = (height - 2 * handleEnd - handleCentre) / 2;
  const double left = right - handleWidth;
  widget::atTopLeft(platform::newImageRect(own, decoFolder + "back_deco.png", handleWidth, handleEnd), left,
                    top);
  widget::atTopLeft(
      platform::newImageRect(own, decoFolder + "back_deco_center.png", handleWidth, handleCentre), left,
      top + handleEnd);
  widget::atTopLeft(platform::newImageRect(own, decoFolder + "back_deco.png", handleWidth, handleEnd), left,
                    top + handleEnd + handleCentre);
  // Wider than the drawn handle, to be easier to hit: at width 120 it runs from 95.5 to 117.5,
  // past the back box's edge at 112.
  touchArea = widget::atTopLeft(platform::newRect(own, 0, 0, handleTouchWidth, height),
                                width - 2 * margin - handleTouchWidth * 3 / 4, 0);
  touchArea->isVisible = false;
  // Set by hand because the area is invisible but has to receive touches.
  touchArea->isHitTestable = true;
  touchArea->addTouchListener([this](const platform::TouchEvent& event) { return handle(event); });
}

void attack_box::setPosition(double x, double y, double anchorX, double anchorY) {
  if (platform::Group* own = group.get()) {
    own->x = x - width * anchorX;
    own->y = y - height * anchorY;
  }
  updateRealPosition();
}

void attack_box::updateRealPosition() {
  // A removed row has no group, and the last known corner is then kept.
  if (!group) return;
  const platform::Point corner = group->localToContent(0, 0);
  realX = corner.x;
  realY = corner.y;
}

// ---- the preview ----

void attack_box::openPreview() {
  // No preview opens during a drag, without a panel to take the evo from, or while this row's
  // preview is still up.
  if (list.dragged != nullptr || panelRight == nullptr || attackDetail) return;
  // create() returns null when the catalogues lack a record, and the detail panel is then not
  // faded out. The onRemove callback gives up the row's reference when the preview closes itself.
  attackDetail = attack_detail::create(centredOnDisplay({.attackId = attackId,
                                                         .monData = panelRight->monData,
                                                         .monDetailFade = monDetailFade,
                                                         .onRemove = [this] { attackDetail = nullptr; }}));
  if (attackDetail && monDetailFade) monDetailFade("out");
}

// ---- the drag ----

double attack_box::slotTop(int slot) const {
  // Goes through the list's group, so the result is a screen position like the finger's and
  // follows any movement of the list. Slots count from 1, and one without a position makes at()
  // throw.
  return listGroup->localToContent(0, list.boxPositions.at(static_cast<size_t>(slot) - 1)).y;
}

void attack_box::placeIn(int slot) {
  atkIndex = slot;
  if (group) group->y = list.boxPositions.at(static_cast<size_t>(slot) - 1);
  updateRealPosition();
}

bool attack_box::handle(const platform::TouchEvent& event) {
  switch (event.phase) {
    case platform::TouchPhase::Began:
      // A second finger on another handle is ignored until the current drag ends.
      if (list.dragged == nullptr) startDrag(event);
      break;
    case platform::TouchPhase::Moved:
      if (list.dragged == this) follow(event);
      break;
    case platform::TouchPhase::Ended:
    case platform::TouchPhase::Cancelled:
      if (list.dragged == this) drop(event.id);
      break;
  }
  // Reported as handled in each phase, also when the touch belongs to no drag.
  return true;
}

void attack_box::startDrag(const platform::TouchEvent& event) {
  if (platform::Group* leftover = list.overlay.get()) leftover->removeSelf();
  const Data& d = data();
  platform::Group* overlay = platform::newGroup(nullptr);
  list.overlay = overlay;
  platform::Rect* catcher =
      widget::atTopLeft(platform::newRect(overlay, 0, 0, d.contentWidth, d.contentHeight), 0, 0);
  // The invisible sheet covers the content area and swallows touches, so nothing beneath reacts
  // during the drag.
  catcher->isVisible = false;
  catcher->isHitTestable = true;
  catcher->addTouchListener([](const platform::TouchEvent&) { return true; });
  list.dragged = this;
  dragStart = atkIndex;
  // Ties this touch to the handle, so that moves and the release still arrive after the finger has
  // left it.
  platform::setFocus(touchArea, event.id);
  // Measured before the row changes parent. With the corner at (40, 100) and the finger at (150,
  // 110) the offset is (-110, -10), so a finger at (150, 130) puts the row at (40, 120).
  const platform::Point corner = group->localToContent(0, 0);
  grabOffset = {corner.x - event.x, corner.y - event.y};
  overlay->insert(*group);
  // Outside the list the row no longer takes its parents' scale, so it is given the screen scale
  // itself.
  group->xScale = group->yScale = d.scaleN;
  follow(event);
}

void attack_box::follow(const platform::TouchEvent& event) {
  if (!group) return;
  group->x = event.x + grabOffset.x;
  group->y = event.y + grabOffset.y;
  reorder(event.y);
}

// The rows the finger has passed take one slot each towards the dragged
// row's old one, which takes theirs.
void attack_box::reorder(double fingerY) {
  const int count = list.boxAmount;
  const int from = atkIndex;
  // Swaps the dragged row with the one at `slot`. The other row's screen y is read first because
  // placeIn() overwrites it. The reference list stays unsorted meanwhile, which is fine as each
  // pass reads a slot not yet passed.
  const auto pass = [&](int slot) {
    attack_box* other = list.referenceList.at(static_cast<size_t>(slot) - 1);
    const double passedY = other->realY;
    other->placeIn(atkIndex);
    atkIndex = slot;
    realY = passedY;
  };
  // Going down, a slot is passed once the finger is below its top. From slot 2 of 4 with the
  // finger below the top of slot 4, row 3 moves to 2, row 4 to 3, and the dragged row takes 4.
  if (fingerY > slotTop(from) && from < count) {
    for (int slot = from + 1; slot <= count && slotTop(slot) < fingerY; ++slot) pass(slot);
  } else if (fingerY < slotTop(from) && from > 1) {
    // Going up, a slot is passed once the finger is above its bottom edge. Slot tops are screen
    // positions, so the row's height has to be scaled to match.
    const double rowHeight = height * data().scaleN;
    for (int slot = from - 1; slot >= 1 && slotTop(slot) + rowHeight > fingerY; --slot) pass(slot);
  }
  list.refreshReferenceList();
}

void attack_box::drop(platform::TouchId touch) {
  list.dragged = nullptr;
  platform::setFocus(nullptr, touch);
  if (platform::Group* overlay = list.overlay.get()) {
    // The row goes back to the list before the overlay is removed, or it would be removed along
    // with it.
    if (group) listGroup->insert(*group);
    overlay->removeSelf();
  }
  list.overlay = nullptr;
  // Nothing may follow the commit, because its rebuild callback can destroy this row. A cancelled
  // touch comes through here too and also keeps the new order.
  if (atkIndex != dragStart) return commit(dragStart, atkIndex);
  group->xScale = group->yScale = 1;
  group->x = xPosition;
  placeIn(atkIndex);
}

// Told at once and applied to the panel's copy and the party's record; the view is built anew.
void attack_box::commit(int from, int to) {
  Json& shown = panelRight->monData;
  client::send({{"action", "updateEvoMoveIndex"},
                {"space", "user"},
                {"uniqueId", json::find(shown, "unique_id") != nullptr ? shown["unique_id"] : Json()},
                {"index_1", from},
                {"index_2", to}});
  moveAttack(shown, from, to);
  Json& party = data().playerParty;
  if (party.is_array())
    for (Json& evo : party)
      if (field(evo, "unique_id") == field(shown, "unique_id")) moveAttack(evo, from, to);
  // Copied to a local because the rebuild can destroy this row, and the member function object
  // with it, while the call is still running.
  const std::function<void()> rebuild = onAtkSwap;
  if (rebuild) rebuild();
}

void attack_box::remove() {
  // The member is emptied before the preview closes, so the preview's own onRemove finds nothing
  // left to release. The local pointer keeps the preview alive through the call.
  if (const std::shared_ptr<attack_detail> preview = std::exchange(attackDetail, nullptr)) preview->remove();
  // A row removed in mid-drag must clear the shared pointer, or the other rows would go on
  // refusing to start a drag.
  if (list.dragged == this) {
    list.dragged = nullptr;
    if (platform::Group* overlay = list.overlay.get()) overlay->removeSelf();
    list.overlay = nullptr;
  }
  nameText.reset();
  dmgText.reset();
  enText.reset();
  iconBox.reset();
  back.reset();
  if (platform::Group* own = group.get()) own->removeSelf();
  group = nullptr;
  touchArea = nullptr;
}
