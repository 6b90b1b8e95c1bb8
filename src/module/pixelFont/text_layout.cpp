/*
 * Breaks parsed text into lines of placed letters and trims finished lines to a width. Characters
 * go one by one to a builder, which collects a word at the pen position and adds it to the open
 * line when a space, a break or the end of the text closes it; a word that passes the limit moves
 * whole to a new line. The caller's line vector is reused and overwritten. Trimming works on
 * finished lines, so it must follow the layout.
 */
#include "module/pixelFont/text_layout.h"

#include <algorithm>
#include <cmath>

namespace pixel_font_box {

namespace {

// Typographic quotes and the acute accent draw as the plain quotes.
char32_t folded(char32_t c) {
  switch (c) {
    case U'\u2019':  // right single quotation mark
    case U'\u00B4':  // acute accent
      return U'\'';
    case U'\u201C':  // left double quotation mark
    case U'\u201D':  // right double quotation mark
      return U'"';
    default:
      return c;
  }
}

// Holds references to the letters, the spacing and the lines, so all three must outlive it.
// finish() must be the last call: until then the vector may still hold lines of an earlier layout.
class LineBuilder {
 public:
  LineBuilder(const LetterData& letters, const LayoutSpacing& spacing, std::optional<double> limit,
              std::vector<PositionedLine>& lines)
      : letters(letters), spacing(spacing), limit(limit), lines(lines) {
    word.reserve(32);
    openLine();
  }

  void addCharacter(char32_t c, const MarkupSegment& run) {
    if (word.empty()) wordStart = pen;
    place(c, run);
  }

  // A space is a word of its own, so the word before it is settled first and the line can break on
  // either side.
  void addSpace() {
    endWord();
    wordStart = pen;
    spaceWord = true;
    place(U' ', {});
    endWord();
  }

  void addLineBreak() {
    endWord();
    // The line is closed even without words, so two breaks in a row leave an empty line.
    closeLine(pen, true);
    openLine();
  }

  void finish() {
    endWord();
    // Empty text gives no lines, and a break at the very end adds none.
    if (wordsOnLine > 0) closeLine(pen, false);
    lines.resize(count);  // drops the open line when it has no word
  }

 private:
  void place(char32_t c, const MarkupSegment& run) {
    const bool space = c == U' ';
    // Letter spacing goes before each letter: with spacing 1 and width 5, the first letter stands
    // at 1 and moves the pen to 6, the next stands at 7. Negative spacing cannot push a letter
    // left of 0.
    double x = pen + spacing.letterSpacing;
    if (x < 0 && spacing.letterSpacing < 0) x = 0;
    if (const LetterRecord* letter = letterOf(c)) {
      word.push_back({letter->number, x, letter->offsetY, letter->width, run.color, run.wait});
      // A space moves the pen by wordSpacing alone; the width of its letter is not used.
      pen = space ? pen + spacing.wordSpacing : x + letter->width;
    } else if (space) {
      pen += spacing.wordSpacing;
    }
  }

  // The character's letter, else the apostrophe's; nothing when the font has
  // neither (a short charset), so the character is left out.
  const LetterRecord* letterOf(char32_t c) const {
    auto found = letters.find(folded(c));
    if (found == letters.end() && c != U' ') found = letters.find(U'\'');
    return found == letters.end() ? nullptr : &found->second;
  }

  void endWord() {
    if (word.empty()) return;
    // The first word on a line is accepted whatever its width, so a word wider than the limit
    // overruns instead of wrapping again and again.
    const bool fits = !limit || pen <= *limit || wordsOnLine == 0;
    if (!fits) {
      const double wordWidth = pen - wordStart;
      // The gap before the wrapped word is taken off the line's width. With limit 50, wordSpacing
      // 4 and a word from 42 to 60, the line closes at 38 and the word reopens the next with the
      // pen at 18.
      closeLine(wordStart - spacing.wordSpacing, false);
      openLine();
      // With spacing -1 that word's first letter stood at 41; the shift of -42 + 1 puts it at 0,
      // not -1.
      const double shift = -wordStart + (spacing.letterSpacing < 0 ? std::abs(spacing.letterSpacing) : 0);
      for (auto& c : word) c.x += shift;
      // A space that wraps takes no room, so the next word starts at the edge.
      pen = spaceWord ? 0 : wordWidth;
    }
    auto& characters = lines[count].characters;
    characters.insert(characters.end(), word.begin(), word.end());
    ++wordsOnLine;
    word.clear();
    spaceWord = false;
  }

  void openLine() {
    if (count == lines.size()) lines.emplace_back();
    PositionedLine& line = lines[count];
    line.characters.clear();
    line.y = static_cast<double>(count) * spacing.lineHeight;
    line.width = 0;
    line.paragraphEnd = false;
    pen = 0;
    wordsOnLine = 0;
  }

  void closeLine(double width, bool paragraphEnd) {
    lines[count].width = width;
    lines[count].paragraphEnd = paragraphEnd;
    ++count;
  }

  const LetterData& letters;
  const LayoutSpacing& spacing;
  const std::optional<double> limit;
  std::vector<PositionedLine>& lines;
  size_t count = 0;  // closed lines; lines[count] is the open one
  std::vector<PlacedChar> word;
  bool spaceWord = false;
  double wordStart = 0;
  double pen = 0;
  int wordsOnLine = 0;
};

}  // namespace

void layoutLines(const std::vector<MarkupSegment>& segments, Markup mode, const LetterData& letters,
                 const LayoutSpacing& spacing, std::optional<double> widthLimit,
                 std::vector<PositionedLine>& lines) {
  LineBuilder builder(letters, spacing, widthLimit, lines);
  for (const MarkupSegment& run : segments) {
    for (size_t i = 0; i < run.text.size(); ++i) {
      const char32_t c = run.text[i];
      if (c == U' ') {
        // Only spaces and breaks end a word, so one that changes colour halfway still wraps as a
        // whole. Both characters of a break must lie in the same run.
        builder.addSpace();
      } else if (c == U'/' && mode != Markup::Literal && i + 1 < run.text.size() && run.text[i + 1] == U'n') {
        builder.addLineBreak();
        ++i;
      } else {
        builder.addCharacter(c, run);
      }
    }
  }
  builder.finish();
}

void cutLines(std::vector<PositionedLine>& lines, size_t shown, bool cutEveryShown, double width,
              const CutOffText& cutOff) {
  double available = width - cutOff.width;
  // If the cut-off text would fill the whole width, it is left out and the line may use all of it.
  if (available <= 0) available = width;
  const bool appends = !cutOff.characters.empty() && available < width;
  for (size_t i = 0; i < std::min(shown, lines.size()); ++i) {
    PositionedLine& line = lines[i];
    // With width 100 and a cut-off text of 12, letters ending beyond 88 are dropped; if the last
    // one left ends at 85, the cut-off text starts there.
    if (!cutEveryShown && line.width <= width) continue;
    auto& characters = line.characters;
    while (!characters.empty() && characters.back().right() > available) characters.pop_back();
    const double edge = characters.empty() ? 0 : characters.back().right();
    if (appends)
      for (PlacedChar c : cutOff.characters) {
        c.x += edge;
        characters.push_back(c);
      }
    // Alignment uses this width, so the trimmed line is placed by what is left of it.
    line.width = characters.empty() ? 0 : characters.back().right();
  }
}

}  // namespace pixel_font_box
