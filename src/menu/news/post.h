#pragma once
// A row of the news panel: one post's headline, date and body on a white box.
#include <memory>

#include "module/gui/class_box.h"
#include "module/gui/scrollView.h"
#include "module/pixelFont/text_box.h"
#include "platform/display.h"
#include "platform/handle.h"
#include "platform/json.h"

struct PostOptions {
  Json postData = Json::object();  // {headline, body, postdate}
  double width = 160;
  double y = 0;
};

class post : public PostOptions {
 public:
  static std::unique_ptr<post> create(PostOptions options, ::scrollView& list);
  ~post();
  post(const post&) = delete;
  post& operator=(const post&) = delete;

  // The headline's height plus the body's plus 22.
  double height() const;
  void remove();

  platform::Handle<platform::Group> group;
  std::unique_ptr<class_box> back;
  std::unique_ptr<pixel_font_box::TextBox> headline;
  std::unique_ptr<pixel_font_box::TextBox> date;
  std::unique_ptr<pixel_font_box::TextBox> body;

 private:
  explicit post(PostOptions options) : PostOptions(std::move(options)) {}
  void build(::scrollView& list);
  std::unique_ptr<pixel_font_box::TextBox> makeText(const char* font, const std::string& text, double y);
};
