#pragma once
// The popup that tells the player what they just received or gave: "You
// receive" or "You give", the item's or evo's name and icon, and for items
// the quantity. It changes no record; callers chain grants through onClose.
#include <functional>
#include <memory>
#include <string>

#include "module/grant_card.h"
#include "module/pixelFont/text_box.h"
#include "platform/json.h"

// The popup's texts in one language.
struct GrantTexts {
  std::string_view language, receive, give, newTitle;
};
// The texts in that language; "EN-US" for one the table does not hold.
const GrantTexts& grantTexts(std::string_view language);

struct GrantPopupOptions {
  std::string theType = "item";  // "item" (currencies and wearables too) or "mon"
  Json itemId{};
  Json evoId{};        // "mon": the species, for the name
  Json spriteId{};     // "mon": the evo's variant, else its species' sprite
  Json quantity{};     // items: the change, negative for "lose"; 0, "" or none show nothing
  std::string text{};  // "lose" for something taken away
  std::string sound = "collectItem";
  std::function<void()> onClose{};
  double width = 96;
  double height = 36;
  double alpha = 1;
};

class grantPopup final : public grant_card {
 public:
  // Opens the popup above everything, listed on the open menus.
  static std::shared_ptr<grantPopup> create(GrantPopupOptions options);
  ~grantPopup() override = default;

  // What the popup shows of its subject; public for the screens that test it.
  struct Subject {
    std::string name{};
    std::string category{};     // of an item; empty for an evo or an unknown item
    std::string subcategory{};  // of an accessory's part
  };
  const Subject& subject() const { return shown; }

  GrantPopupOptions options;
  double iconHeight = 0;  // H: the icon's height, 26 for a wearable
  double nameHeight = 0;  // N: the name block's height
  double iconMiddle = 0;  // from the frame's top
  std::unique_ptr<class_box> headStrip;
  std::unique_ptr<class_box> body;
  std::unique_ptr<pixel_font_box::TextBox> headText;
  std::unique_ptr<pixel_font_box::TextBox> nameText;
  std::unique_ptr<pixel_font_box::TextBox> quantityText;
  platform::Handle<platform::Group> iconRow;  // the icon and the quantity, centred in the body

 private:
  explicit grantPopup(GrantPopupOptions options);
  void build();
  void makeTexts();
  void makeIconRow();
  platform::Shape* makeIcon(platform::Group& row);
  void makeBoxes(platform::Group& boxes);
  void removeParts() override;

  Subject shown;
};
