/*
 * Builds the skill tree of the panel's evo and answers the touches on it. build() reads the
 * waiting notifications, makes the plan from them and the record, lays out the list and then
 * starts the animations, which work on the rows, bands and selector stored here. Touches open a
 * popup for a node or a candy, and its callbacks write the result back to the shared record and
 * refresh the looks. Positions come from the plan, so bands must be added from top to bottom.
 * remove() takes it all down and may run more than once.
 */
#include "menu/mon_detail/growth_view.h"

#include <utility>

#include "data/data.h"
#include "data/evo_records.h"
#include "menu/mon_detail/mon_detail_text.h"
#include "menu/mon_detail/ravuzedu_popup.h"
#include "menu/mon_detail/skill_popup_mon.h"
#include "menu/mon_detail/stats_view.h"
#include "module/gui/widget.h"
#include "module/pixelFont/pixel_font_box.h"
#include "module/sound/sound_service.h"
#include "module/text_color.h"
#include "platform/console.h"
#include "platform/input.h"

namespace {

using growth_tree::bandStep;
using growth_tree::bandTop;
using mon_detail_text::field;
using pixel_font_box::Align;

constexpr double headerHeight = 16;
constexpr double margin = 4;
// Larger than the band height of 13, so a box stands out 3.5 above and below its band; at a step
// of 23 that leaves 3 between the boxes of two rows.
constexpr double nodeSide = 20;
constexpr double iconSide = 18;
constexpr double attackImageSide = 14;
constexpr double bandMiddle = growth_tree::bandHeight / 2;
constexpr double selectorHeight = 16;
constexpr double slotEnd = 25;  // from the band's ends to the first and the last slot
constexpr double backSide = 11;
constexpr double candySide = 9;
// How grey a candy looks until it is inserted; 0 is full colour.
constexpr double candyGrey = 0.75;
constexpr const char* buttonIcons = "assets/images/gui/icon/button/";

const platform::Color bandColor{0.55, 0.72, 0.86, 1};

std::string inInk(const std::string& text) {
  return "<span color={0.16,0.26,0.29}>" + text + "</span>";
}

// Whether a notification record names that evo, and which kind it is.
bool targets(const Json& notification, const std::string& uniqueId) {
  return field(notification, "target_id") == uniqueId;
}

// Lays two copies of the picture on top of each other, the grey one above. Changing the grey
// copy's alpha then blends between grey and colour.
GreyPicture greyPicture(platform::Group* parent, const std::string& path, double side, double x, double y) {
  GreyPicture made;
  for (platform::Image** part : {&made.colour, &made.grey}) {
    *part = platform::newImageRect(parent, path, side, side);
    (*part)->x = x;
    (*part)->y = y;
  }
  made.grey->effect = platform::FillEffect::Grayscale;
  // Touches must pass through to the colour copy, where makeCandy() puts its listener.
  made.grey->isHitTestable = false;
  return made;
}

}  // namespace

// A GreyPicture without images is allowed and is left alone. An amount of 1 covers the colour
// fully, 0 uncovers it.
void GreyPicture::setGrey(double amount) const {
  if (grey != nullptr) grey->alpha = amount;
}

// Read back from the alpha, so there is no second value to keep in step with setGrey().
double GreyPicture::greyness() const {
  return grey != nullptr ? grey->alpha : 0;
}

// The pointer owns the view before build() runs, so if building throws, the destructor still
// clears what was made.
std::unique_ptr<growth_view> growth_view::setView(panel_right& panel) {
  std::unique_ptr<growth_view> view(new growth_view(panel));
  view->build();
  return view;
}

// remove() may have run before. It empties what it releases, so a second pass finds nothing left
// to do.
growth_view::~growth_view() {
  remove();
}

void growth_view::build() {
  width = panel.width;
  height = panel.viewHeight();
  // The list starts 2 to the left of the view, so x positions inside it are shifted by 2: a width
  // of 120 puts the centre at 62.
  centre = 2 + width / 2;
  group = platform::newGroup(panel.viewParent());
  // Has to come before the plan, because a waiting evolutionReady keeps the candy row locked.
  collectNotifications();
  plan = growth_tree::plan(record(), evolutionReady.has_value(), data().afterEvolution);
  makeHeader();
  makeList();
  // These three steps need the nodes and the selector made by makeList(). readiness() comes last,
  // as it moves the selector on from its place or sets it anew.
  StartNewSkillAnimation();
  HandleSkillButtonAnimation();
  readiness();
}

void growth_view::collectNotifications() {
  const std::string uniqueId = field(record(), "unique_id");
  // The pointers in the loop lead into this local value, so it must live as long as the loop; the
  // ids are copied out of it.
  const Json stored = json::getObject(data().playerData, "notification");
  for (const Json* notification : json::listed(stored)) {
    // Without an id a notification could not be withdrawn later, so it is not taken up at all.
    if (!targets(*notification, uniqueId) || !json::has(*notification, "notification_id")) continue;
    const std::string type = json::getString(*notification, "notification_type");
    const Json& id = (*notification)["notification_id"];
    // A later evolutionReady replaces an earlier one, while the ids of skillReady are gathered in
    // a list and withdrawn together.
    if (type == "evolutionReady") evolutionReady = id;
    if (type == "skillReady") newSkillReady.push_back(id);
  }
}

// ---- the header and the list ----

void growth_view::makeHeader() {
  // A species with the short name Abc and a public id of 12 give Abc-12. For an unknown species
  // the part before the dash is left out.
  const Json* species = evo_records::speciesOf(record());
  const std::string id =
      (species != nullptr ? field(*species, "short") : "") + "-" + field(record(), "st_public_id");
  treeId = pixel_font_box::newTextBox("font_5normal_box", inInk(id),
                                      {.textAlign = Align::Right, .layer = group.get()});
  treeId->setPosition(width - margin, headerHeight / 2, 1, 0.5);
  treeId->drawText();
  // Kept in a member because onUnlearn() rewrites its text.
  fertilityText = makeFertilityBadge(*group, 0, 0.5, record());
}

void growth_view::makeList() {
  ::scrollView& list = ::scrollView::create({.left = -2,
                                             .top = headerHeight,
                                             .width = width + 4,
                                             .height = height - headerHeight,
                                             .hideBackground = true,
                                             .bottomPadding = 4,
                                             .horizontalScrollDisabled = true,
                                             .friction = 0.972,
                                             .hideScrollBar = true},
                                            group.get());
  scrollView = &list;
  // Built outside the list and moved in last, so the list keeps the offset set first.
  platform::Group* content = platform::newGroup(group.get());
  // Made first, so the bands lie lowest, the selector above them and the rows on top of both.
  backs = platform::newGroup(content);
  levelSelector = platform::newRect(content, 2, 0, width, selectorHeight);
  levelSelector->anchorX = 0;
  levelSelector->anchorY = 0;
  levelSelector->fill = selectorColor;
  const Json* tree = json::find(record(), "skilltree");
  const std::vector<const Json*> rows = tree != nullptr ? json::listed(*tree) : std::vector<const Json*>{};
  for (int level = 1; level <= plan.levels; ++level) {
    // The index stays in range because plan.levels is at most the number of rows in the tree.
    const Json& row = *rows[static_cast<size_t>(level) - 1];
    makeLevel(*content, level, row, level > 1 ? rows[static_cast<size_t>(level) - 2] : nullptr);
    // A candy row is made right after its level. addBand() numbers bands by the order of the
    // calls, so making the candy rows in a separate loop would put their bands at the bottom.
    for (const growth_tree::CandyRow& candyRow : plan.candyRows)
      if (candyRow.afterLevel == level) makeCandyRow(*content, candyRow, row);
  }
  placeSelector(plan.selectorBand);
  // Negative because scrolling down moves the content up: an offset of 92.5 gives y -92.5.
  list.getView().y = -plan.scrollOffset;
  list.insert(*content);
}

void growth_view::addBand(platform::Group& parent, bool candyBand) {
  // The position follows from the number of bands already there. As sixth band, a level starts at
  // 119 with height 13 and a candy row at 118 with height 14.
  const double top = bandTop(static_cast<int>(levelBack.size()) + 1) - (candyBand ? 1 : 0);
  platform::Rect* band =
      platform::newRect(&parent, 2, top, width, growth_tree::bandHeight + (candyBand ? 1 : 0));
  band->anchorX = 0;
  band->anchorY = 0;
  band->fill = bandColor;
  // Band n ends up at index n - 1, which closeCandyRow() and shiftUp() count on.
  levelBack.push_back(band);
}

// Sets the place outright, whatever moves came before. The selector is 16 high and starts 1 above
// the band, so it shows on both sides of a band 13 high.
void growth_view::placeSelector(int band) {
  levelSelector->y = bandTop(band) - 1;
}

// ---- levels and nodes ----

void growth_view::makeLevel(platform::Group& list, int level, const Json& row, const Json* parentRow) {
  addBand(*backs, false);
  LevelView& made = skillTree.emplace_back();
  made.level = level;
  made.group = platform::newGroup(&list);
  // Has to agree with the band just added, which holds as long as rows are made in the order the
  // plan counts them.
  made.group->y = bandTop(plan.bandOfLevel(level));
  made.levelDisplay = pixel_font_box::newTextBox("font_4normal", inInk(std::to_string(level)),
                                                 {.textAlign = Align::Left, .layer = made.group});
  made.levelDisplay->setPosition(2 + margin, bandMiddle, 0, 0.5);
  made.levelDisplay->drawText();
  const std::vector<growth_tree::Node> nodes = growth_tree::rowNodes(row, parentRow, level);
  // The views of the whole level exist before anything is drawn for them, since makeLinks() goes
  // through all of them before the first box is made.
  for (const growth_tree::Node& node : nodes) made.skillBox.push_back({.node = node, .level = level});
  makeLinks(made);
  for (NodeView& node : made.skillBox) makeNode(made, node);
  const char* kind = growth_tree::isAbilityRow(row) ? "arrow_up_white_7x7" : "fist";
  made.skillTypeIcon =
      platform::newImageRect(made.group, std::string("assets/images/gui/icon/other/") + kind + ".png", 7, 7);
  // The icon is 7 wide and placed by its middle, so 3.5 more puts its right edge one margin from
  // the band's end.
  made.skillTypeIcon->x = 2 + width - margin - 3.5;
  made.skillTypeIcon->y = bandMiddle;
}

// Behind the boxes, so each link shows only between its two nodes.
void growth_view::makeLinks(LevelView& level) {
  for (const NodeView& view : level.skillBox) {
    const growth_tree::Link link = growth_tree::linkOf(view.node);
    if (link == growth_tree::Link::None) continue;
    const growth_tree::LinkPicture picture = growth_tree::pictureOf(link);
    platform::Image* image = platform::newImageRect(level.group, "assets/images/gui/bar/" + picture.file,
                                                    picture.width, picture.height);
    // Column 2 is the centre; columns 1 and 3 lie 25 to either side.
    const double x = centre + growth_tree::nodeSpacing * (view.node.column - 2);
    // For a picture 17 wide this is 10 - 2 + 8.5 = 16.5. The link then covers 8 to 25 from the
    // node's middle: 2 of it under the box, and its far end at the next column.
    const double reach = nodeSide / 2 - 2 + picture.width / 2;  // from the node's middle to the link's
    switch (link) {
      case growth_tree::Link::Straight:
        image->x = x;
        // Gives y -5, so the 4 high picture covers -7 to -3. The gap between the box above and
        // this one runs from -6.5 to -3.5, and the link fills it with a small overlap.
        image->y = bandMiddle - nodeSide / 2 - picture.height / 2 + 0.5;
        break;
      case growth_tree::Link::BotRight:
      case growth_tree::Link::CenterLeft:
        // These nodes stand in column 1, so their link runs to the right, towards the centre.
        image->x = x + reach;
        // The picture's lower edge lies on the middle of the node and the rest rises towards the
        // row above.
        image->y = bandMiddle - picture.height / 2;
        break;
      // Left over are BotLeft and CenterRight, whose nodes stand in column 3 and link to the left.
      default:
        image->x = x - reach;
        image->y = bandMiddle - picture.height / 2;
        break;
    }
    level.connectors.push_back(image);
  }
}

void growth_view::makeNode(LevelView& level, NodeView& view) {
  const growth_tree::Node& node = view.node;
  const double x = centre + growth_tree::nodeSpacing * (node.column - 2);
  // Copied into the listener as a handle, which is asked at each move and may answer that the list
  // is gone.
  const platform::Handle<::scrollView> list = scrollView;
  // The listener keeps these two numbers instead of a reference to the node and searches skillTree
  // when the touch ends.
  const int levelNumber = level.level;
  const int index = node.index;
  view.box = class_box::create({.width = nodeSide,
                                .height = nodeSide,
                                .xPosition = x,
                                .yPosition = bandMiddle,
                                .anchorX = 0.5,
                                .anchorY = 0.5,
                                .sheetImageName = "emptyBoxSheet",
                                .onMoved =
                                    [list](const platform::TouchEvent& event, bool) {
                                      if (::scrollView* scroll = list.get()) scroll->takeFocusOnDrag(event);
                                    },
                                .onEnded =
                                    [this, levelNumber, index](const platform::TouchEvent&) {
                                      for (const LevelView& shown : skillTree)
                                        for (const NodeView& candidate : shown.skillBox)
                                          if (shown.level == levelNumber && candidate.node.index == index)
                                            openSkillPopup(candidate);
                                    },
                                .noSelector = true,
                                .blockTouchBehind = true},
                               level.group);
  // Left without colour here: HandleSkillButtonAnimation() sets its fill and alpha from the node's
  // state, so that has to run after the nodes are built.
  view.back = platform::newRoundedRect(level.group, x, bandMiddle, nodeSide, nodeSide, 2);
  const Json& record = node.record;
  if (json::getString(record, "type") == "ability") {
    view.icon =
        greyPicture(level.group, buttonIcons + ("skill_ability_" + field(record, "id")) + "_18x18.png",
                    iconSide, x, bandMiddle);
  } else {
    const Json* attack = json::find(record, "id") ? evo_records::attack(record["id"]) : nullptr;
    // An unknown attack is reported but the node is still finished, so the row keeps its shape and
    // the node can be touched.
    if (attack == nullptr) platform::console::print("Growth view: no attack " + field(record, "id"));
    const std::string type = attack != nullptr ? field(*attack, "atk_type") : "";
    view.icon = greyPicture(level.group, buttonIcons + ("skill_" + type) + "_empty_18x18.png", iconSide, x,
                            bandMiddle);
    // Ability nodes have no such picture, which is why the animations test attackImage before
    // using it.
    view.attackImage =
        greyPicture(level.group, "scene/battle/buttons/images/attackIcons/" + field(record, "id") + ".png",
                    attackImageSide, x, bandMiddle);
  }
  // Added last, so the frame lies over the back and the icons.
  platform::Image* border = platform::newImageRect(
      level.group, std::string(buttonIcons) + "innerborder_18x18.png", iconSide, iconSide);
  border->x = x;
  border->y = bandMiddle;
}

// ---- candy rows ----

void growth_view::makeCandyRow(platform::Group& list, const growth_tree::CandyRow& row, const Json& lastRow) {
  CandyRowView& made = evolutionRows.emplace_back();
  made.row = row;
  const Json* tree = json::find(record(), "skilltree");
  const Json* firstRow = tree != nullptr ? growth_tree::entryAt(*tree, 1) : nullptr;
  const std::vector<growth_tree::Node> roots =
      firstRow != nullptr ? growth_tree::rowNodes(*firstRow, nullptr, 1) : std::vector<growth_tree::Node>{};
  // The arrow of a centre-line node points down the root's column. The root is the first usable
  // node of level 1, and the centre is taken when there is none.
  const int rootColumn = roots.empty() ? 2 : roots.front().column;
  // The arrows have a group of their own, placed at the level above the row, because shiftUp()
  // moves them separately from the slots.
  made.arrows = platform::newGroup(&list);
  made.arrows->y = bandTop(plan.bandOfLevel(row.afterLevel));
  for (const int column :
       growth_tree::arrowColumns(growth_tree::rowNodes(lastRow, nullptr, row.afterLevel), rootColumn)) {
    platform::Image* arrow =
        platform::newImageRect(made.arrows, "assets/images/gui/icon/other/arrow_down_6x5.png", 6, 4);
    arrow->x = centre + growth_tree::nodeSpacing * (column - 2);
    // At 19.5 the 4 high arrow covers 17.5 to 21.5, between the level's boxes, which end at 16.5,
    // and the candy band, which starts at 22.
    arrow->y = bandStep - 3.5;
  }
  addBand(*backs, true);
  made.group = platform::newGroup(&list);
  made.group->y = bandTop(plan.bandOfCandyRow(row));
  // An open row leaves evolutionLock null. The sprite is not played here; unlock() does that, and
  // its fade waits the 300 that the sequence lasts.
  if (row.locked) {
    made.evolutionLock = platform::newSprite(
        made.group,
        platform::ImageSheet::grid("assets/images/gui/icon/other/lock_closed_5x7_sheet.png", 5, 7, 5, 25),
        {{.name = "openLock", .start = 1, .count = 5, .time = 300, .loopCount = 1}});
    made.evolutionLock->x = 2 + margin + 2.5;
    made.evolutionLock->y = bandMiddle - 0.5;
  }
  // Spreads the slots evenly between the two end slots. A width of 120 with 4 slots gives a step
  // of 70 / 3, with the first slot at x 27 and the last at 97. The plan gives 4 or 6 slots, so the
  // divisor is not 0.
  const double step = (width - 2 * slotEnd) / (row.slots - 1);
  for (int slot = 1; slot <= row.slots; ++slot) {
    platform::Image* back = platform::newImageRect(
        made.group, "assets/images/gui/icon/item/ravuzedu_back.png", backSide, backSide);
    back->x = 2 + slotEnd + step * (slot - 1);
    back->y = bandMiddle - 0.5;
    made.evocardBack.push_back(back);
  }
  for (const growth_tree::Candy& candy : row.candies)
    makeCandy(made, candy, made.evocardBack[static_cast<size_t>(candy.slot) - 1]->x);
}

void growth_view::makeCandy(CandyRowView& row, const growth_tree::Candy& candy, double x) {
  // A candy without a picture adds no view, and its slot shows the bare back. divorovSprite can
  // thus be shorter than the row, so animations go by candy.slot and not by position in the list.
  const auto image = mon_detail_text::itemImage(candy.itemId);
  if (!image) {
    platform::console::print("Growth view: no picture of the candy " + std::to_string(candy.itemId));
    return;
  }
  CandyView& made = row.divorovSprite.emplace_back();
  made.candy = candy;
  made.group = platform::newGroup(row.group);
  made.group->x = x;
  made.group->y = bandMiddle - 0.5;
  made.picture = greyPicture(made.group, *image, candySide, 0, 0);
  made.picture.setGrey(candy.inserted ? 0 : candyGrey);
  const int evolution = row.row.evolution;
  const platform::Handle<::scrollView> list = scrollView;
  // The captured candy is a copy from the time of building, and its inserted flag does not change
  // later; openCandyPopup() therefore asks the record.
  made.picture.colour->addTouchListener([this, list, evolution, candy](const platform::TouchEvent& event) {
    if (event.phase == platform::TouchPhase::Began) {
      // With the focus set, the later phases reach this picture even when the finger has left it.
      platform::setFocus(event.target, event.id);
    } else if (event.phase == platform::TouchPhase::Moved) {
      // Lets a drag that began on a candy scroll the list instead.
      if (::scrollView* scroll = list.get()) scroll->takeFocusOnDrag(event);
    } else {
      // The focus is given back for a cancelled touch as well; otherwise later touches would keep
      // going to this picture.
      platform::setFocus(nullptr);
      const platform::Bounds box = event.target->contentBounds();
      const bool inside =
          event.x >= box.xMin && event.x <= box.xMax && event.y >= box.yMin && event.y <= box.yMax;
      // Lifting the finger outside the picture opens nothing, so a press can be taken back by
      // sliding off.
      if (event.phase == platform::TouchPhase::Ended && inside) openCandyPopup(evolution, candy);
    }
    return true;
  });
}

// Gives nullptr when the plan has no row for that evolution, as for one already passed. The
// pointer leads into evolutionRows and is meant for use at once.
growth_view::CandyRowView* growth_view::candyRowView(int evolution) {
  for (CandyRowView& row : evolutionRows)
    if (row.row.evolution == evolution) return &row;
  return nullptr;
}

// ---- popups ----

void growth_view::openSkillPopup(const NodeView& node) {
  // One skill popup at a time: the member stays set until whenDone clears it, and escape is
  // blocked for the same span.
  if (skillPopup) return;
  widget::invoke(panel.blockEscape, true);
  skillPopup = skill_popup_mon::init({.viewMode = panel.viewMode,
                                      .level = node.level,
                                      .skillIndex = node.node.index,
                                      .boxData = node.node.record,
                                      .monData = record(),
                                      .trade = panel.trade,
                                      .calledFromFirstEvoMenu = panel.calledFromFirstEvoMenu,
                                      .whenDone =
                                          [this] {
                                            skillPopup.reset();
                                            widget::invoke(panel.blockEscape, false);
                                          },
                                      .onLearn = [this](const Json& reply) { onLearn(reply); },
                                      .onUnlearn = [this](const Json& reply) { onUnlearn(reply); }});
}

void growth_view::openCandyPopup(int evolution, const growth_tree::Candy& candy) {
  const Json* inSlot = growth_tree::entryAt(json::getArray(record(), "evo_slots"), candy.slot);
  // A slot holding any candy stays closed, whichever candy it is. Trade and breed panels show the
  // candies without letting them be inserted, and a second popup is not opened over the first.
  if (inSlot != nullptr || panel.trade || panel.breed || candyPopup) return;
  candyPopup = ravuzedu_popup::init(
      {.candyIndex = candy.slot,
       .cubeItemId = candy.itemId,
       .monUniqueId = json::find(record(), "unique_id") ? record()["unique_id"] : Json(),
       .onRavuzeduInsert = [this, evolution, candy] { onRavuzeduInsert(evolution, candy); }});
  candyPopup->whenClosed = [this] { candyPopup.reset(); };
}

// Brings three places into line with the insertion: the picture, the record and the inventory. The
// plan is not made again, so the picture has to be changed by hand.
void growth_view::onRavuzeduInsert(int evolution, const growth_tree::Candy& candy) {
  if (CandyRowView* row = candyRowView(evolution))
    for (CandyView& shown : row->divorovSprite)
      if (shown.candy.slot == candy.slot) {
        shown.candy.inserted = true;
        shown.picture.setGrey(0);
      }
  if (!record().contains("evo_slots")) record()["evo_slots"] = Json::array();
  // A first candy put into slot 3 is stored as null, null, id, so a rebuilt view finds it in the
  // same slot.
  growth_tree::setEntry(record()["evo_slots"], candy.slot, candy.itemId);
  takeCandyFromInventory(candy.itemId);
}

void growth_view::takeRecord(const Json& reply) {
  sound_service::playSound("collectItem");
  const Json evoData = json::getObject(reply, "evoData");
  // Replaces the whole record, so pointers taken into the old one end here. The node views are
  // unaffected, as each carries its own copy of its node's record.
  record() = evoData;
  takeIntoParty(evoData);
}

// The reply's record holds the new growth, and the looks are worked out from it afresh; the shown
// nodes are kept.
void growth_view::onLearn(const Json& reply) {
  takeRecord(reply);
  HandleSkillButtonAnimation();
}

void growth_view::onUnlearn(const Json& reply) {
  takeRecord(reply);
  // A record without fertility is shown as 5.
  const std::string fertility = json::has(record(), "fertility") ? field(record(), "fertility") : "5";
  if (fertilityText) {
    fertilityText->setText(inBlack(fertility));
    fertilityText->drawText();
  }
  // The emptied level can be learned again, so its nodes go back to pulsing.
  HandleSkillButtonAnimation();
}

// ---- removal ----

void growth_view::remove() {
  // The member is emptied before the popup is removed, so a callback that resets it finds nothing
  // there, while the local pointer keeps the popup alive through the call.
  if (const std::shared_ptr<skill_popup_mon> popup = std::exchange(skillPopup, nullptr)) popup->remove();
  if (const std::shared_ptr<ravuzedu_popup> popup = std::exchange(candyPopup, nullptr)) popup->remove();
  afterEvolutionBlocker.reset();
  // Stopped before skillTree is cleared, since pulse() writes to the nodes' display objects.
  pulses.reset();
  // The texts and boxes are objects of their own with parts inside the group, so they are released
  // while the group still stands.
  for (LevelView& level : skillTree) {
    level.levelDisplay.reset();
    for (NodeView& node : level.skillBox) node.box.reset();
  }
  skillTree.clear();
  evolutionRows.clear();
  levelBack.clear();
  // Cleared along with the lists above because what they point to lies inside the group removed
  // below.
  levelSelector = nullptr;
  backs = nullptr;
  treeId.reset();
  fertilityText.reset();
  // The group may already be gone, for instance after an earlier call, so the handle is asked
  // first.
  if (platform::Group* own = group.get()) own->removeSelf();
  group = nullptr;
}
