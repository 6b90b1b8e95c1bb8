#pragma once
// The upper part of the bag's commander: the selected item's icon, name,
// placed mark, owned count and paged description, and for an egg the gene
// pool of its two parents.
#include <memory>
#include <string>

#include "module/gui/class_box.h"
#include "module/pixelFont/text_box.h"
#include "platform/display.h"
#include "platform/handle.h"
#include "platform/json.h"

struct PreviewOptions {
  double xPosition = 0;
  double yPosition = 0;
  double width = 104;
  double height = 80;
  Json shopData{};
  std::string inventoryMode = "bag";
};

class class_preview : public PreviewOptions {
 public:
  static std::unique_ptr<class_preview> create(PreviewOptions options, platform::Group& parent);
  ~class_preview();
  class_preview(const class_preview&) = delete;
  class_preview& operator=(const class_preview&) = delete;

  // Shows the item of that catalog entry and owned record (nullptr: none).
  void setView(const Json& itemCatalogData, const Json* itemUserData);
  // Rebuilds the description box, the owned count, the description and
  // for an egg the gene-pool box.
  void callTextBox(bool egg);
  void setVisibility(double alpha, bool hitTestable = false);
  void remove();

  // The count the preview shows of an item: a bundle's contents, the
  // record's quantity, or what the player owns of the record's item.
  static long long ownedCount(const Json& itemCatalogData, const Json* itemUserData);
  // "GEN POOL:", a line break and both parents' species codes and public ids.
  static std::string genePoolText(const Json& itemCatalogData, const Json& egg);

  platform::Handle<platform::Group> group;
  std::unique_ptr<class_box> iconBox;
  platform::Image* icon = nullptr;
  std::unique_ptr<pixel_font_box::TextBox> nameText;
  platform::Image* placedMark = nullptr;
  std::unique_ptr<pixel_font_box::TextBox> placedText;
  // The changing part.
  std::unique_ptr<class_box> descriptionBox;
  platform::Image* countIcon = nullptr;
  std::unique_ptr<pixel_font_box::TextBox> countText;
  std::unique_ptr<pixel_font_box::TextBox> descriptionText;
  std::unique_ptr<class_box> genePoolBox;
  std::unique_ptr<pixel_font_box::TextBox> genePoolShown;

 private:
  explicit class_preview(PreviewOptions options) : PreviewOptions(std::move(options)) {}
  void build(platform::Group& parent);
  void clearChanging();
  void showPlaced(const Json* itemUserData);

  bool open = false;
};
