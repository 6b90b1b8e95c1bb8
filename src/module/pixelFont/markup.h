#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The text markup of the pixel-font text box: coloured runs that may hold the
// reveal, written <span color={r,g,b} wait={n}>text</span>.
namespace pixel_font_box {

struct Rgb {
  double r = 1;
  double g = 1;
  double b = 1;
  bool operator==(const Rgb&) const = default;
};

// A run of text with one style; `text` views into the parsed string.
struct MarkupSegment {
  std::u32string_view text;
  std::optional<Rgb> color;
  std::optional<double> wait;
};

// The words of the markup; setTextIndicator replaces them for every box.
struct MarkupWords {
  std::u32string span = U"span";
  std::u32string color = U"color";
  std::u32string wait = U"wait";
};

enum class Markup {
  Spans,        // runs are coloured and hold the reveal
  IgnoreSpans,  // tags are removed; their colour and wait are not applied
  Literal,      // nothing is markup: tags and "/n" show as typed (text from other players)
};

// Splits a text into styled runs. Malformed markup never fails: an opening
// tag without ">" leaves the rest as plain text, one without a closing tag
// styles nothing and the text after it is read on, and a colour or wait that
// is not well formed (no braces, not three numeric components, unbalanced
// quotes, not a finite number) is not applied. Colour components are clamped to 0..1.
void parseMarkup(std::u32string_view text, Markup mode, const MarkupWords& words,
                 std::vector<MarkupSegment>& out);

}  // namespace pixel_font_box
