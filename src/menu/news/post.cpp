/*
 * Draws one news post as a card: headline, date and body in a group of their own, with a box
 * behind them. makeText returns each text already drawn, so build can read the headline's height
 * to place the date and body, and then size the box from the texts. height also tells the caller
 * where the next post may start.
 */
#include "menu/news/post.h"

#include <string>

#include "module/pixelFont/pixel_font_box.h"
#include "module/text_color.h"
#include "platform/utf8.h"

namespace {

constexpr double inset = 4;
constexpr double headlineTop = 3;
constexpr double dateGap = 3;   // from the headline's bottom to the date's top
constexpr double bodyGap = 11;  // from the headline's bottom to the body's top
constexpr double extraHeight = 22;
constexpr platform::utf8::Position dateCharacters = 10;

}  // namespace

std::unique_ptr<post> post::create(PostOptions options, ::scrollView& list) {
  std::unique_ptr<post> made(new post(std::move(options)));
  made->build(list);
  return made;
}

post::~post() {
  remove();
}

void post::build(::scrollView& list) {
  platform::Group* own = platform::newGroup(nullptr);
  group = own;
  list.insert(*own);
  own->y = y;
  headline = makeText("font_7normal_outlined", json::getString(postData, "headline"), headlineTop);
  const double headlineBottom = headlineTop + headline->height;
  // Keeps the first ten characters of the date, counted from 1 and as characters, not bytes.
  date = makeText("font_5normal",
                  inBlack(platform::utf8::sub(json::getString(postData, "postdate"), 1, dateCharacters)),
                  headlineBottom + dateGap);
  body = makeText("font_5normal_box", inBlack(json::getString(postData, "body")), headlineBottom + bodyGap);
  // Sized by the texts, so made after them and put behind.
  back = class_box::create({.width = width, .height = height(), .sheetImageName = "whiteBoxSheet"}, own);
  back->group->toBack();
}

std::unique_ptr<pixel_font_box::TextBox> post::makeText(const char* font, const std::string& text,
                                                        double top) {
  auto box = pixel_font_box::newTextBox(
      font, text,
      {.width = width - 2 * inset, .textAlign = pixel_font_box::Align::Left, .layer = group.get()});
  box->setPosition(inset, top, 0, 0);
  box->drawText();
  return box;
}

double post::height() const {
  // A headline 10 high and a body 30 high give 62. The body then ends at 3 + 10 + 11 + 30 = 54,
  // which leaves 8 below it. The date adds nothing, as it fits in the gap above the body.
  return (headline ? headline->height : 0) + (body ? body->height : 0) + extraHeight;
}

void post::remove() {
  headline.reset();
  date.reset();
  body.reset();
  back.reset();
  if (platform::Group* own = group.get()) own->removeSelf();
  group = nullptr;
}
