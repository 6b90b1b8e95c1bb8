#pragma once
// The starter choice: up to three starter evos as cards; a card opens its
// preview in the read-only detail panel with a button that chooses it. The
// back button leaves the preview, and on the cards page cancels. Listed on
// the open menus, so the reset after a lost link takes it down (calling
// neither callback); no Escape.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/screens.h"
#include "menu/choose_first_evo/first_evo_box.h"
#include "menu/mon_detail/panel_right.h"
#include "module/gui/class_button.h"
#include "module/gui/class_touch_blocker.h"
#include "module/pixelFont/text_box.h"
#include "platform/display.h"
#include "platform/handle.h"
#include "platform/json.h"

// The headline over the cards in that language.
std::string_view chooseFirstEvoHeadline(std::string_view language);

struct ChooseFirstEvoOptions {
  Json starterEvoData = Json::array();  // in card order
  std::function<void(int card)> onAccept{};
  std::function<void()> onCancel{};
};

class choose_first_evo final : public Menu,
                               public ChooseFirstEvoOptions,
                               public std::enable_shared_from_this<choose_first_evo> {
 public:
  static constexpr int mostCards = 3;

  static std::shared_ptr<choose_first_evo> create(ChooseFirstEvoOptions options);
  ~choose_first_evo() override;
  choose_first_evo(const choose_first_evo&) = delete;
  choose_first_evo& operator=(const choose_first_evo&) = delete;

  // Shows the preview page for that card (1-based).
  void openPreview(int index);
  // Takes everything down; calls neither callback. Only the first call does anything.
  void remove() override;
  bool isOpen() const { return open; }
  bool previewShown() const { return previewPage && previewPage->isVisible; }

  int selectedIndex = 0;
  std::unique_ptr<class_touch_blocker> backdrop;
  platform::Handle<platform::Group> group;
  platform::Handle<platform::Group> choicePage;
  platform::Handle<platform::Group> previewPage;
  std::unique_ptr<pixel_font_box::TextBox> headline;
  FirstEvoDeck deck;
  std::vector<std::unique_ptr<first_evo_box>> cards;
  std::unique_ptr<class_button> backButton;
  std::unique_ptr<panel_right> panel;
  std::unique_ptr<class_button> acceptButton;

 private:
  explicit choose_first_evo(ChooseFirstEvoOptions options) : ChooseFirstEvoOptions(std::move(options)) {}
  void build();
  void makeCards();
  void makePreview(const Json& evo);
  void back();
  void accept();
  std::string acceptText(const Json& evo) const;

  bool open = false;
};
