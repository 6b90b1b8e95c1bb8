/*
 * Builds the attack list of the panel's record: a title, one attack_box per listed entry of
 * attack_pool and, past four entries, a separator line. setView constructs the view and runs
 * build, which opens the scroll view, fills a separate content group through makeRows and only
 * then inserts it. The rows share one AttackBoxList, and remove, which the destructor also calls,
 * takes the rows down before the groups.
 */
#include "menu/mon_detail/attack_view.h"

#include <array>

#include "data/data.h"
#include "module/language_table.h"
#include "module/pixelFont/pixel_font_box.h"

namespace {

// Scroll height allowed per row, more than rowStep so that the surplus also covers extraGap. Six
// rows give 30 * 6 + 24 = 204, while the sixth starts at 169 and its step ends at 196.
constexpr double scrollRowHeight = 30;
constexpr double battleSlots = 4;
constexpr double separatorMargin = 8;

struct TitleText {
  std::string_view language, text;
};

constexpr std::array<TitleText, 12> titles{{
    {"EN-US", "Attacks"},
    {"DE", "Attacken"},
    {"ES", "Ataques"},
    {"FR", "Attaques"},
    {"IT", "Attacchi"},
    {"NL", "Aanvallen"},
    {"PT-PT", "Ataques"},
    {"PT-BR", "Ataques"},
    {"RU", "Атаки"},
    {"SV", "Attacker"},
    {"PL", "Ataki"},
    {"TR", "Saldırılar"},
}};

}  // namespace

std::string_view attacksTitle(std::string_view language) {
  return language_table::pick(titles, language).text;
}

// Slots past the fourth are pushed down by extraGap to make room for the line: slot 4 gives 24 +
// 27 * 3 = 105 and slot 5 gives 24 + 27 * 4 + 10 = 142, with separatorY 135 between them.
double attack_view::rowY(int slot) {
  return firstRowY + rowStep * (slot - 1) + (slot > battleSlots ? extraGap : 0);
}

std::unique_ptr<attack_view> attack_view::setView(panel_right& panel) {
  std::unique_ptr<attack_view> view(new attack_view(panel));
  view->build();
  return view;
}

attack_view::~attack_view() {
  remove();
}

void attack_view::build() {
  // Kept in a local because pool holds pointers to the entries, not copies.
  const Json attackPool = json::getArray(panel.monData, "attack_pool");
  const std::vector<const Json*> pool = json::listed(attackPool);
  const auto count = static_cast<double>(pool.size());
  ::scrollView& scroll = ::scrollView::create({.width = panel.width,
                                               .height = panel.viewHeight(),
                                               .hideBackground = true,
                                               .horizontalScrollDisabled = true,
                                               .friction = 0.963,
                                               .scrollHeight = scrollRowHeight * count + firstRowY},
                                              panel.viewParent());
  scrollView = &scroll;
  // Built outside the list and moved in last, so the list measures it once.
  content = platform::newGroup(panel.viewParent());
  title = pixel_font_box::newTextBox(
      "font_7normal_outlined", std::string(attacksTitle(data().playerLanguage())), {.layer = content.get()});
  title->setPosition(panel.width / 2, attack_box::margin, 0.5, 0);
  title->drawText();
  makeRows(scroll);
  if (count > battleSlots) {
    separator = platform::newImageRect(content.get(), "assets/images/other/seperator_white_blue.png",
                                       panel.width - separatorMargin, 1);
    separator->x = panel.width / 2;
    separator->anchorY = 0;
    separator->y = separatorY;
  }
  scroll.insert(*content);
}

void attack_view::makeRows(::scrollView& scroll) {
  const Json pool = json::getArray(panel.monData, "attack_pool");
  const bool blockSwap = panel.isPreview() || panel.viewMode == "catch";
  int slot = 0;
  for (const Json* attackId : json::listed(pool)) {
    ++slot;
    // Recorded at the same y the row gets, so boxPositions[slot - 1] belongs to the row with
    // atkIndex slot.
    list.boxPositions.push_back(rowY(slot));
    rows.push_back(attack_box::create({.attackId = *attackId,
                                       .atkIndex = slot,
                                       .panelRight = &panel,
                                       .monDetailFade = panel.monDetailFade,
                                       .onAtkSwap = [this] { panel.openView("attack"); },
                                       .yPosition = rowY(slot),
                                       .width = panel.width,
                                       .blockSwap = blockSwap,
                                       .trade = panel.trade},
                                      list, scroll, *content));
  }
  list.boxAmount = slot;
}

void attack_view::remove() {
  // Rows go first, since each was given list, the scroll view and content at creation.
  rows.clear();
  list = AttackBoxList{};
  title.reset();
  separator = nullptr;
  // After a first run both handles are empty, so the destructor's repeat call finds nothing to
  // remove.
  if (platform::Group* own = content.get()) own->removeSelf();
  content = nullptr;
  if (::scrollView* scroll = scrollView.get()) scroll->window().removeSelf();
  scrollView = nullptr;
}
