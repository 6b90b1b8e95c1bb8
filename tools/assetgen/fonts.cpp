// The glyph images and glyph data of the client's bitmap fonts
// ("module/pixelFont/<font>.png" and "module/pixelFont/<glyph data>.json").
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "charset.h"
#include "font_glyphs.h"
#include "generator.h"
#include "module/pixelFont/call_fonts.h"

namespace assetgen {

namespace {

constexpr std::string_view fontFolder = "/usr/share/fonts/X11/misc/";
constexpr std::string_view outputFolder = "module/pixelFont/";
constexpr std::string_view tinyFont = "";

// One glyph data file, named after the font whose height and line height
// it is cut for: the source font ("" for the hand-drawn 3 x 5 glyphs) and
// how its glyphs are cut.
struct Layout {
  std::string_view name;
  std::string_view source;
  GlyphCut cut;
};

constexpr Layout layouts[] = {
    {"font_9normal", "7x14", GlyphCut::Tight},
    {"font_9normal_outlined", "7x14", GlyphCut::Outlined},
    {"font_8black", "6x13B", GlyphCut::Tight},
    {"font_8black_outlined", "6x13B", GlyphCut::Outlined},
    {"font_7normal", "6x10", GlyphCut::Tight},
    {"font_7normal_outlined", "6x10", GlyphCut::Outlined},
    {"font_7normal_box", "6x10", GlyphCut::TightWithGap},
    {"font_5normal", "5x8", GlyphCut::Tight},
    {"font_5normal_outlined", "5x7", GlyphCut::Outlined},
    {"font_4normal", "4x6", GlyphCut::Tight},
    {"font_4normal_outlined", "4x6", GlyphCut::Outlined},
    {"font_3normal", tinyFont, GlyphCut::Tight},
    {"font_3normal_outlined", tinyFont, GlyphCut::Outlined},
};

const call_fonts::FontSpec* fontOf(const Layout& layout) {
  for (const call_fonts::FontSpec& font : call_fonts::fonts)
    if (font.name == layout.name) return &font;
  return nullptr;
}

// The hand-drawn glyphs keep their five rows: the line height of 4 of the
// only fonts that draw them is below any legible glyph, and no screen sets
// text in those fonts.
int maxHeight(const Layout& layout, const call_fonts::FontSpec& font) {
  return layout.source == tinyFont ? 0 : font.lineHeight;
}

// One glyph image: the font it is named after and the layout that cuts it.
// Fonts that share another font's layout get their glyphs at the same places.
struct Image {
  std::string_view font;
  std::string_view layout;
  GlyphStyle style;
};

constexpr Image images[] = {
    {"font_9normal", "font_9normal", GlyphStyle::White},
    {"font_9normal_outlined", "font_9normal_outlined", GlyphStyle::White},
    {"font_8black", "font_8black", GlyphStyle::White},
    {"font_8black_outlined", "font_8black_outlined", GlyphStyle::White},
    {"font_8battle", "font_8black_outlined", GlyphStyle::Shaded},
    {"font_7normal", "font_7normal", GlyphStyle::White},
    {"font_7normal_outlined", "font_7normal_outlined", GlyphStyle::White},
    {"font_7battle", "font_7normal_outlined", GlyphStyle::Shaded},
    {"font_7normal_box", "font_7normal_box", GlyphStyle::Ink},
    {"font_5normal", "font_5normal", GlyphStyle::White},
    {"font_5normal_outlined", "font_5normal_outlined", GlyphStyle::White},
    {"font_5battle", "font_5normal_outlined", GlyphStyle::Shaded},
    {"font_5normal_box", "font_5normal", GlyphStyle::Ink},
    {"font_4normal", "font_4normal", GlyphStyle::White},
    {"font_4normal_outlined", "font_4normal_outlined", GlyphStyle::White},
    {"font_3normal", "font_3normal", GlyphStyle::White},
    {"font_3normal_outlined", "font_3normal_outlined", GlyphStyle::White},
};

// The small fonts' sheets have fixed sizes; the others are as high as their glyphs need.
struct SheetSize {
  int width;
  int minHeight;
};

SheetSize sheetSize(const Layout& layout) {
  if (layout.source != tinyFont) return {256, 0};
  return layout.cut == GlyphCut::Outlined ? SheetSize{32, 64} : SheetSize{32, 32};
}

struct CutLayout {
  GlyphSet glyphs;
  GlyphSheet sheet;
};

class FontGenerator {
 public:
  explicit FontGenerator(Output& out) : out(out) {}

  bool writeLayouts() {
    for (const Layout& layout : layouts) {
      const GlyphCells* cells = sourceCells(layout.source);
      const call_fonts::FontSpec* font = fontOf(layout);
      auto glyphs = cells && font ? cutGlyphs(*cells, layout.cut, font->height, maxHeight(layout, *font))
                                  : std::nullopt;
      if (!glyphs) return false;
      const SheetSize size = sheetSize(layout);
      GlyphSheet sheet = packGlyphs(*glyphs, size.width, size.minHeight);
      if (!out.writeText(std::string(outputFolder) + std::string(layout.name) + ".json",
                         glyphSheetJson(sheet)))
        return false;
      cut.emplace(layout.name, CutLayout{std::move(*glyphs), std::move(sheet)});
    }
    return true;
  }

  bool writeImages() {
    for (const Image& image : images) {
      const auto found = cut.find(image.layout);
      if (found == cut.end()) return false;
      const Canvas canvas = paintGlyphs(found->second.sheet, found->second.glyphs, image.style);
      if (!out.writePng(std::string(outputFolder) + std::string(image.font) + ".png", canvas)) return false;
    }
    return true;
  }

 private:
  // Each source font is read once; the glyphs it lacks are drawn and reported.
  const GlyphCells* sourceCells(std::string_view source) {
    if (const auto found = cells.find(source); found != cells.end()) return &found->second;
    if (source == tinyFont) return &cells.emplace(source, tinyFontCells(shortCharset)).first->second;
    std::u32string filled;
    auto read =
        readBitmapFont(std::string(fontFolder) + std::string(source) + ".pcf.gz", fullCharset, filled);
    if (!read) return nullptr;
    if (!filled.empty()) out.note(std::string(source) + ": drew the missing glyphs " + toUtf8(filled));
    return &cells.emplace(source, std::move(*read)).first->second;
  }

  Output& out;
  std::map<std::string_view, GlyphCells> cells;
  std::map<std::string_view, CutLayout> cut;
};

bool generateFonts(Output& out) {
  FontGenerator fonts(out);
  return fonts.writeLayouts() && fonts.writeImages();
}

[[maybe_unused]] const bool registered = registerGenerator("fonts", generateFonts);

}  // namespace

}  // namespace assetgen
