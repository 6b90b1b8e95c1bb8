/*
 * Shows one node of an evo's growth tree, an attack or an ability, and lets the player learn or
 * unlearn it through the server. build looks up the catalog entry, lays out the boxes and asks
 * skillButtonOf which button applies. Learning sends at once and blocks touches until a reply or a
 * timeout; unlearning hides the popup behind a confirmation first. Replies to both go through
 * installReply, which updates the party before the popup runs its callback and closes.
 */
#include "menu/mon_detail/skill_popup_mon.h"

#include <array>
#include <cctype>

#include "data/data.h"
#include "data/evo_records.h"
#include "menu/mon_detail/detail_popup.h"
#include "menu/mon_detail/growth_tree.h"
#include "menu/mon_detail/mon_detail_text.h"
#include "module/gui/class_popup.h"
#include "module/gui/popup_panel.h"
#include "module/gui/widget.h"
#include "module/hooks.h"
#include "module/language_table.h"
#include "module/net/client.h"
#include "module/net/socket_manager.h"
#include "module/pixelFont/pixel_font_box.h"
#include "module/text_color.h"
#include "platform/console.h"

namespace {

using mon_detail_text::field;
using mon_detail_text::localized;
using pixel_font_box::Align;

constexpr double innerWidth = 102;
// The rows stack with gaps of 3: title 5 to 19, description 22 to 68, bottom row 71 to 87. A
// changed height moves each top below it.
constexpr double titleTop = 5;
constexpr double titleHeight = 14;
// Two more than the title's height, so the icon, centred on the title box, stands out by 1 above
// and below.
constexpr double iconSide = 16;
constexpr double descriptionTop = 22;
constexpr double descriptionHeight = 46;
constexpr int descriptionLines = 5;
constexpr double bottomRow = 71;
constexpr double buttonHeight = 16;
constexpr double progressSide = 14;

struct ButtonLabels {
  std::string_view language, learn, unlearn;
};

// The size is written out: a thirteenth language does not compile until the 12 is raised, and a
// size above the number of rows would leave blank entries at the end.
constexpr std::array<ButtonLabels, 12> labels{{
    {"EN-US", "LEARN", "UNLEARN"},
    {"DE", "LERNEN", "VERLERNE"},
    {"ES", "APRENDER", "DESAPRENDE"},
    {"FR", "APPRENDRE", "DÉSAPPREND"},
    {"IT", "IMPARARE", "DISIMPARA"},
    {"NL", "LEREN", "ONTLEER"},
    {"PT-PT", "APRENDER", "ESQUECE"},
    {"PT-BR", "APRENDER", "DESAPRENDA"},
    {"RU", "УЧИТЬСЯ", "ЗАБУДЬТЕ"},
    {"SV", "LÄRA SIG", "AVLÄR"},
    {"PL", "UCZYĆ SIĘ", "ODUCZ"},
    {"TR", "ÖĞREN", "UNUT"},
}};

std::string upper(std::string text) {
  // Works byte by byte, so in the default C locale ASCII letters change and the bytes of a UTF-8
  // letter such as é stay as they are. The cast to unsigned char is needed because toupper is
  // undefined for negative values other than EOF.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The confirmation, or the plain popup in its words while the screen is not built.
std::shared_ptr<Menu> skillUnlearnPopup(const hooks::SkillUnlearnOptions& options) {
  // Both branches get the same two callbacks, with onRemove passed as onCancel to the plain popup,
  // so askUnlearn need not know which one opened.
  if (const auto& slot = hooks::slots().evoPanel.newSkillUnlearnPopup) return slot(options);
  platform::console::print("Not available yet: the unlearn confirmation; a plain popup asks instead");
  return class_popup::create({.title = "UNLEARN " + upper(options.abilityName) + "?",
                              .centerButtonText = " 1 - Confirm",
                              .centerButtonFunction = options.centerButtonFunction,
                              .onCancel = options.onRemove});
}

// The newest handler of the action wins; a reply that comes after the popup
// closed still updates the party's copy of the evo.
void installReply(std::string_view action, const std::weak_ptr<skill_popup_mon>& popup,
                  void (*onReply)(skill_popup_mon& popup, const Json& reply)) {
  const auto& link = client::socket();
  if (!link) return;
  // The handler can outlive the popup, so it holds a weak pointer. onReply is a plain function
  // pointer: the lambdas passed for it can capture nothing and get the popup as their argument.
  link->functionList().set(std::string(action), [popup, onReply](Json& reply) {
    const Json* evoData = json::find(reply, "evoData");
    // A reply without a record is logged and changes nothing else; a learn in progress then goes
    // on waiting until its timer ends it.
    if (evoData == nullptr || !evoData->is_object())
      return platform::console::print("Reply without an evo record: " + json::getString(reply, "action"));
    // Done before onReply, so the opener's callback already finds the new record in the party.
    takeIntoParty(*evoData);
    if (const std::shared_ptr<skill_popup_mon> open = popup.lock(); open && open->isOpen())
      onReply(*open, reply);
  });
}

}  // namespace

SkillButton skillButtonOf(const SkillPopupMonOptions& options) {
  // Holds the box position picked at this level, or nothing while the level is still open.
  const auto chosen = growth_tree::learnedAt(options.monData, options.level);
  // An evo without the field has all its points.
  const long long fertility = json::getInt(options.monData, "fertility", 5);
  // With lvl 12, a node of level 10 is enabled and one of level 15 is grey. Fertility counts just
  // for a level with a pick: at 0 points unlearning is grey, while learning at an open level is
  // not affected.
  const bool enabled = options.level <= json::getInt(options.monData, "lvl") && !(chosen && fertility == 0);
  const bool preview = options.calledFromFirstEvoMenu;
  if (chosen) {
    // Once a level has its pick, that box alone can offer a button; the other boxes of the level
    // show none. The pick of level 1 stays for good, as it gets no button either.
    const bool unlearns = json::getInt(options.boxData, "boxPosition") == *chosen && options.level > 1 &&
                          !preview && options.viewMode != "catch" && !options.trade;
    return unlearns ? SkillButton{SkillButton::Kind::Unlearn, enabled} : SkillButton{};
  }
  // Only an owned evo learns: not one being caught, shown in a preview or traded.
  const bool owned = options.viewMode == "vezuzera" || options.viewMode == "storage";
  return owned && !preview && !options.trade ? SkillButton{SkillButton::Kind::Learn, enabled} : SkillButton{};
}

std::string_view skillButtonLabel(SkillButton::Kind kind, std::string_view language) {
  const ButtonLabels& words = language_table::pick(labels, language);
  return kind == SkillButton::Kind::Unlearn ? words.unlearn : words.learn;
}

void takeIntoParty(const Json& evoData) {
  const std::string uniqueId = field(evoData, "unique_id");
  Json& party = data().playerParty;
  // An empty id has to stop here: it would equal the empty text that field gives for party entries
  // without an id and overwrite them.
  if (uniqueId.empty() || !party.is_array()) return;
  for (Json& entry : party)
    if (field(entry, "unique_id") == uniqueId) entry = evoData;
}

std::shared_ptr<skill_popup_mon> skill_popup_mon::init(SkillPopupMonOptions options) {
  std::shared_ptr<skill_popup_mon> made(new skill_popup_mon(std::move(options)));
  // Runs after the shared_ptr exists, since build passes shared_from_this to the menu list.
  made->build();
  return made;
}

skill_popup_mon::~skill_popup_mon() {
  remove();
}

void skill_popup_mon::build() {
  open = true;
  Data& d = data();
  d.menus.push_back(shared_from_this());
  detail_popup::Frame frame = detail_popup::make(width, height, [this] { remove(); });
  backdrop = std::move(frame.backdrop);
  back = std::move(frame.back);
  platform::Group* own = frame.group;
  group = own;
  const std::string language = d.playerLanguage();
  // A type other than "attack", or a missing one, is treated as an ability, so at most one of the
  // two pointers below is set.
  const bool isAttack = json::getString(boxData, "type") == "attack";
  const Json* id = json::find(boxData, "id");
  const Json* attack = isAttack && id != nullptr ? evo_records::attack(*id) : nullptr;
  const Json* ability = !isAttack && id != nullptr ? evo_records::ability(*id) : nullptr;
  // An unknown id does not stop the popup: it opens with an empty name and description and without
  // the stats box.
  if (attack == nullptr && ability == nullptr)
    platform::console::print("Skill popup: no " + std::string(isAttack ? "attack " : "ability ") +
                             field(boxData, "id"));
  makeTitle(attack, ability, language);
  makeDescription(attack != nullptr ? *attack : ability != nullptr ? *ability : Json::object(), language);
  if (attack != nullptr) makeStats(*attack);
  // Decided once, from the options as they are at opening; makeButton and the touch handler both
  // work from this stored result.
  button = skillButtonOf(*this);
  if (button.kind != SkillButton::Kind::None) makeButton(isAttack, language);
  // The second function reports preventKeys, which askUnlearn raises while the confirmation is in
  // front.
  onKeyEvent = popup_panel::closeOnEscape([this] { remove(); }, [this] { return preventKeys; });
}

std::string skill_popup_mon::nodeName(const std::string& language) const {
  const Json* id = json::find(boxData, "id");
  const bool isAttack = json::getString(boxData, "type") == "attack";
  // Looked up again on each call, so the title and the later confirmation need no stored catalog
  // pointer; an unknown node gives an empty name.
  const Json* entry = id == nullptr ? nullptr
                      : isAttack    ? evo_records::attack(*id)
                                    : evo_records::ability(*id);
  return entry != nullptr ? localized(*entry, isAttack ? "attack_name" : "ability_name", language) : "";
}

void skill_popup_mon::makeTitle(const Json* attack, const Json* ability, const std::string& language) {
  titleBox = class_box::create({.width = innerWidth,
                                .height = titleHeight,
                                .xPosition = width / 2,
                                .yPosition = titleTop,
                                .anchorX = 0.5,
                                .sheetImageName = "whiteBoxSheet"},
                               group.get());
  const std::string icon =
      attack != nullptr ? "assets/images/badges/" + field(*attack, "atk_type") + "_framed.png"
      : ability != nullptr
          ? "assets/images/gui/icon/button/skill_ability_" + field(*ability, "ability_id") + "_16x16.png"
          : "";
  if (!icon.empty()) {
    platform::Image* image = platform::newImageRect(titleBox->group.get(), icon, iconSide, iconSide);
    image->x = iconSide / 2 - 1;
    image->y = titleHeight / 2;
  }
  // The name gets what the icon leaves, 102 - 16 = 86, and is centred in that part at 16 + 43 = 59
  // instead of in the whole box.
  const double rest = innerWidth - iconSide;
  nameText = pixel_font_box::newTextBox("font_5normal_outlined", nodeName(language),
                                        {.width = rest,
                                         .layer = titleBox->group.get(),
                                         .literal = true,
                                         .textCutOff = true,
                                         .textCutOffText = "..."});
  nameText->setPosition(iconSide + rest / 2, titleHeight / 2, 0.5, 0.5);
  nameText->drawText();
}

void skill_popup_mon::makeDescription(const Json& catalogEntry, const std::string& language) {
  descriptionBox = class_box::create({.width = innerWidth,
                                      .height = descriptionHeight,
                                      .xPosition = width / 2,
                                      .yPosition = descriptionTop,
                                      .anchorX = 0.5,
                                      .sheetImageName = "whiteBoxSheet"},
                                     group.get());
  descriptionText = pixel_font_box::newTextBox("font_5normal_box",
                                               inBlack(localized(catalogEntry, "description", language)),
                                               {.width = innerWidth - 6,
                                                .textAlign = Align::Left,
                                                .displayedLinesNum = descriptionLines,
                                                .layer = descriptionBox->group.get(),
                                                .letterBlending = pixel_font_box::pagedReveal()});
  descriptionText->setPosition(3, 2, 0, 0);
  descriptionText->drawText();
  descriptionText->start();
  descriptionText->startButton();
}

void skill_popup_mon::makeStats(const Json& attack) {
  statsBox = class_box::create(
      {.width = 46, .height = 16, .xPosition = 4, .yPosition = bottomRow, .sheetImageName = "whiteBoxSheet"},
      group.get());
  const std::pair<const char*, std::string> lines[] = {{"DMG", field(attack, "dmg")},
                                                       {"EN", field(attack, "en_cost")}};
  double y = 2;
  for (const auto& [label, value] : lines) {
    // Two texts a row: the label starts at 3 and the value ends at 43, which keeps a margin of 3
    // on both sides of the 46 wide box. The rows sit at y 2 and 9. A field the attack lacks leaves
    // its value blank beside the label.
    for (const bool isLabel : {true, false}) {
      auto text = pixel_font_box::newTextBox(
          "font_5normal", inBlack(isLabel ? label : value),
          {.textAlign = isLabel ? Align::Left : Align::Right, .layer = statsBox->group.get()});
      text->setPosition(isLabel ? 3 : 43, y, isLabel ? 0 : 1, 0);
      text->drawText();
      statsTexts.push_back(std::move(text));
    }
    y += 7;
  }
}

void skill_popup_mon::makeButton(bool isAttack, const std::string& language) {
  // An attack shares the row with its stats box, which ends at 50; the button, 52 wide around 80,
  // spans 54 to 106. An ability has the row to itself. The width is also part of the picture's
  // name, green_52x16 or green_102x16, so another width needs a picture to match.
  const double buttonWidth = isAttack ? 52 : innerWidth;
  const double x = isAttack ? 80 : width / 2;
  actionButton = class_button::create({.width = buttonWidth,
                                       .height = buttonHeight,
                                       .xPosition = x,
                                       .yPosition = bottomRow,
                                       .anchorX = 0.5,
                                       .imageBackPath = "assets/images/gui/button/green_" +
                                                        std::to_string(static_cast<int>(buttonWidth)) + "x16",
                                       .titleText = std::string(skillButtonLabel(button.kind, language)),
                                       .grayScale = !button.enabled,
                                       .touchSound = button.enabled ? "tap" : "tap3",
                                       .onTouch =
                                           [this](const platform::TouchEvent&) {
                                             // The handler checks for itself: a touch on a grey
                                             // button, or a second one while an answer is due,
                                             // sends nothing.
                                             if (!button.enabled || waiting()) return;
                                             if (button.kind == SkillButton::Kind::Learn) return learn();
                                             askUnlearn();
                                           }},
                                      group.get());
}

Json skill_popup_mon::request(std::string_view action) const {
  // A record without an id sends null in its place, so the request keeps the same fields for both
  // actions.
  const Json* uniqueId = json::find(monData, "unique_id");
  return {{"action", action},
          {"space", "user"},
          {"uniqueId", uniqueId != nullptr ? *uniqueId : Json()},
          {"skillLevel", level},
          {"skillIndex", skillIndex}};
}

void skill_popup_mon::learn() {
  learnBlocker = class_touch_blocker::create({.background = "empty"});
  actionButton->displayText(false);
  inProgress =
      platform::newSprite(actionButton->group.get(),
                          platform::ImageSheet::grid("assets/images/gui/animation/in_progress.png",
                                                     progressSide, progressSide, 4, 4 * progressSide),
                          {{.name = "progress", .start = 1, .count = 4, .time = 300}});
  inProgress->x = actionButton->width / 2;
  inProgress->y = buttonHeight / 2;
  inProgress->play();
  client::send(request("userUpdateEvoGrowth"));
  installReply("userUpdateEvoGrowth", weak_from_this(), [](skill_popup_mon& popup, const Json& reply) {
    // The wait ends before the callback, so the opener's code runs with the touch blocker and
    // timer gone. If that code closes the popup itself, the remove below returns at once.
    popup.stopWaiting();
    widget::invoke(popup.onLearn, reply);
    popup.remove();
  });
  // Captures a plain `this`, which relies on stopWaiting resetting the timer when the popup
  // closes. After a timeout the popup stays open and the reply handler stays installed, so a late
  // answer still completes the learning.
  answerTimer = platform::timer::performWithDelay(answerWait, [this](const platform::TimerEvent&) {
    platform::console::print("Skill popup: no answer to userUpdateEvoGrowth after 10 s");
    stopWaiting();
  });
}

void skill_popup_mon::stopWaiting() {
  // Called by the reply, the timer and remove, also when nothing is waiting, so each step has to
  // cope with null. Clearing inProgress keeps a later call from removing the sprite twice.
  answerTimer.reset();
  learnBlocker.reset();
  if (inProgress != nullptr) inProgress->removeSelf();
  inProgress = nullptr;
  if (actionButton) actionButton->displayText(true);
}

void skill_popup_mon::askUnlearn() {
  // Hidden, not removed, so that showAgain can bring the same popup back when the confirmation is
  // dismissed.
  if (platform::Group* own = group.get()) own->isVisible = false;
  if (backdrop && backdrop->group) backdrop->group->isVisible = false;
  preventKeys = true;
  // The popup owns the confirmation, whose callbacks hold this pointer; a shared one would make
  // the two keep each other alive.
  const std::weak_ptr<skill_popup_mon> self = weak_from_this();
  // Built now and copied into the callback, so confirming can send it without reaching into the
  // popup.
  const Json sent = request("userRemoveSkill");
  unlearnPopup = skillUnlearnPopup({.abilityName = nodeName(data().playerLanguage()),
                                    .centerButtonFunction =
                                        [self, sent] {
                                          client::send(sent);
                                          installReply("userRemoveSkill", self,
                                                       [](skill_popup_mon& popup, const Json& reply) {
                                                         popup.backdrop.reset();
                                                         widget::invoke(popup.onUnlearn, reply);
                                                         popup.remove();
                                                       });
                                        },
                                    .onRemove =
                                        [self] {
                                          if (const std::shared_ptr<skill_popup_mon> popup = self.lock())
                                            popup->showAgain();
                                        }});
}

void skill_popup_mon::showAgain() {
  unlearnPopup.reset();
  // Closing the popup also removes the confirmation, which may call back here; with open already
  // false, nothing is made visible again.
  if (!open) return;
  if (platform::Group* own = group.get()) own->isVisible = true;
  // The unlearn reply drops the backdrop ahead of the rest, so it can be gone while the popup is
  // still open.
  if (backdrop && backdrop->group) backdrop->group->isVisible = true;
  preventKeys = false;
}

void skill_popup_mon::remove() {
  if (!open) return;
  open = false;
  // Holds the popup until the function ends, since delistMenu and whenDone may drop references to
  // it. Called from the destructor, it is empty.
  const std::shared_ptr<skill_popup_mon> keep = weak_from_this().lock();
  onKeyEvent.reset();
  // Has to come before actionButton is reset, because the progress sprite sits in the button's
  // group.
  stopWaiting();
  // Taken out of the member first: if the confirmation calls showAgain while it closes, the reset
  // there finds nothing, and the local pointer keeps the confirmation alive until its remove
  // returns.
  if (const std::shared_ptr<Menu> confirmation = std::exchange(unlearnPopup, nullptr)) confirmation->remove();
  statsTexts.clear();
  descriptionText.reset();
  nameText.reset();
  actionButton.reset();
  statsBox.reset();
  descriptionBox.reset();
  titleBox.reset();
  back.reset();
  backdrop.reset();
  if (platform::Group* own = group.get()) own->removeSelf();
  data().delistMenu(this);
  // Runs last, after onLearn or onUnlearn when a reply closed the popup, and also on a plain
  // close; the open flag keeps it to one call.
  widget::invoke(whenDone);
}
