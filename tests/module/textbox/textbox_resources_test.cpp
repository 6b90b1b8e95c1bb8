// The generated images of the dialog box, the answer buttons and the speech
// bubbles, at the sizes the boxes draw them.
#include <gtest/gtest.h>

#include <string>

#include "platform/image_info.h"

namespace {

const std::string resources = std::string(VEXMORA_RESOURCE_DIR) + "/";

struct Expected {
  std::string path;
  int width, height;
};

// The assertion leaves only this helper when the size cannot be read, so the dereferences below
// always have a value, while the loops in the test go on and report each further bad image by its
// path.
void expectImage(const Expected& image) {
  const auto size = platform::image_info::pngSize(resources + image.path);
  ASSERT_TRUE(size) << image.path;
  EXPECT_EQ(size->width, image.width) << image.path;
  EXPECT_EQ(size->height, image.height) << image.path;
}

}  // namespace

TEST(TextboxResources, EveryNamedImageExistsAtItsSize) {
  // A std::string rather than a literal, so that the additions below join paths instead of failing
  // to compile.
  const std::string folder = "module/textbox/images/";
  const Expected images[] = {
      {"module/pixelFont/arrow.png", 8, 8},      {folder + "arrow.png", 8, 8},
      {folder + "arrow_legacy.png", 32, 32},     {folder + "textbox.png", 320, 40},
      {folder + "namebox.png", 16, 14},          {folder + "namebox_end.png", 1, 14},
      {folder + "textbox_2.png", 153, 42},       {folder + "textbox_2_form2.png", 153, 42},
      {folder + "textbox_2_form3.png", 159, 35}, {folder + "textbox_2_form4.png", 153, 42},
      {folder + "textbox_2_form5.png", 159, 35}, {folder + "textbox_left.png", 8, 160},
      {folder + "textbox_center.png", 8, 160},   {folder + "textbox_right.png", 8, 160},
      {folder + "textbox_left1.png", 24, 96},    {folder + "textbox_center1.png", 24, 96},
      {folder + "textbox_right1.png", 24, 96},
  };
  for (const Expected& image : images) expectImage(image);
  // Nine pieces in two looks make 18 files, such as buttonParts/top_left_h.png. A piece that
  // exists in one look only fails under its full path.
  for (const char* piece :
       {"top_left", "top", "top_right", "left", "center", "right", "bottom_left", "bottom", "bottom_right"})
    for (const char* look : {"", "_h"}) expectImage({folder + "buttonParts/" + piece + look + ".png", 5, 5});
}
