#include "module/gui/list_row.h"

#include "module/sound/sound_service.h"
#include "platform/handle.h"

namespace list_row {

std::unique_ptr<class_box> makePanel(double width, double height, const std::string& sheet,
                                     ::scrollView& list, std::function<void()> onTouch,
                                     platform::Group* parent) {
  const platform::Handle<::scrollView> scroll(&list);
  return class_box::create({.width = width,
                            .height = height,
                            .sheetImageName = sheet,
                            .onMoved =
                                [scroll](const platform::TouchEvent& event, bool) {
                                  if (::scrollView* view = scroll.get()) view->takeFocusOnDrag(event);
                                },
                            .onEnded =
                                [onTouch = std::move(onTouch)](const platform::TouchEvent&) {
                                  sound_service::playSound("tap");
                                  if (onTouch) onTouch();
                                },
                            .noSelector = true,
                            .blockTouchBehind = true},
                           parent);
}

}  // namespace list_row
