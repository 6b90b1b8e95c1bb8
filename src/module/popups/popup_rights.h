#pragma once
#include <memory>

#include "module/popups/popup_terms.h"

// The consent popup over three documents with one message and no links:
// the same options, Decline warning, Accept, Escape and remove as popup_terms.
class popup_rights final : public popup_terms {
 public:
  static std::shared_ptr<popup_rights> create(PopupTermsOptions options, platform::Group* parent = nullptr);

  std::vector<std::unique_ptr<pixel_font_box::TextBox>> documentNames;

 private:
  explicit popup_rights(PopupTermsOptions options) : popup_terms(std::move(options)) {}
  double messageHeight() const override { return 110; }
  void makeTitleExtras() override;
  void makeMessage() override;
};
