/*
 * Builds the result screen of a duel and runs its animations. init builds the screen and then
 * starts the XP runs of the rows, which report back through onDoneCount. In a league duel that was
 * won or lost, a second touch blocker takes the first tap: it starts the money and prestige
 * flights or the prestige loss, and dropBlocker frees it when they end. After that a tap reaches
 * the backdrop, which closes the screen once the rows have finished. The timers and transitions
 * work on the screen's members, so remove stops them before it frees anything.
 */
#include "menu/levelup/levelup.h"

#include <array>
#include <cmath>

#include "data/data.h"
#include "data/item_records.h"
#include "module/language_table.h"
#include "module/pixelFont/pixel_font_box.h"
#include "module/sound/sound_service.h"
#include "module/tools.h"
#include "platform/console.h"
#include "scene/battle/duel_codec.h"

namespace {

constexpr double titleY = 14;
constexpr double lineY = 34;
constexpr double lineStep = 12;
constexpr double panelWidth = 142;
constexpr double panelHeight = 144;
constexpr double rowInset = 3;
constexpr double rowStep = 28;
constexpr double balanceInset = 8;
constexpr double iconSide = 9;
constexpr double textGap = 3;
constexpr double coinEveryMs = 90;
constexpr int coins = 5;
// The fourth of the five coins starts the prestige flights, so they follow while the last coin is
// still in the air.
constexpr int coinForOnDone = 4;
constexpr double pipEveryMs = 90;
// Must match the "+3" that makeLeagueBlock writes for a win, because collect counts down from it.
constexpr int pips = 3;
constexpr double flightMs = 200;
constexpr double loseDelayMs = 90;
constexpr double dip = 3;
constexpr double dipDownMs = 90;
constexpr double dipBackMs = 200;
const std::string moneyIcon = "assets/images/money/currency_11.png";
const std::string coinIcon = "assets/images/money/currency_1.png";
const std::string prestigeIcon = "assets/images/other/p.png";

struct Titles {
  std::string_view language;
  std::string_view win;
  std::string_view lose;
  std::string_view drawn;
};

// The draw titles say "draw" (the tie), not "draw a picture".
constexpr std::array<Titles, 13> titles{{
    {"EN-US", "YOU WIN", "YOU LOSE", "DRAW"},
    {"EN-GB", "YOU WIN", "YOU LOSE", "DRAW"},
    {"DE", "DU GEWINNST", "DU VERLIERST", "UNENTSCHIEDEN"},
    {"ES", "TÚ GANAS", "TU PIERDES", "EMPATE"},
    {"FR", "TU GAGNES", "VOUS PERDEZ", "ÉGALITÉ"},
    {"IT", "VOI VINCETE", "HAI PERSO", "PAREGGIO"},
    {"NL", "JIJ WINT", "JIJ VERLOREN", "GELIJKSPEL"},
    {"PT-PT", "VOCÊ GANHA", "VOCÊ PERDE", "EMPATE"},
    {"PT-BR", "VOCÊ GANHA", "VOCÊ PERDE", "EMPATE"},
    {"RU", "ВЫ ПОБЕДИЛИ", "ВЫ ПРОИГРАЛИ", "НИЧЬЯ"},
    {"SV", "DU VINNER", "DU FÖRLORAR", "OAVGJORT"},
    {"PL", "WYGRYWASZ", "PRZEGRYWASZ", "REMIS"},
    {"TR", "KAZANIYORSUN", "KAYBEDİYORSUN", "BERABERE"},
}};

// Money shown as a whole number.
std::string whole(double amount) {
  return std::to_string(std::llround(amount));
}

platform::Image* iconAt(platform::Group* parent, const std::string& path, double x, double y) {
  platform::Image* icon = platform::newImageRect(parent, path, iconSide, iconSide);
  icon->x = x;
  icon->y = y;
  return icon;
}

std::unique_ptr<pixel_font_box::TextBox> textAt(platform::Group* parent, const std::string& text, double x,
                                                double y, double anchorX) {
  auto box = pixel_font_box::newTextBox("font_5normal_outlined", text, {.layer = parent});
  box->setPosition(x, y, anchorX, 0.5);
  box->drawText();
  return box;
}

}  // namespace

// A result other than "drawn" or "lose" gets the winning title. The view points into the static
// table, so it stays valid after the call.
std::string_view levelupTitle(std::string_view result, std::string_view language) {
  const Titles& row = language_table::pick(titles, language);
  return result == "drawn" ? row.drawn : result == "lose" ? row.lose : row.win;
}

std::shared_ptr<levelup> levelup::init(LevelupOptions options) {
  // The shared pointer has to exist before build runs, because build calls shared_from_this. The
  // rows must exist before updateEvos looks them up.
  std::shared_ptr<levelup> screen(new levelup(std::move(options)));
  screen->build();
  screen->updateEvos();
  return screen;
}

levelup::~levelup() {
  remove();
}

void levelup::build() {
  open = true;
  Data& d = data();
  // The menu list now shares ownership of the screen until remove delists it.
  d.menus.push_back(shared_from_this());
  const Json duel = json::getObject(d.playerData, "duel");
  const Json users = json::getArray(duel, "user");
  const Json* own = duel_codec::atPosition(users, d.playerActorId);
  // With the player at position 2, "2" means lose; "1" or an empty text leaves the default "win".
  if (playerDefeat == "drawn")
    result = "drawn";
  else if (playerDefeat == std::to_string(d.playerActorId))
    result = "lose";
  duelLeague = json::getBool(duel, "duelLeague");
  prestige = own != nullptr ? json::getNumber(*own, "prestige") : 0;
  // Read once as the starting value; the flights show this number plus what has been collected so
  // far.
  moneyBalance = static_cast<double>(item_records::balance(item_records::dAroz));
  backdrop = class_touch_blocker::create({.background = "black", .touchCallback = [this] { backdropTap(); }});
  platform::Group* screen = platform::newGroup(nullptr);
  group = screen;
  screen->xScale = screen->yScale = d.scaleN;
  title = pixel_font_box::newTextBox(
      "font_9normal_outlined", std::string(levelupTitle(result, d.playerLanguage())), {.layer = screen});
  title->setPosition(d.displayWidth / 2, titleY, 0.5, 0.5);
  title->drawText();
  panel = class_box::create({.width = panelWidth,
                             .height = panelHeight,
                             .yPosition = d.displayHeight / 2,
                             .anchorY = 0.5,
                             .sheetImageName = "blueBoxSheet"},
                            screen);
  makeRows(*screen);
  if (duelLeague) makeLeagueBlock(*screen);
}

void levelup::makeRows(platform::Group& own) {
  const Json users = json::getArray(json::getObject(data().playerData, "duel"), "user");
  const Json* user = duel_codec::atPosition(users, data().playerActorId);
  platform::Group* inPanel = platform::newGroup(&own);
  // The panel is centred on the screen, so half its height above the centre is its top edge, and
  // the rows count from there.
  inPanel->y = data().displayHeight / 2 - panelHeight / 2;
  int slot = 0;
  const Json party = user != nullptr ? json::getArray(*user, "party") : Json::array();
  for (const Json& evo : json::asList(party)) {
    // Slots count from 1, the same numbers updateEvos searches by. Slot 1 stands at 3 and slot 2
    // at 31. Without a matching user the party is empty and there are no rows.
    ++slot;
    rows[slot] = levelup_rows::mon_box::create({.monIndex = slot,
                                                .monData = evo,
                                                .xPosition = rowInset,
                                                .yPosition = rowInset + rowStep * (slot - 1)},
                                               *inPanel);
  }
}

void levelup::makeLeagueBlock(platform::Group& own) {
  const Data& d = data();
  const double centre = d.displayWidth / 2;
  // The same condition later decides whether leagueTap runs collectDuelMoney, which relies on
  // moneyText and moneyLineIcon being there.
  const bool moneyLine = result == "win" && !duelMoney.is_null();
  double y = lineY;
  if (moneyLine) {
    moneyLineIcon = iconAt(&own, moneyIcon, centre - iconSide, y);
    moneyText = textAt(&own, "+" + whole(json::asNumber(duelMoney).value_or(0)), centre - textGap, y, 0);
    // The money line pushes the prestige line down from 34 to 46.
    y += lineStep;
  }
  prestigeLineIcon = iconAt(&own, prestigeIcon, centre - iconSide, y);
  changeText = textAt(&own, result == "win" ? "+3" : result == "lose" ? "-1" : "0", centre - textGap, y, 0);
  const double right = d.displayWidth - balanceInset;
  moneyBalanceIcon = iconAt(&own, moneyIcon, right, balanceInset);
  moneyBalanceText = textAt(&own, tools::addCommas(moneyBalance), right - iconSide, balanceInset, 1);
  prestigeBalanceIcon = iconAt(&own, prestigeIcon, right, balanceInset + lineStep);
  prestigeBalanceText = textAt(&own, whole(prestige), right - iconSide, balanceInset + lineStep, 1);
  // A draw has nothing to collect, so without this blocker the first tap goes to the backdrop.
  if (result == "drawn") return;
  blocker = class_touch_blocker::create({.touchCallback = [this] { leagueTap(); }});
  blocker->setVisibility(0, true);
}

void levelup::updateEvos() {
  // Without growth records updateAmount stays 0 and backdropTap has nothing to wait for.
  if (!updateData.is_object() && !updateData.is_array()) return;
  json::forEachIndexed(updateData, [this](long long slot, const Json& growth) {
    const auto row = rows.find(static_cast<int>(slot));
    if (row == rows.end()) {
      // A slot without a row is not counted, since no row would ever report it done and the screen
      // could not be closed.
      platform::console::print("Growth of party slot " + std::to_string(slot) + " without a row: skipped");
      return;
    }
    // Counted before the call, because a row without a next level reports done within updateExp.
    ++updateAmount;
    row->second->updateExp(&growth, [this] { ++onDoneCount; });
  });
}

void levelup::leagueTap() {
  // The blocker stays up during the flights, so further taps arrive here and must not start them
  // again.
  if (collecting || losing) return;
  if (result == "lose") {
    losing = true;
    return lose();
  }
  collecting = true;
  // Without duel money there is no money line to empty, so the prestige flights start at once.
  if (duelMoney.is_null()) return collect();
  collectDuelMoney([this] { collect(); });
}

void levelup::collectDuelMoney(std::function<void()> onDone) {
  const double money = json::asNumber(duelMoney).value_or(0);
  const double fifth = money * 0.2;
  timers.emplace_back(platform::timer::performWithDelay(
      coinEveryMs,
      [this, money, fifth, onDone](const platform::TimerEvent& event) {
        const int k = event.count;
        // The last coin brings what whole fifths leave over.
        const double collected = k == coins ? money : std::round(fifth * k);
        setText(*moneyText, "+" + whole(money - collected));
        fly(coinIcon, *moneyLineIcon, *moneyBalanceIcon, [this, k, collected, onDone] {
          sound_service::playSound("collect");
          setText(*moneyBalanceText, tools::addCommas(moneyBalance + collected));
          // The fourth coin lands 4 * 90 + 200 = 560 ms after the tap and the fifth at 650 ms. The
          // last pip lands at about 1030 ms, so the money is complete before the blocker drops.
          if (k == coinForOnDone && onDone) onDone();
        });
      },
      {.iterations = coins}));
}

void levelup::collect() {
  timers.emplace_back(platform::timer::performWithDelay(
      pipEveryMs,
      [this](const platform::TimerEvent& event) {
        const int k = event.count;
        // The line goes to +2, +1 and +0 as the pips leave; a balance of 120 becomes 121, 122 and
        // 123 as they land.
        setText(*changeText, "+" + std::to_string(pips - k));
        fly(prestigeIcon, *prestigeLineIcon, *prestigeBalanceIcon, [this, k] {
          sound_service::playSound("collect");
          setText(*prestigeBalanceText, whole(prestige + k));
          if (k == pips) dropBlocker();
        });
      },
      {.iterations = pips}));
}

void levelup::lose() {
  timers.emplace_back(platform::timer::performWithDelay(loseDelayMs, [this](const auto&) {
    setText(*changeText, "-0");
    setText(*prestigeBalanceText, whole(prestige - 1));
    platform::Group* balance = prestigeBalanceText->getGroup();
    // The resting height is kept before the dip, so the second transition returns the text exactly
    // there. The blocker drops after about 90 + 90 + 200 = 380 ms.
    const double y = balance->y;
    transitions.emplace_back(platform::transition::to(
        balance, {.time = dipDownMs, .y = y + dip, .onComplete = [this, balance, y] {
                    transitions.emplace_back(platform::transition::to(
                        balance, {.time = dipBackMs, .y = y, .onComplete = [this] { dropBlocker(); }}));
                  }}));
  }));
}

void levelup::fly(const std::string& path, const platform::Image& from, const platform::Image& to,
                  std::function<void()> arrived) {
  platform::Image* piece = iconAt(group.get(), path, from.x, from.y);
  // Kept so that remove can take down a piece whose flight is cut short; one that lands removes
  // itself.
  flying.emplace_back(piece);
  transitions.emplace_back(platform::transition::to(
      piece, {.time = flightMs, .x = to.x, .y = to.y, .onComplete = [piece, arrived] {
                piece->removeSelf();
                arrived();
              }}));
}

void levelup::setText(pixel_font_box::TextBox& box, const std::string& text) {
  box.setText(text);
  box.drawText();
}

void levelup::dropBlocker() {
  blocker.reset();
}

void levelup::backdropTap() {
  // With three counted rows and two done, the tap is ignored. The league flights need no test here
  // because their blocker lies over the backdrop.
  if (updateAmount > 0 && onDoneCount < updateAmount) return;
  // Copied first, because remove delists the screen and may release the last reference to it.
  const auto done = callback;
  remove();
  if (done) done();
}

void levelup::remove() {
  // The destructor calls this again after an explicit remove, and a second pass must not delist
  // twice.
  if (!open) return;
  open = false;
  // Timers go before transitions because their callbacks start new ones, and both go before the
  // texts and icons they change.
  timers.clear();
  transitions.clear();
  for (platform::Handle<platform::Image>& piece : flying)
    if (platform::Image* image = piece.get()) image->removeSelf();
  flying.clear();
  rows.clear();
  title.reset();
  moneyText.reset();
  changeText.reset();
  moneyBalanceText.reset();
  prestigeBalanceText.reset();
  panel.reset();
  blocker.reset();
  backdrop.reset();
  if (platform::Group* own = group.get()) own->removeSelf();
  // Stays last, since the list may hold the last reference and the screen may be gone afterwards.
  data().delistMenu(this);
}
