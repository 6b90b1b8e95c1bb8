// The wardrobe's and the hairdresser's pictures: the category tab icons,
// the mannequins behind the part icons, the worn mark, the face button's
// eye, the style marker and the hat on/off icons.
#include <string>

#include "generator.h"
#include "gui_paint.h"

namespace assetgen {

namespace {

using namespace gui;

// Draws the pictures for the wardrobe and the hairdresser and writes them as PNG files. The icons
// are pixel art kept as text: a table holds path, size and rows, and one shared key list turns the
// letters into colours. The two mannequins are built from plain rectangles instead, by one
// function that varies a few measures. The registered generator function writes the icon table
// first and goes on to the mannequins only if that succeeded.
constexpr Rgba red{210, 52, 60, 255};
constexpr Rgba pink{230, 120, 160, 255};
constexpr Rgba skin{240, 200, 170, 255};

// One key list serves the whole icon table, so changing a colour here changes it in each icon that
// uses the letter. Case matters: 'g' is the light green and 'G' the darker one, and the check mark
// uses both. The dot has no key; it marks the pixels left unpainted.
const std::initializer_list<Key> keys = {{'o', ink},   {'w', paper}, {'b', blueLight}, {'g', greenLight},
                                         {'r', red},   {'k', grey},  {'y', yellow},    {'n', brown},
                                         {'G', green}, {'p', pink},  {'s', skin}};

// The size is written out beside the art and not worked out from it, so the two must be changed
// together: the 3 and 2 of "select.png" stand for two rows of three letters. A cell holds a single
// letter, so where one shape crosses another the upper one replaces the lower in the text itself,
// as the red cross does with the hat in the "hatoff" icon.
const Icon icons[] = {
    {"assets/images/gui/icon/button/customization_clothes_14x14.png",
     14,
     14,
     {"..............", "...oo....oo...", "..obbooooobbo.", ".obbbbbbbbbbbo", ".obbbbbbbbbbbo",
      ".ooobbbbbbbooo", "...obbbbbbbo..", "...obbbbbbbo..", "...obbbbbbbo..", "...obbbbbbbo..",
      "...obbbbbbbo..", "...obbbbbbbo..", "...ooooooooo..", ".............."}},
    {"assets/images/gui/icon/button/customization_hat_14x14.png",
     14,
     14,
     {"..............", "..............", "....oooooo....", "...onnnnnno...", "...onnnnnno...",
      "...onnnnnno...", "...orrrrrro...", "...orrrrrro...", ".oooonnnnoooo.", "onnnnnnnnnnnno",
      ".oooooooooooo.", "..............", "..............", ".............."}},
    {"assets/images/gui/icon/button/customization_accessoires_14x14.png",
     14,
     14,
     {"..............", "..............", "..............", "..............", ".oooooo.oooooo",
      ".obbbbooobbbbo", ".obbbbo.obbbbo", ".obbbbo.obbbbo", "..oooo...oooo.", "..............",
      "..............", "..............", "..............", ".............."}},
    {"assets/images/gui/icon/button/customization_hair_14x14.png",
     14,
     14,
     {"..............", "....oooooo....", "...onnnnnno...", "..onnnnnnnno..", ".onnnnnnnnnno.",
      ".onnosssssnno.", ".onosssssssno.", ".onosssssssno.", ".ono.sssss.no.", ".on.........o.",
      ".o............", "..............", "..............", ".............."}},
    {"assets/images/gui/icon/button/customization_facialhair_14x14.png",
     14,
     14,
     {"..............", "....ssssss....", "...ssssssss...", "..ssssssssss..", "..ssssssssss..",
      "..onssssssno..", "..onnnnnnnno..", "..onnnoonnno..", "..onnnnnnnno..", "...onnnnnno...",
      "....onnnno....", ".....oooo.....", "..............", ".............."}},
    {"assets/images/gui/icon/button/customization_hair_female_14x14.png",
     14,
     14,
     {"..............", "....oooooo....", "...oyyyyyyo...", "..oyyyyyyyyo..", ".oyyyyyyyyyyo.",
      ".oyyosssssyyo.", ".oyosssssssyo.", ".oyosssssssyo.", ".oyo.sssss.yo.", ".oyo.......yo.",
      ".oyo.......yo.", ".oyo.......yo.", "..oo.......oo.", ".............."}},
    {"assets/images/gui/icon/button/customization_makeup_14x14.png",
     14,
     14,
     {"..............", "......oo......", ".....oppo.....", ".....oppo.....", ".....oppo.....",
      "....oooooo....", "....okkkko....", "....okkkko....", "....okkkko....", "....okkkko....",
      "....okkkko....", "....oooooo....", "..............", ".............."}},
    {"menu/customization_new/check.png",
     9,
     7,
     {"........o", ".......og", "o.....og.", "go...og..", ".goooG...", "..ogG....", "...o....."}},
    {"menu/customization_new/eye_button.png",
     14,
     14,
     {"..............", "..............", "..............", "....oooooo....", "..oowwwwwwoo..",
      ".owwwwbbwwwwo.", "owwwwbobbwwwwo", "owwwwboobwwwwo", ".owwwwbbwwwwo.", "..oowwwwwwoo..",
      "....oooooo....", "..............", "..............", ".............."}},
    {"menu/hairdresser/select.png", 3, 2, {".w.", "www"}},
    {"assets/images/gui/icon/button/customization_haton_11x11.png",
     11,
     11,
     {"...........", "...ooooo...", "..onnnnno..", "..onnnnno..", "..orrrrro..", "ooonnnnnooo", "onnnnnnnnno",
      "ooooooooooo", "...........", "...........", "..........."}},
    {"assets/images/gui/icon/button/customization_hatoff_11x11.png",
     11,
     11,
     {"r.........r", ".r.ooooo.r.", "..rnnnnnr..", "..onrnrno..", "..orrrrro..", "ooonrnrnooo", "onnr...rnno",
      "oor.....roo", ".r.......r.", "r.........r", "..........."}},
};

// A plain standing figure, frame-sized, that the part icons sit on.
Canvas mannequin(bool female) {
  // The figure spans columns 14 to 33, which leaves 14 free on both sides of the 48. The parts
  // share one opaque white, so overlaps don't show and the order of the rectangles is free.
  Canvas canvas(48, 48);
  constexpr Rgba body{255, 255, 255, 255};
  canvas.fillRect(19, 8, 10, 10, body);                 // head
  canvas.fillRect(22, 18, 4, 2, body);                  // neck
  // Rows 18 and 19 close the gap between the head, which ends at row 17, and the trunk, which
  // starts at row 20.
  canvas.fillRect(17, 20, 14, female ? 10 : 12, body);  // trunk
  // Starts at row 30, just where the shorter female trunk ends (20 + 10). It is wider than the
  // trunk and runs into the arms on rows 30 and 31.
  if (female) canvas.fillRect(15, 30, 18, 6, body);     // skirt
  canvas.fillRect(14, 20, 3, 12, body);                 // arms
  canvas.fillRect(31, 20, 3, 12, body);
  // Start and length change together so that both figures stand on the same row: 32 + 12 and 36 +
  // 8 both make 44. The female legs start where the skirt ends (30 + 6), the male ones where the
  // trunk ends (20 + 12).
  canvas.fillRect(18, female ? 36 : 32, 5, female ? 8 : 12, body);  // legs
  canvas.fillRect(25, female ? 36 : 32, 5, female ? 8 : 12, body);
  return canvas;
}

bool generateWardrobeImages(Output& out) {
  return writeIcons(out, icons, keys) &&
         out.writePng("menu/customization_new/mannequin_male.png", mannequin(false)) &&
         out.writePng("menu/customization_new/mannequin_female.png", mannequin(true));
}

// Exists for the effect of its initialiser, which registers the generator; the value is not read
// here, hence the attribute. Being last in the file, it is initialised after the key list and the
// icon table, so both are ready by then.
[[maybe_unused]] const bool registered = registerGenerator("wardrobe_images", generateWardrobeImages);

}  // namespace

}  // namespace assetgen
