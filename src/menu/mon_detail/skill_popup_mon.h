#pragma once
// The skill node popup of the growth view: what a node of the skill tree
// teaches (icon, name, paged description, an attack's damage and energy
// cost) and, where the evo and the panel allow, one LEARN or UNLEARN
// button that asks the server and hands its reply back. A tap on the dark
// backdrop or Escape closes it; listed on the open menus while open.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "data/screens.h"
#include "module/gui/class_box.h"
#include "module/gui/class_button.h"
#include "module/gui/class_touch_blocker.h"
#include "module/pixelFont/text_box.h"
#include "platform/display.h"
#include "platform/handle.h"
#include "platform/json.h"
#include "platform/listeners.h"
#include "platform/timer.h"

struct SkillPopupMonOptions {
  std::string viewMode = "vezuzera";  // the panel's: "vezuzera", "storage" or "catch"
  int level = 1;                      // the row of the tree
  int skillIndex = 1;                 // the node's place in its row's list
  Json boxData = Json::object();      // the node
  Json monData = Json::object();      // the evo
  bool trade = false;
  bool calledFromFirstEvoMenu = false;  // the read-only previews
  std::function<void()> whenDone{};     // once, however the popup closes
  std::function<void(const Json& reply)> onLearn{};
  std::function<void(const Json& reply)> onUnlearn{};
  double width = 110;
  double height = 91;
};

// The one button a node offers, and whether it acts.
struct SkillButton {
  enum class Kind { None, Learn, Unlearn };
  Kind kind = Kind::None;
  bool enabled = false;
};
SkillButton skillButtonOf(const SkillPopupMonOptions& options);
// The button's label in that language.
std::string_view skillButtonLabel(SkillButton::Kind kind, std::string_view language);

class skill_popup_mon final : public Menu,
                              public SkillPopupMonOptions,
                              public std::enable_shared_from_this<skill_popup_mon> {
 public:
  // How long a learn waits for its answer before the button works again.
  static constexpr double answerWait = 10000;

  // Opens the popup centred on the display, above everything made before it.
  static std::shared_ptr<skill_popup_mon> init(SkillPopupMonOptions options);
  ~skill_popup_mon() override;
  skill_popup_mon(const skill_popup_mon&) = delete;
  skill_popup_mon& operator=(const skill_popup_mon&) = delete;

  // Calls whenDone and takes away everything the popup made; only the first call does anything.
  void remove() override;
  bool isOpen() const { return open; }
  bool waiting() const { return learnBlocker != nullptr; }

  SkillButton button;
  bool preventKeys = false;
  std::unique_ptr<class_touch_blocker> backdrop;
  platform::Handle<platform::Group> group;
  std::unique_ptr<class_box> back;
  std::unique_ptr<class_box> titleBox;
  std::unique_ptr<class_box> descriptionBox;
  std::unique_ptr<class_box> statsBox;
  std::unique_ptr<pixel_font_box::TextBox> nameText;
  std::unique_ptr<pixel_font_box::TextBox> descriptionText;
  std::vector<std::unique_ptr<pixel_font_box::TextBox>> statsTexts;
  std::unique_ptr<class_button> actionButton;
  platform::Sprite* inProgress = nullptr;  // lives as long as actionButton
  std::unique_ptr<class_touch_blocker> learnBlocker;
  std::shared_ptr<Menu> unlearnPopup;

 private:
  explicit skill_popup_mon(SkillPopupMonOptions options) : SkillPopupMonOptions(std::move(options)) {}
  void build();
  void makeTitle(const Json* attack, const Json* ability, const std::string& language);
  void makeDescription(const Json& catalogEntry, const std::string& language);
  void makeStats(const Json& attack);
  void makeButton(bool isAttack, const std::string& language);
  void learn();
  void stopWaiting();
  void askUnlearn();
  void showAgain();
  Json request(std::string_view action) const;
  std::string nodeName(const std::string& language) const;

  bool open = false;
  platform::Subscription onKeyEvent;
  platform::ScopedTimer answerTimer;
};

// Makes the popup's record of the evo the server's answer: in the party
// entry with the same unique_id, when there is one.
void takeIntoParty(const Json& evoData);
