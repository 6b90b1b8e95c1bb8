// The toolkit's test screen drawn by the null renderer: what a headless
// screenshot of it shows, checked on the draw list.
#include "support/gui_showcase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "gui_fixture.h"
#include "platform/null/null_renderer.h"

using platform::DrawRecord;

class GuiShowcaseScene : public TextGuiTest {
 protected:
  const std::vector<DrawRecord>& drawn() const {
    return static_cast<platform::NullRenderer&>(rt.renderer()).lastFrame();
  }
  size_t countDrawn(const std::string& source) const {
    return static_cast<size_t>(std::count_if(drawn().begin(), drawn().end(),
                                             [&](const DrawRecord& r) { return r.source == source; }));
  }
};

TEST_F(GuiShowcaseScene, DrawsEverySheetEveryLookAndAScrolledList) {
  support::GuiShowcase scene;
  scene.settle();
  for (const std::string& sheet : support::boxSheetNames)
    EXPECT_GE(countDrawn("assets/images/gui/box/" + sheet + ".png"), 9u) << sheet;
  const std::string button = "assets/images/gui/button/green_60x16";
  for (const char* look : {"_basic.png", "_hold.png", "_select.png", ".png"})
    EXPECT_GE(countDrawn(button + look), 1u) << look;
  EXPECT_EQ(countDrawn("assets/images/gui/tap/empty_select.png"), 1u);
  EXPECT_EQ(countDrawn("assets/images/gui/tap/empty_basic.png"), 2u);
  EXPECT_EQ(countDrawn("assets/images/button/icons/close.png"), 1u);

  // The grey button is drawn grey; the fading one has its dark overlay.
  const auto grey = std::find_if(drawn().begin(), drawn().end(),
                                 [&](const DrawRecord& r) { return r.source == button + ".png"; });
  ASSERT_NE(grey, drawn().end());
  EXPECT_EQ(grey->effect, platform::FillEffect::Grayscale);

  // The list is scrolled and its rows are cut at its content area.
  EXPECT_EQ(scene.list->scrollView->getContentPosition().y, support::GuiShowcase::listOffset);
  const platform::Bounds area = scene.list->scrollView->window().contentBounds();
  size_t rowsDrawn = 0;
  for (const DrawRecord& r : drawn()) {
    if (r.source != "assets/images/gui/box/mon_box_sheet.png" || !r.clip) continue;
    EXPECT_EQ(*r.clip, area);
    ++rowsDrawn;
  }
  EXPECT_EQ(rowsDrawn, 9u * 9u);  // nine rows of nine pieces; the tenth row is the highlighted one
  const platform::Bounds firstRow = scene.rows[0]->group->contentBounds();
  EXPECT_EQ(firstRow.yMin, area.yMin + support::GuiShowcase::listOffset);
}
