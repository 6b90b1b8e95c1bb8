/*
 * Keeps one dialog box in a function-local static and passes calls on to it. loadText makes the
 * box when it or its group is gone, so callers need no setup.
 */
#include "module/textbox/textboxManager.h"

#include <memory>

#include "data/data.h"
#include "platform/display.h"

namespace textboxManager {
namespace {

// The handle does not own the group, so remove() has to take it off the display itself.
struct Front {
  platform::Handle<platform::Group> group;
  std::unique_ptr<textboxClassBasic> box;
};

Front& front() {
  static Front instance;
  return instance;
}

// The box spans the bottom of the screen: its bottom-left corner at (0, displayHeight).
void make() {
  const Data& d = data();
  Front& f = front();
  f.box.reset();
  platform::Group* group = platform::newGroup(nullptr);
  group->xScale = group->yScale = d.scaleN;
  f.group = group;
  // The group is scaled, so the width is divided by scaleN to fill the screen exactly.
  f.box = textboxClassBasic::create({.width = d.contentWidth / d.scaleN, .anchorX = 0, .anchorY = 1}, group);
  f.box->setPosition(0, d.displayHeight);
}

}  // namespace

void loadText(const DialogOptions& options) {
  Front& f = front();
  if (!f.group || !f.box) make();
  f.group->toFront();
  f.box->loadText(options);
}

void hideBox() {
  if (textboxClassBasic* b = front().box.get()) b->hideBox({}, true);
}

void remove() {
  Front& f = front();
  // The box goes first, while the group that holds its parts still exists.
  f.box.reset();
  if (platform::Group* group = f.group.get()) group->removeSelf();
  f.group = nullptr;
}

textboxClassBasic* box() {
  return front().box.get();
}

}  // namespace textboxManager
