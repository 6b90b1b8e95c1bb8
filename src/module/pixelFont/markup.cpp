#include "module/pixelFont/markup.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace pixel_font_box {

namespace {

constexpr std::u32string_view::size_type none = std::u32string_view::npos;

std::u32string_view trimmed(std::u32string_view text) {
  while (!text.empty() && text.front() == U' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == U' ') text.remove_suffix(1);
  return text;
}

// A finite decimal number, written with ASCII characters only.
std::optional<double> number(std::u32string_view text) {
  text = trimmed(text);
  if (text.empty() || text.size() > 64) return std::nullopt;
  std::string ascii;
  for (const char32_t c : text) {
    if (c >= 0x80) return std::nullopt;
    ascii += static_cast<char>(c);
  }
  char* end = nullptr;
  const double value = std::strtod(ascii.c_str(), &end);
  if (end != ascii.c_str() + ascii.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// A colour component, bare or in double quotes (a doubled quote standing for one).
std::optional<double> component(std::u32string_view text) {
  text = trimmed(text);
  if (text.empty() || text.front() != U'"') return number(text);
  std::u32string unquoted;
  size_t i = 1;
  for (; i < text.size(); ++i) {
    if (text[i] != U'"') {
      unquoted += text[i];
    } else if (i + 1 < text.size() && text[i + 1] == U'"') {
      unquoted += U'"';
      ++i;
    } else {
      break;
    }
  }
  if (i + 1 != text.size()) return std::nullopt;  // no closing quote, or text after it
  return number(unquoted);
}

// The text between the first "{" after `word` and the next "}", inside the tag.
std::optional<std::u32string_view> braced(std::u32string_view tag, std::u32string_view word) {
  const auto at = tag.find(word);
  if (word.empty() || at == none) return std::nullopt;
  const auto open = tag.find(U'{', at + word.size());
  const auto close = open == none ? none : tag.find(U'}', open + 1);
  if (close == none) return std::nullopt;
  return tag.substr(open + 1, close - open - 1);
}

std::optional<Rgb> colorOf(std::u32string_view tag, const MarkupWords& words) {
  const auto value = braced(tag, words.color);
  if (!value) return std::nullopt;
  double parts[3];
  std::u32string_view rest = *value;
  for (int i = 0; i < 3; ++i) {
    const auto comma = rest.find(U',');
    if ((i < 2) == (comma == none)) return std::nullopt;  // not exactly three components
    const auto part = component(rest.substr(0, comma));
    if (!part) return std::nullopt;
    parts[i] = std::clamp(*part, 0.0, 1.0);
    rest = comma == none ? std::u32string_view{} : rest.substr(comma + 1);
  }
  return Rgb{parts[0], parts[1], parts[2]};
}

std::optional<double> waitOf(std::u32string_view tag, const MarkupWords& words) {
  const auto value = braced(tag, words.wait);
  return value ? number(*value) : std::nullopt;
}

// Where `first` then `word` then `last` stand in the text, without building the tag.
std::u32string_view::size_type findTag(std::u32string_view text, std::u32string_view first,
                                       std::u32string_view word, std::u32string_view last) {
  for (auto at = text.find(first); at != none; at = text.find(first, at + 1)) {
    const std::u32string_view rest = text.substr(at + first.size());
    if (rest.starts_with(word) && rest.substr(word.size()).starts_with(last)) return at;
  }
  return none;
}

void addPlain(std::u32string_view text, std::vector<MarkupSegment>& out) {
  if (!text.empty()) out.push_back({text, std::nullopt, std::nullopt});
}

}  // namespace

void parseMarkup(std::u32string_view text, Markup mode, const MarkupWords& words,
                 std::vector<MarkupSegment>& out) {
  out.clear();
  if (mode == Markup::Literal) return addPlain(text, out);
  const size_t closingSize = words.span.size() + 3;
  // Once a tag has no closing tag after it, no later one has: the search is
  // not run again, so unclosed tags cost linear time.
  bool closable = true;
  while (!text.empty()) {
    const auto start = findTag(text, U"<", words.span, U"");
    if (start == none) return addPlain(text, out);
    addPlain(text.substr(0, start), out);
    text.remove_prefix(start);
    const auto tagEnd = text.find(U'>');
    if (tagEnd == none) return addPlain(text, out);
    const std::u32string_view tag = text.substr(0, tagEnd);
    text.remove_prefix(tagEnd + 1);
    const auto end = closable ? findTag(text, U"</", words.span, U">") : none;
    if (end == none) {
      closable = false;
      continue;
    }
    MarkupSegment run{text.substr(0, end), std::nullopt, std::nullopt};
    if (mode == Markup::Spans) {
      run.color = colorOf(tag, words);
      run.wait = waitOf(tag, words);
    }
    if (!run.text.empty()) out.push_back(run);
    text.remove_prefix(end + closingSize);
  }
}

}  // namespace pixel_font_box
