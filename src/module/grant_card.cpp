// The shared opening, input delay and closing of the grant popups.
#include "module/grant_card.h"

#include <utility>

#include "data/data.h"
#include "module/gui/widget.h"
#include "module/sound/sound_service.h"
#include "platform/runtime.h"

namespace {

constexpr double deafMs = 300;
constexpr double backdropAlpha = 0.5;
// Half the default width of 96, so a popup of that width stands centred.
constexpr double leftOfCentre = 48;  // virtual pixels
constexpr double aboveCentre = 40;   // virtual pixels, and the icon's height

}  // namespace

grant_card::grant_card(std::function<void()> onClose, double alpha, double width, double height)
    : onClose(std::move(onClose)), alpha(alpha), width(width), height(height) {}

// Covers a popup dropped without remove(). It calls neither onClose nor removeParts(), which is
// pure virtual by the time this destructor runs.
grant_card::~grant_card() {
  // The popup's own parts went with the derived object.
  if (std::exchange(open, false)) tearDown();
}

// Needs an owning shared_ptr, since the menu list takes one from shared_from_this(). The backdrop
// is made before the group, so the popup's content lies above the dark layer.
void grant_card::openCard(const std::string& sound) {
  open = true;
  Data& d = data();
  d.menus.push_back(shared_from_this());
  backdrop =
      platform::newRect(nullptr, d.contentWidth / 2, d.contentHeight / 2, d.contentWidth, d.contentHeight);
  backdrop->setFillColor(0, 0, 0);
  backdrop->alpha = backdropAlpha;
  // Modal from the start: a touch in the deaf time reaches nothing below.
  backdrop->addTouchListener([this](const platform::TouchEvent& event) {
    // remove() may free the popup, so the listener returns a constant afterwards and reads no
    // member.
    if (listening && event.phase == platform::TouchPhase::Ended) remove();
    return true;
  });
  platform::Group* own = platform::newGroup(nullptr);
  group = own;
  own->xScale = own->yScale = d.scaleN;
  own->alpha = alpha;
  sound_service::playSound(sound);
}

// With a content width of 320 and scaleN 2, x is 160 - 48 * 2 = 64; a 96 wide frame drawn 192 wide
// then spans 64 to 256. An icon height of 26 puts the top edge 66 virtual pixels above the centre.
void grant_card::showAt(double iconHeight) {
  const Data& d = data();
  // Both offsets are virtual pixels, scaled alike.
  setPosition(d.contentWidth / 2 - leftOfCentre * d.scaleN,
              d.contentHeight / 2 - (aboveCentre + iconHeight) * d.scaleN);
  listenDelay = platform::timer::performWithDelay(deafMs, [this](const platform::TimerEvent&) { listen(); });
}

void grant_card::listen() {
  listening = true;
  onKeyEvent = platform::runtime().addKeyListener([this](const platform::KeyEvent& event) {
    // Computed into a local because remove() may free the popup before the return. A popup created
    // with an alpha below 1 does not close by key.
    const bool closing = event.phase == platform::KeyPhase::Up &&
                         (event.keyName == "escape" || event.keyName == "space") && group &&
                         group->alpha == 1;
    if (closing) remove();
    return closing;
  });
}

// An omitted anchor keeps its last value. The size is passed on multiplied by the group's scale,
// as x and y are screen units.
void grant_card::setPosition(double x, double y, std::optional<double> ax, std::optional<double> ay) {
  anchorX = ax.value_or(anchorX);
  anchorY = ay.value_or(anchorY);
  if (platform::Group* own = group.get())
    widget::setPosition(*own, width * own->xScale, height * own->yScale, {x, y, anchorX, anchorY});
}

void grant_card::remove() {
  close(true);
}

void grant_card::resetRemove() {
  close(false);
}

// Clearing open first turns a nested remove() from inside onClose into a no-op. The popup's own
// parts go next, since tearDown() takes away the frame and group they belong to.
void grant_card::close(bool callOnClose) {
  if (!open) return;
  open = false;
  // The open menus may hold the last reference.
  const std::shared_ptr<grant_card> keep = weak_from_this().lock();
  if (callOnClose) widget::invoke(onClose);
  removeParts();
  tearDown();
}

// Stops the delay and the key listener first, as both callbacks hold a bare this pointer.
void grant_card::tearDown() {
  listenDelay.reset();
  onKeyEvent.reset();
  listening = false;
  if (platform::Rect* back = backdrop.get()) back->removeSelf();
  backdrop = nullptr;
  frame.reset();
  data().delistMenu(this);
  if (platform::Group* own = group.get()) own->removeSelf();
  group = nullptr;
}
