/*
 * Shows news posts in a scrolling panel over a backdrop and closes it again. init puts the object
 * under shared ownership first, since build needs shared_from_this. build then works inwards: the
 * box, the list in the box's content group, the posts in the list, and last the key listener. The
 * backdrop's callback and a released Escape both end in remove, which acts only while open is set.
 */
#include "menu/news/news.h"

#include "data/data.h"
#include "module/gui/popup_panel.h"
#include "module/pixelFont/pixel_font_box.h"
#include "platform/console.h"
#include "platform/runtime.h"

namespace {

constexpr double screenMargin = 8;  // the box is the screen's height less this
constexpr double contentInset = 3;
constexpr double headlineY = 6;
constexpr std::size_t mostPosts = 100;

}  // namespace

std::shared_ptr<news> news::init(NewsOptions options) {
  std::shared_ptr<news> panel(new news(std::move(options)));
  panel->build();
  return panel;
}

void news::build() {
  const Data& d = data();
  open = true;
  platform::Group* own = popup_panel::openOnBackdrop(shared_from_this(), backdrop, [this] { remove(); });
  group = own;
  back = class_box::create({.width = width,
                            .height = d.displayHeight - screenMargin,
                            .xPosition = d.displayCenterX,
                            .yPosition = d.displayCenterY,
                            .anchorX = 0.5,
                            .anchorY = 0.5,
                            .sheetImageName = "blueBoxSheet",
                            .contentBoundaries = {contentInset, contentInset, contentInset, contentInset},
                            .touchBlocker = true},
                           own);
  makeList();
  makePosts();
  onKeyEvent =
      platform::runtime().addKeyListener([this](const platform::KeyEvent& event) { return key(event); });
}

void news::makeList() {
  const platform::Container& content = *back->contentGroup;
  list = &::scrollView::create({.width = content.width,
                                .height = content.height,
                                .hideBackground = true,
                                .horizontalScrollDisabled = true},
                               back->contentGroup);
  platform::Container& window = list->window();
  window.anchorX = window.anchorY = 0;
  window.x = window.y = 0;
  headline = pixel_font_box::newTextBox("font_7normal_outlined", "NEWS");
  list->insert(*headline->getGroup());
  // Centred on the list's window, so the list has to exist before the headline is placed.
  headline->setPosition(list->window().width / 2, headlineY, 0.5, 0);
  headline->drawText();
}

void news::makePosts() {
  const std::vector<const Json*> given = json::listed(newsData);
  if (given.size() > mostPosts) platform::console::print("News: only the first 100 posts are shown");
  double top = postsTop;
  for (const Json* entry : given) {
    // The limit counts posts made, not entries read, so skipped entries take no place.
    if (posts.size() == mostPosts) break;
    if (!entry->is_object()) {
      platform::console::print("News: a post that is not a record: " + json::dump(*entry));
      continue;
    }
    posts.push_back(post::create({.postData = *entry, .width = list->window().width, .y = top}, *list));
    // The next post starts below the real height of this one: a first post at 30 that is 60 high
    // puts the second at 94.
    top += posts.back()->height() + postGap;
  }
}

bool news::key(const platform::KeyEvent& event) {
  // True is returned only when the panel closes. With blockEscape set the key is left alone, so a
  // child can use it.
  if (event.phase != platform::KeyPhase::Up || event.keyName != "escape" || blockEscape) return false;
  remove();
  return true;
}

void news::remove() {
  if (!open) return;
  open = false;
  // Delisting or dropping a callback may release the last outside owner; keep holds the panel
  // until the end.
  const std::shared_ptr<news> keep = shared_from_this();
  onKeyEvent.reset();
  headline.reset();
  // The posts and the headline lie in the list, and the list lies in the box, so they go from the
  // inside out.
  posts.clear();
  list = nullptr;
  back.reset();
  backdrop.reset();
  data().delistMenu(this);
  if (platform::Group* own = group.get()) own->removeSelf();
  group = nullptr;
}
