#pragma once
// The card that shows one item in the item information and buy popups: a
// blue frame that swallows touches, the title, and the item's icon over a
// paged description, or for a wearable the player's avatar wearing it,
// turned by a tap on it or on its arrow. A second form explains fertility.
#include <memory>
#include <string>

#include "module/gui/class_box.h"
#include "module/pixelFont/text_box.h"
#include "platform/display.h"
#include "platform/handle.h"
#include "platform/json.h"
#include "scene/world/actor/avatar.h"

// The fertility form's texts in one language.
struct FertilityTexts {
  std::string_view language, title, description;
};
const FertilityTexts& fertilityTexts(std::string_view language);

// What the item card and the bag's preview share.
namespace item_card_text {
// The catalog text in the player's language; a text sent as one string stands as it is.
std::string inLanguage(const Json& entry, std::string_view key);
}  // namespace item_card_text

struct ItemCardOptions {
  Json itemId{};
  bool fertility = false;  // explain fertility instead of an item
  double width = 90;
  double height = 93;  // a wearable's frame is 80 tall
  double descriptionHeight = 33;
};

class item_card;

// The bag icon and the count beside it under the card's title, as the item
// popups show them; `plainHeight` is the frame height a plain item would get.
struct BagCount {
  platform::Image* icon = nullptr;  // lives as long as the group it stands in
  std::unique_ptr<pixel_font_box::TextBox> text;
};
BagCount makeBagCount(const item_card& card, double plainHeight, platform::Group& group, long long count);

// The card is the target of its avatar preview's layers.
class item_card final : public avatar::AvatarLayers, public ItemCardOptions {
 public:
  static std::unique_ptr<item_card> create(ItemCardOptions options, platform::Group& parent);
  ~item_card() override;
  item_card(const item_card&) = delete;
  item_card& operator=(const item_card&) = delete;

  // The preview's standing animation facing 1 to 4 ("5-1" to "5-4") on
  // every layer shown.
  void turnSprite(int direction);
  // Removes the texts, the pictures and the card's group.
  void remove();

  bool wearable = false;
  double frameHeight = 0;
  int direction = 1;  // of the preview
  platform::Handle<platform::Group> group;
  std::unique_ptr<class_box> frame;
  std::unique_ptr<pixel_font_box::TextBox> titleText;
  platform::Image* icon = nullptr;  // lives as long as group
  std::unique_ptr<class_box> descriptionBox;
  std::unique_ptr<pixel_font_box::TextBox> descriptionText;
  platform::Handle<platform::Group> avatarGroup;
  platform::Handle<platform::Image> turnArrow;

 private:
  explicit item_card(ItemCardOptions options) : ItemCardOptions(std::move(options)) {}
  void build(platform::Group& parent);
  void makeTitle(const std::string& title);
  void makeIcon(const std::string& path);
  void makeDescription(const std::string& text);
  void makePreview();
};
