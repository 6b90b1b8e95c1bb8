/*
 * Shows a popup in which an attack is played over and over on a small staged duel. Opening it
 * builds the scene, points the battle modules' shared fields at that scene, adds the texts and
 * starts the first run; the end of each run sets a timer for the next one while the popup is open.
 * The battle modules hold plain pointers into the popup, so what they held before is saved on
 * opening and handed back before the popup's parts are freed. Closing runs once, whichever way it
 * is reached.
 */
#include "menu/mon_detail/attack_detail.h"

#include <algorithm>
#include <utility>

#include "data/data.h"
#include "data/evo_records.h"
#include "menu/mon_detail/mon_detail_text.h"
#include "module/gui/popup_panel.h"
#include "module/gui/widget.h"
#include "module/pixelFont/pixel_font_box.h"
#include "module/text_color.h"
#include "module/timeModule.h"
#include "platform/console.h"
#include "scene/battle/attacks/attacks_animations_special.h"
#include "scene/battle/battle.h"
#include "scene/battle/stats/stats.h"
#include "scene/battle/vivo/vivo.h"

namespace {

using mon_detail_text::field;
using pixel_font_box::Align;

constexpr double backdropWidth = 568;
constexpr double backdropHeight = 384;
constexpr double groundSide = 128;
constexpr double foeScale = 0.75;
constexpr double evoApart = 64;  // from the centre to each evo
constexpr double foeLift = 40;
constexpr double ownLift = 20;
constexpr double statsInset = 46;
constexpr double statsTop = 18;
constexpr double margin = 4;
constexpr double titleHeight = 16;
constexpr double descriptionHeight = 30;
constexpr double dmgFromEnd = 80;
constexpr double iconGap = 12;
constexpr double badgeSide = 12;
constexpr int descriptionLines = 3;
constexpr double previewMaxWidth = 260;
constexpr double previewMaxHeight = 180;
const std::string battleImages = "scene/battle/images/";
const std::string buttonImages = "scene/battle/buttons/images/";

// One side of the duel. Its party holds a single evo, which is why activeMonIndex is 1.
Json participant(int index, const std::string& type, Json evo) {
  return {{"type", type},        {"index", index},          {"inventory", Json::object()},
          {"activeMonIndex", 1}, {"field", Json::object()}, {"party", Json::array({std::move(evo)})}};
}

platform::Group* groupAt(platform::Group* parent, double x, double y) {
  platform::Group* made = platform::newGroup(parent);
  made->x = x;
  made->y = y;
  return made;
}

}  // namespace

// The size is capped by both the display and the preview's limits: a display 240 wide gives 220,
// one 320 wide gives 260. The halves as anchors put the panel's middle on the display's centre.
AttackDetailOptions centredOnDisplay(AttackDetailOptions options) {
  const Data& d = data();
  options.width = std::min(d.displayWidth - 20, previewMaxWidth);
  options.height = std::min(d.displayHeight - 8, previewMaxHeight);
  options.xPosition = d.displayCenterX;
  options.yPosition = d.displayCenterY;
  options.anchorX = options.anchorY = 0.5;
  return options;
}

Json mockDuel(const Json& evo) {
  // A copy, so that setting its energy to zero leaves the caller's evo alone. Anything but an
  // object is replaced by an empty record.
  Json own = evo.is_object() ? evo : Json::object();
  own["enLeft"] = 0;
  const Json foe = {{"evo_id", attack_detail::foeSpecies},
                    {"lvl", 2},
                    {"hp", 80},
                    {"hp_left", 80},
                    {"hpMax", 80},
                    {"enLeft", 0},
                    {"effect", Json::object()},
                    {"boost", Json::object()}};
  return {{"duelType", "wild"},
          {"environment", Json::object()},
          {"user", Json::array({participant(0, "human", std::move(own)), participant(1, "evo", foe)})}};
}

int previewHits(const Json& attack) {
  const Json effect = json::getObject(attack, "effect_data");
  const Json* multihit = json::find(effect, "multihit");
  // The number itself is not used: a multihit of 5 still shows two hits, while a missing or
  // non-numeric one shows a single hit.
  return multihit != nullptr && multihit->is_number() ? 2 : 1;
}

std::shared_ptr<attack_detail> attack_detail::create(AttackDetailOptions options) {
  const Json* attack = evo_records::attack(options.attackId);
  // Both records are checked before anything is built, so a failure leaves no menus hidden and no
  // battle fields changed.
  if (attack == nullptr || evo_records::species(foeSpecies) == nullptr) {
    platform::console::print("Attack preview: the catalogs lack attack " + json::dump(options.attackId) +
                             " or species " + std::to_string(foeSpecies));
    return nullptr;
  }
  // Building is a separate step because build() calls shared_from_this(), which needs a shared_ptr
  // to own the object already.
  std::shared_ptr<attack_detail> made(new attack_detail(std::move(options)));
  made->build(*attack);
  return made;
}

attack_detail::~attack_detail() {
  remove();
}

void attack_detail::build(const Json& attack) {
  // Set first, since remove() does nothing on a preview that is not open.
  open = true;
  hideMenus(true);
  // The menu list becomes a co-owner, so the preview can outlive the pointer create() returns
  // until remove() delists it.
  data().menus.push_back(shared_from_this());
  backdrop = popup_panel::makeBackdrop("black", 0.5, [this] { closeByBackdrop(); });
  group = popup_panel::makeGroup(nullptr);
  back = class_box::create(
      {.width = width, .height = height, .sheetImageName = "mon_box_sheet", .touchBlocker = true},
      group.get());
  contentWidth = width - 2;
  contentHeight = height - 2;
  // Must be ready before the evos and the stats panels are made, as both read it. The panels and
  // the battle fields keep its address.
  duelView = {.duel = mockDuel(monData), .playerActorId = 1, .opponentActorId = 2};
  daytime = timeModule::getDaytime();
  makeScene();
  makeEvos();
  makePanels();
  // Comes after the scene and the evos because it hands their groups and sprites to the battle
  // modules.
  wire();
  makeTitle(attack);
  makeDescription(attack);
  setPosition(xPosition, yPosition, anchorX, anchorY);
  const Json* damage = json::find(attack, "dmg");
  // Kept as a member because each replay sends the same request. An attack without a damage entry
  // counts as 0.
  requestData = {{"hits", previewHits(attack)},
                 {"dmg", damage != nullptr ? *damage : Json(0)},
                 {"animation", json::getString(attack, "animation")}};
  descriptionText->start();
  descriptionText->startButton();
  // Last, when the stage, the panels and the shared fields it relies on are all in place.
  play();
}

void attack_detail::hideMenus(bool hidden) {
  // Null entries are skipped, and so is the preview itself, which stands in the same list while it
  // is open.
  for (const std::shared_ptr<Menu>& menu : data().menus)
    if (menu && menu.get() != this) menu->setHidden(hidden);
}

// ---- the scene, back to front, clipped to the panel's content ----

void attack_detail::makeScene() {
  platform::Group* content = back->contentGroup;
  const double w = contentWidth;
  const double h = contentHeight;
  // Creation order is drawing order here, so moving a line changes what covers what.
  cameraGroup = platform::newGroup(content);
  platform::newImageRect(cameraGroup.get(), battleImages + "backgrounds/park/" + daytime + ".png",
                         backdropWidth, backdropHeight);
  cameraGroup->x = w / 2;
  cameraGroup->y = h / 2;
  const std::string ground = battleImages + "grounds/park/" + daytime + ".png";
  // With content of 258 by 178 the centre is (129, 89), so the foe stands at (193, 49) and the
  // player's evo at (65, 69). The foe's ground lies in its group and shrinks with it, from 128 to
  // 96.
  foeGroup = groupAt(content, w / 2 + evoApart, h / 2 - foeLift);
  foeGroup->xScale = foeGroup->yScale = foeScale;
  platform::newImageRect(foeGroup.get(), ground, groundSide, groundSide);
  platform::Group* ownGround = groupAt(content, w / 2 - evoApart, h / 2 - ownLift);
  platform::newImageRect(ownGround, ground, groundSide, groundSide);
  // Lies between the player's ground and the player's evo, so sprites put here pass behind that
  // evo but over the foe. The front group made after the evo covers both.
  atkSpriteGroupBack = platform::newGroup(content);
  ownGroup = groupAt(content, w / 2 - evoApart, h / 2 - ownLift);
  atkSpriteGroupFront = platform::newGroup(content);
  environmentGroup = platform::newGroup(content);
}

void attack_detail::makeEvos() {
  // Positions count from 1: 1 is the player's side, 2 the foe's.
  const auto party = [this](int position) { return json::getArray(*duelView.user(position), "party"); };
  playerVivo = vivo::create({.trainer = "player", .num = 1, .party = party(1)}, ownGroup.get());
  const int foeSlot = static_cast<int>(json::getInt(*duelView.user(2), "activeMonIndex", 1));
  enemyVivo = vivo::create({.trainer = "enemy", .num = foeSlot, .party = party(2)}, foeGroup.get());
  for (vivo* shown : {playerVivo.get(), enemyVivo.get()}) {
    if (platform::Image* image = shown->image.get()) image->alpha = 1;
    shown->active = true;
  }
}

void attack_detail::makePanels() {
  platform::Group* content = back->contentGroup;
  // The panels get the address of the duelView member, so they must not outlive this object.
  playerStats = stats::create({.trainer = "player", .preview = true, .duelView = &duelView},
                              groupAt(content, statsInset, statsTop));
  enemyStats = stats::create({.trainer = "enemy", .preview = true, .duelView = &duelView},
                             groupAt(content, width - statsInset, statsTop));
  for (stats* panel : {playerStats.get(), enemyStats.get()}) {
    panel->fade("in");
    panel->refresh();
    panel->directFill();
  }
}

// The battle parts draw into this scene until the preview closes; then
// they get back what they held, unless a battle has set them up anew.
void attack_detail::wire() {
  // The old values have to be saved before the assignments below overwrite them.
  heldAttacks = attacks::fields();
  heldSprites = attacks_animations::fields();
  heldEnvironment = attacks_animations_special::fields().environmentGroup;
  // Assigns the whole struct, so fields not named here fall back to their defaults instead of
  // keeping a battle's values.
  attacks::fields() = {.environmentGroup = environmentGroup, .duelView = &duelView};
  attacks_animations_special::fields().environmentGroup = environmentGroup;
  attacks_animations::fields() = {.atkSpriteGroupBack = atkSpriteGroupBack,
                                  .atkSpriteGroupFront = atkSpriteGroupFront,
                                  .playerVivo = playerVivo.get(),
                                  .enemyVivo = enemyVivo.get()};
  attacks::useEvoSprite("player", playerVivo.get());
  attacks::useEvoSprite("enemy", enemyVivo.get());
}

void attack_detail::unwire() {
  // The address of this preview's own duel view serves as the mark of ownership. If another one
  // stands there, a battle has set the fields up since, and giving back the old values would break
  // it.
  if (attacks::fields().duelView != &duelView) return;
  attacks::useEvoSprite("player", heldSprites.playerVivo.get());
  attacks::useEvoSprite("enemy", heldSprites.enemyVivo.get());
  attacks_animations::fields() = heldSprites;
  attacks_animations_special::fields().environmentGroup = heldEnvironment;
  // A battle closed meanwhile has let go of its duel.
  if (heldAttacks.duelView != battle::duelView()) heldAttacks.duelView = nullptr;
  // Written last, after the held duel pointer has been checked above. It also takes this preview's
  // mark away, so the first test would stop a second call.
  attacks::fields() = heldAttacks;
}

// ---- the information area ----

void attack_detail::makeTitle(const Json& attack) {
  const double barWidth = width - 2 * margin;
  // Stacked up from the bottom: with a content height of 178 the description starts at 144 and
  // this bar at 124, which leaves a gap of 4 between them.
  titleBar =
      class_box::create({.width = barWidth,
                         .height = titleHeight,
                         .xPosition = margin,
                         .yPosition = contentHeight - margin - descriptionHeight - margin - titleHeight,
                         .sheetImageName = "whiteBoxSheet"},
                        back->contentGroup);
  const std::string language = data().playerLanguage();
  nameText = pixel_font_box::newTextBox("font_7normal_outlined",
                                        mon_detail_text::localized(attack, "attack_name", language),
                                        {.textAlign = Align::Left, .layer = titleBar->group.get()});
  nameText->setPosition(margin, titleHeight / 2, 0, 0.5);
  nameText->drawText();
  // With a bar 252 wide the damage icon starts at 172. Each later icon starts 12 after the end of
  // the one before, which leaves room for its number.
  const double dmgX = barWidth - dmgFromEnd;
  const platform::Image* damage = barIcon("dmg.png", dmgX);
  dmgText = barNumber(field(attack, "dmg"), dmgX + damage->width + 1);
  const double enX = dmgX + damage->width + iconGap;
  const platform::Image* energy = barIcon("enCost.png", enX);
  enText = barNumber(field(attack, "en_cost"), enX + energy->width + 1);
  // Only the key's presence counts; its value is not read and the label is fixed.
  if (json::has(json::getObject(attack, "effect_data"), "hoard")) {
    const double hoardX = enX + energy->width + iconGap;
    const platform::Image* hoard = barIcon("hoard.png", hoardX);
    hoardText = barNumber("1+", hoardX + hoard->width + 1);
  }
  platform::Image* badge = platform::newImageRect(
      titleBar->group.get(), "assets/images/badges/" + field(attack, "atk_type") + ".png", badgeSide,
      badgeSide);
  badge->x = barWidth - margin - badgeSide / 2;
  badge->y = titleHeight / 2;
}

platform::Image* attack_detail::barIcon(const std::string& file, double x) {
  platform::Image* icon = platform::newImage(titleBar->group.get(), buttonImages + file);
  // Anchored on the left, so x is the icon's left edge and callers can add its width to place what
  // follows.
  icon->anchorX = 0;
  icon->x = x;
  icon->y = titleHeight / 2;
  return icon;
}

std::unique_ptr<pixel_font_box::TextBox> attack_detail::barNumber(const std::string& value, double x) {
  auto text = pixel_font_box::newTextBox("font_4normal", inBlack(value),
                                         {.textAlign = Align::Left, .layer = titleBar->group.get()});
  text->setPosition(x, titleHeight / 2, 0, 0.5);
  text->drawText();
  return text;
}

void attack_detail::makeDescription(const Json& attack) {
  const double boxWidth = width - 2 * margin;
  descriptionBox = class_box::create({.width = boxWidth,
                                      .height = descriptionHeight,
                                      .xPosition = margin,
                                      .yPosition = contentHeight - margin - descriptionHeight,
                                      .sheetImageName = "whiteBoxSheet"},
                                     back->contentGroup);
  // The text is set 3 in from the box on either side, hence the width less 6. Building it does not
  // start the reveal, which build() does once the panel has its position.
  descriptionText = pixel_font_box::newTextBox(
      "font_5normal_box", inBlack(mon_detail_text::localized(attack, "description", data().playerLanguage())),
      {.width = boxWidth - 6,
       .textAlign = Align::Left,
       .letterSpacing = 1,
       .wordSpacing = 3,
       .lineHeight = 9,
       .displayedLinesNum = descriptionLines,
       .layer = descriptionBox->group.get(),
       .letterBlending =
           pixel_font_box::pagedReveal(pixel_font_box::bobbingArrow(boxWidth, descriptionHeight))});
  descriptionText->setPosition(3, 2, 0, 0);
  descriptionText->drawText();
}

void attack_detail::setPosition(double x, double y, double toAnchorX, double toAnchorY) {
  // Stored even when there is no group, so the fields hold the last requested place.
  xPosition = x;
  yPosition = y;
  anchorX = toAnchorX;
  anchorY = toAnchorY;
  if (platform::Group* own = group.get()) {
    const double scale = data().scaleN;
    // The corner is worked out in unscaled units and scaled afterwards: x 160, width 260, anchor
    // 0.5 and a scale of 2 give (160 - 130) * 2 = 60.
    own->x = (x - width * anchorX) * scale;
    own->y = (y - height * anchorY) * scale;
  }
}

// ---- the replay ----

void attack_detail::play() {
  // Set before the call, so that a finish reported during the call is not overwritten.
  playing = true;
  // The callback holds a weak pointer, so a pending animation neither keeps a closed preview alive
  // nor reaches a destroyed one.
  const std::weak_ptr<attack_detail> self = weak_from_this();
  attacks::call({.attacker = "player",
                 .target = "enemy",
                 .requestData = requestData,
                 .playerMon = playerVivo.get(),
                 .enemyMon = enemyVivo.get(),
                 .playerStats = playerStats.get(),
                 .enemyStats = enemyStats.get(),
                 .cameraGroup = cameraGroup},
                [self] {
                  if (const std::shared_ptr<attack_detail> shown = self.lock()) shown->played();
                });
}

void attack_detail::played() {
  playing = false;
  // A run that ends after closing must not schedule another.
  if (!open) return;
  const std::weak_ptr<attack_detail> self = weak_from_this();
  // The timer is kept in a member so that remove() can let go of it. The callback still checks
  // that the preview exists and is open.
  replay = platform::timer::performWithDelay(replayPause, [self](const platform::TimerEvent&) {
    if (const std::shared_ptr<attack_detail> shown = self.lock(); shown && shown->open) shown->play();
  });
}

// ---- closing ----

void attack_detail::closeByBackdrop() {
  attacks::stop();
  // Cleared by hand so that remove() does not stop the attack a second time.
  playing = false;
  // Brings the detail panel back, which only this way of closing does; a plain remove() leaves its
  // fade alone. It comes before remove(), after which this object may be gone.
  widget::invoke(monDetailFade, "in");
  remove();
}

void attack_detail::remove() {
  if (!open) return;
  // Cleared at once, so a further call from a callback or from the destructor returns straight
  // away.
  open = false;
  // The menu list and the owner both give up their pointers below, so this one keeps the object
  // alive to the end of the function. When called from the destructor it is simply empty, where
  // shared_from_this() would throw.
  const std::shared_ptr<attack_detail> keep = weak_from_this().lock();
  replay.reset();
  if (playing) attacks::stop();
  playing = false;
  // Has to come after the attack is stopped and before the sprites are freed, because the battle
  // modules' fields point at them until then.
  unwire();
  playerStats.reset();
  enemyStats.reset();
  playerVivo.reset();
  enemyVivo.reset();
  // The texts go before the boxes and the group they were placed in.
  nameText.reset();
  dmgText.reset();
  enText.reset();
  hoardText.reset();
  descriptionText.reset();
  titleBar.reset();
  descriptionBox.reset();
  back.reset();
  if (platform::Group* own = group.get()) own->removeSelf();
  group = nullptr;
  backdrop.reset();
  data().delistMenu(this);
  hideMenus(false);
  // Last, because the owner may drop its pointer here, and by now the menus and the battle fields
  // are restored.
  widget::invoke(onRemove);
}
