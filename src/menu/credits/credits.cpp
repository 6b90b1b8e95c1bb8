// The credits roll.
#include "menu/credits/credits.h"

#include "data/data.h"
#include "menu/settings/settings_records.h"
#include "module/pixelFont/pixel_font_box.h"
#include "platform/runtime.h"

namespace {

constexpr double viewTop = 4;
// At the default height of 130 the view is 122 high, and starting at 4 it ends at 126, so 4 stay
// free at the bottom too.
constexpr double viewShorter = 8;
constexpr double logoGap = 2;
constexpr double logoLeft = 5;  // the logo sits this far left of the middle
// Added to the text's height to give the distance the roll travels before it starts again.
constexpr double textPastEnd = 155;

}  // namespace

std::string credits::creditsText() {
  return "Credits/n/n/n"
         "Game Development/n/nMara Veldt/nJonas Orrin/n/n/n/n"
         "Artists/n/nIlse Brandvik/nTeo Marchetti/nNadia Kowal/nRuben Aalto/nSanne Droste/n/n/n/n"
         "Music/n/nOskar Lindqvist/n/n/n/n"
         "Special Thanks/n/nEmma Hollis/nLiam Parvez/nZoe Tanaka/nFelix Moreau/nAva Lindgren/nNoah Baptiste/n"
         "Mia Schreiber/nLuca Ferri/nHana Novak/nElias Dunmore/nIris Calloway/nMilo Varga/nThe Tile Makers "
         "Guild/n"
         "All our Early Access members/n/nAnd finally, our loved ones/n/n/n/n/n";
}

// build calls shared_from_this and weak_from_this, which work only once a shared_ptr owns the
// object. That is why it runs here and not in the constructor.
std::shared_ptr<credits> credits::create(CreditsOptions options) {
  std::shared_ptr<credits> screen(new credits(options));
  screen->build();
  return screen;
}

credits::~credits() {
  remove();
}

void credits::build() {
  Data& d = data();
  open = true;
  // The other menus are hidden before the credits are listed, so this call doesn't take in the
  // credits themselves.
  settings_records::showMenus(false);
  d.menus.push_back(shared_from_this());
  group = platform::newGroup(nullptr);
  group->xScale = group->yScale = d.scaleN;
  // The callbacks below hold the screen weakly. A shared pointer in them would form a cycle, since
  // the screen owns the parts that keep them, and it would never be freed.
  const std::weak_ptr<credits> self = weak_from_this();
  backdrop = class_touch_blocker::create({.background = "black",
                                          .alpha = 0.5,
                                          .touchCallback =
                                              [self] {
                                                if (const auto screen = self.lock()) screen->remove();
                                              }},
                                         group.get());
  box = class_box::create({.width = width,
                           .height = height,
                           .xPosition = d.displayCenterX,
                           .yPosition = d.displayCenterY - height / 2,
                           .anchorX = 0.5,
                           .alpha = 0.8,
                           .sheetImageName = "blueBoxSheet",
                           .touchBlocker = true},
                          group.get());
  ::scrollView& view = ::scrollView::create({.left = 0,
                                             .top = viewTop,
                                             .width = width,
                                             .height = height - viewShorter,
                                             .listener =
                                                 [self](const ScrollViewEvent& event) {
                                                   if (const auto screen = self.lock())
                                                     screen->touched(event.touch);
                                                 },
                                             .hideBackground = true,
                                             .horizontalScrollDisabled = true,
                                             .friction = 0.972},
                                            box->group.get());
  scroll = &view;
  fill();
  startRoll();
  deco = platform::newImage(box->group.get(), "menu/credits/zived_deco.png", width, height);
  deco->anchorX = deco->anchorY = 1;
  // This listener captures a bare this, so it depends on remove resetting onKeyEvent before the
  // screen goes away.
  onKeyEvent =
      platform::runtime().addKeyListener([this](const platform::KeyEvent& event) { return key(event); });
  setPosition(0, 0);
}

// Lays the roll out from top to bottom and then hands it to the scroll view. At a height of 130
// the text starts at 130 - 12 = 118. If it is 400 high, the logo's top is at 118 + 400 + 2 = 520,
// and a logo 30 high gives a scroll height of 520 + 30 + 130 = 680. The text must be drawn first
// because the logo's place is worked out from its height.
void credits::fill() {
  content = platform::newGroup(box->group.get());
  text = pixel_font_box::newTextBox("font_5normal_box", creditsText(),
                                    {.letterSpacing = 1, .wordSpacing = 3, .layer = content.get()});
  text->setPosition(width / 2, height - textBelowTop, 0.5, 0);
  text->drawText();
  logo = platform::newImage(content.get(), "menu/credits/logo.png");
  logo->anchorY = 0;
  logo->x = width / 2 - logoLeft;
  logo->y = height - textBelowTop + text->height + logoGap;
  const double end = logo->y + logo->height + height;
  scroll->insert(*content);
  scroll->setScrollHeight(end);
}

// Also called after a touch to carry on; the view keeps its own position, so the roll resumes
// where it was left.
void credits::startRoll() {
  const std::weak_ptr<credits> self = weak_from_this();
  roll = platform::timer::performWithDelay(tickMs,
                                           [self](const platform::TimerEvent&) {
                                             if (const auto screen = self.lock()) screen->tick();
                                           },
                                           {.iterations = 0});
}

void credits::tick() {
  platform::Group& view = scroll->getView();
  double y = view.y - step;
  // The first test catches a view dragged too far down: let go at 10, it would move to 9.85 and
  // goes to 2 instead. The second ends a round: with a text 400 high, the first y below -555
  // becomes 2.
  if (y > restart || y < -(text->height + textPastEnd)) y = restart;
  view.y = y;
}

void credits::touched(const platform::TouchEvent& touch) {
  if (touch.phase == platform::TouchPhase::Began) roll.reset();
  // The check for a running timer keeps an end of touch that had no matching start from replacing
  // a roll that is still going.
  if ((touch.phase == platform::TouchPhase::Ended || touch.phase == platform::TouchPhase::Cancelled) &&
      !roll.get().isActive())
    startRoll();
}

bool credits::key(const platform::KeyEvent& event) {
  // preventRemove holds back Escape alone; a touch on the backdrop still closes the credits.
  if (event.phase == platform::KeyPhase::Up && event.keyName == "escape" && !preventRemove) {
    const std::shared_ptr<credits> keep = shared_from_this();
    remove();
  }
  return false;
}

void credits::setPosition(double x, double y, double anchorX, double anchorY) {
  if (!group) return;
  // The anchor is a share of the scaled display size. With a display width of 320, a scale of 3
  // and an anchor of 0.5, the group moves 480 to the left of x.
  group->x = x - anchorX * data().displayWidth * data().scaleN;
  group->y = y - anchorY * data().displayHeight * data().scaleN;
}

void credits::remove() {
  if (!open) return;
  // Cleared before the teardown, so a nested call or the destructor's later one returns at the
  // top.
  open = false;
  // Delisting may give up the last other reference, and the lines after it still use members.
  const std::shared_ptr<credits> keep = shared_from_this();
  // The timer stops before the text is freed, because tick reads the text's height.
  roll.reset();
  onKeyEvent.reset();
  data().delistMenu(this);
  text.reset();
  if (scroll) scroll->remove();
  box.reset();
  backdrop.reset();
  if (platform::Group* own = group.get()) own->removeSelf();
  group = nullptr;
  // Comes after delisting, so the closed credits are not among the menus shown again.
  settings_records::showMenus(true);
}
