/*
 * Checks the UTF-8 functions and the charset they are used with. Positions and lengths count
 * characters, not bytes; positions start at 1 and negative ones count from the end. Malformed
 * bytes are read as replacement characters, so text that comes out of these functions is valid
 * UTF-8. Most tests walk a table of inputs and expected results, and a run over random bytes then
 * checks that the functions agree with one another.
 */
#include "platform/utf8.h"

#include <gtest/gtest.h>

#include <random>

#include "platform/charset.h"

namespace utf8 = platform::utf8;
namespace charset = platform::charset;

namespace {

// The three bytes of U+FFFD in UTF-8.
const std::string replacement = "\xEF\xBF\xBD";

}  // namespace

TEST(Utf8, LengthCountsCharacters) {
  // Some literals are split after a hex escape because the escape takes in every hex digit that
  // follows: without the split, the b after \xFF would become part of the number.
  const struct {
    std::string text;
    size_t length;
  } cases[] = {
      {"", 0},
      {"abc", 3},
      {"Привет мир", 10},
      {"Hallo Ёжик, ça va?", 18},
      {"€₽₺…", 4},
      {"a\xFF"
       "b",
       3},              // invalid lead byte
      {"\x80\x80", 2},  // lone continuation bytes, one replacement each
      {"a\xD0", 2},     // truncated at the end
      {"\xE2\x82"
       "a",
       2},                  // truncated sequence before a letter: one replacement
      {"\xC0\xAF", 1},      // overlong slash
      {"\xED\xA0\x80", 1},  // encoded surrogate
  };
  // A malformed sequence counts once however many of its bytes belong together, so the overlong
  // slash and the surrogate are 1 each, while lone continuation bytes count singly.
  for (const auto& c : cases) EXPECT_EQ(utf8::len(c.text), c.length) << c.text;
}

TEST(Utf8, SubCountsLikeTheByteFunctions) {
  const std::string text = "Ёж ab Юя";  // 8 characters
  // Both ends are included and clamped to the text: 0 to 2 reads as 1 to 2, and -2 to 100 as 7 to
  // 8. With 8 characters, 3 to -3 is 3 to 6, " ab ". A last before the first gives empty text.
  const struct {
    utf8::Position first, last;
    std::string expected;
  } cases[] = {
      {1, -1, "Ёж ab Юя"}, {2, 2, "ж"},     {-2, -1, "Юя"}, {-2, 100, "Юя"}, {0, 2, "Ёж"},
      {-100, 1, "Ё"},      {4, 5, "ab"},    {5, 4, ""},     {9, 12, ""},     {3, -3, " ab "},
      {1, 0, ""},          {-100, -50, ""}, {8, 8, "я"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(utf8::sub(text, c.first, c.last), c.expected) << c.first << ".." << c.last;
  }
  EXPECT_EQ(utf8::sub(text, 4), "ab Юя");
  EXPECT_EQ(utf8::sub(text, -1), "я");
  EXPECT_EQ(utf8::sub("a\xFF"
                      "b",
                      2, 2),
            replacement);
}

TEST(Utf8, BoundedCutsByCharactersAndMarksTheCut) {
  EXPECT_EQ(utf8::bounded("Ёж ab Юя", 8), "Ёж ab Юя");
  // The limit applies to the kept characters; the three dots come on top, so a cut result is
  // longer than the limit by 3.
  EXPECT_EQ(utf8::bounded("Ёж ab Юя", 4), "Ёж a...");
  EXPECT_EQ(utf8::bounded("", 0), "");
  EXPECT_EQ(utf8::bounded("ab", 0), "...");
  // A very long text still gives 100 characters and the dots.
  EXPECT_EQ(utf8::len(utf8::bounded(std::string(5'000'000, 'x'), 100)), 103u);
}

TEST(Utf8, CodePointsAndCharacters) {
  EXPECT_EQ(utf8::codePoint("Ёж"), U'Ё');
  EXPECT_EQ(utf8::codePoint("Ёж", -1), U'ж');
  // A position past the end gives no value rather than a replacement character.
  EXPECT_EQ(utf8::codePoint("Ёж", 3), std::nullopt);
  EXPECT_EQ(utf8::codePoint("", 1), std::nullopt);
  EXPECT_EQ(utf8::codePoints("a€ß", 1, -1), U"a€ß");
  // In three characters -2 is position 2, so the range holds just the middle one.
  EXPECT_EQ(utf8::codePoints("a€ß", -2, 2), U"€");
  EXPECT_EQ(utf8::encode(U"Привет"), "Привет");
  // One past the last code point, 0x10FFFF. Like the surrogate below, it cannot be encoded.
  EXPECT_EQ(utf8::encode(char32_t{0x110000}), replacement);
  EXPECT_EQ(utf8::encode(char32_t{0xD800}), replacement);
  EXPECT_EQ(utf8::decode("a\xFF"), U"a\uFFFD");
  EXPECT_EQ(utf8::characters("aЁ€ "), (std::vector<std::string>{"a", "Ё", "€", " "}));
  EXPECT_EQ(utf8::reverse("Привет, ß!"), "!ß ,тевирП");
  // The bad byte is replaced before the order is turned, so it keeps its place between the
  // letters.
  EXPECT_EQ(utf8::reverse("a\xFF"
                          "b"),
            "b" + replacement + "a");
}

TEST(Utf8, MalformedBytesAreReplaced) {
  EXPECT_FALSE(utf8::isValid("a\xFF"));
  EXPECT_TRUE(utf8::isValid("Ёж€"));
  EXPECT_EQ(utf8::sanitize("a\xFF"
                           "b"),
            "a" + replacement + "b");
  EXPECT_EQ(utf8::sanitize("\xE2\x82"
                           "a"),
            replacement + "a");
  EXPECT_EQ(utf8::sanitize("ok\xD0"), "ok" + replacement);
  EXPECT_EQ(utf8::sanitize("Ёж"), "Ёж");
}

TEST(Utf8, CaseMappingCoversTheCharset) {
  EXPECT_EQ(utf8::lower("ÄÖÜ"), "äöü");
  EXPECT_EQ(utf8::upper("äöü"), "ÄÖÜ");
  EXPECT_EQ(utf8::lower("İ"), "i");
  EXPECT_EQ(utf8::upper("ı"), "I");
  EXPECT_EQ(utf8::upper("i"), "I");
  EXPECT_EQ(utf8::lower("Ё"), "ё");
  EXPECT_EQ(utf8::upper("ёлка"), "ЁЛКА");
  // Letters without a capital in the charset stay as they are. Turning ß into SS would also change
  // the number of characters, which callers can rely on staying equal.
  EXPECT_EQ(utf8::upper("Straße ÿ µ ƒ"), "STRAßE ÿ µ ƒ");
  EXPECT_EQ(utf8::lower("ÞÝŁŐŰĞŞ"), "Þýłőűğş");
  EXPECT_EQ(utf8::upper("αβγ"), "αβγ");  // Greek has no glyphs: left alone
  EXPECT_EQ(utf8::lower("A\xFF"
                        "B"),
            "a" + replacement + "b");

  // Every pair of the charset, written out independently of the library.
  const std::u32string upperCase =
      U"ABCDEFGHIJKLMNOPQRSTUVWXYZÄÀÁÂÃÅÆĀËÈÉÊÏÌÍÎÖÒÓÔÕØÜÙÚÛÇÐÑÝАБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯҐЄІЇĞŞ"
      U"ĄĆĘŁŃŚŻŹŐŰ";
  const std::u32string lowerCase =
      U"abcdefghijklmnopqrstuvwxyzäàáâãåæāëèéêïìíîöòóôõøüùúûçðñýабвгдеёжзийклмнопрстуфхцчшщъыьэюяґєіїğş"
      U"ąćęłńśżźőű";
  // The loop below uses one index for both strings, so they must pair up place by place.
  ASSERT_EQ(upperCase.size(), lowerCase.size());
  for (size_t i = 0; i < upperCase.size(); ++i) {
    EXPECT_EQ(utf8::lower(upperCase[i]), lowerCase[i]) << i;
    EXPECT_EQ(utf8::upper(lowerCase[i]), upperCase[i]) << i;
  }
  // Whatever is in no pair must map to itself both ways. The two Turkish letters are left out
  // because they do change, as checked above.
  for (const char32_t c : charset::full) {
    const bool paired =
        upperCase.find(c) != std::u32string::npos || lowerCase.find(c) != std::u32string::npos;
    if (paired || c == U'İ' || c == U'ı') continue;
    EXPECT_EQ(utf8::lower(c), c) << static_cast<unsigned>(c);
    EXPECT_EQ(utf8::upper(c), c) << static_cast<unsigned>(c);
  }
}

TEST(Utf8, CharacterClasses) {
  // Letters without a case partner, such as ß and µ, count as letters too.
  for (const char32_t c : std::u32string_view(U"azAZßÿµÞЁжıİğŁ"))
    EXPECT_TRUE(utf8::isLetter(c)) << utf8::encode(c);
  for (const char32_t c : std::u32string_view(U"09 _-.@€°´\uFFFD"))
    EXPECT_FALSE(utf8::isLetter(c)) << utf8::encode(c);
  for (const char32_t c : std::u32string_view(U"AZÄÝÞЁЯİĞŰ"))
    EXPECT_TRUE(utf8::isUpper(c)) << utf8::encode(c);
  for (const char32_t c : std::u32string_view(U"azäßÿёяığ1 "))
    EXPECT_FALSE(utf8::isUpper(c)) << utf8::encode(c);
  // Lower case although upper() leaves it unchanged, so the class cannot be found by comparing a
  // letter with its capital.
  EXPECT_TRUE(utf8::isLower(U'ß'));
  EXPECT_FALSE(utf8::isLower(U'Ё'));
  EXPECT_TRUE(utf8::isDigit(U'7'));
  EXPECT_FALSE(utf8::isDigit(U'x'));
  EXPECT_TRUE(utf8::isSpace(U'\t'));
  EXPECT_TRUE(utf8::isSpace(U'\u00A0'));
  EXPECT_FALSE(utf8::isSpace(U'_'));
}

TEST(Utf8, FindIsPlainAndCountsCharacters) {
  const std::string text = "Привет мир, мир";
  // The text has 15 characters, with the word at 8 to 10 and 13 to 15. Starting at 9 skips the
  // first, and -3 starts at 13. An empty needle matches where the search starts, with last one
  // less than first; 16, just past the end, still matches and 17 does not.
  const struct {
    std::string needle;
    utf8::Position init;
    std::optional<utf8::Span> expected;
  } cases[] = {
      {"мир", 1, utf8::Span{8, 10}},    {"мир", 9, utf8::Span{13, 15}}, {"мир", -3, utf8::Span{13, 15}},
      {"мир", -100, utf8::Span{8, 10}}, {"П", 1, utf8::Span{1, 1}},     {"x", 1, std::nullopt},
      {"", 4, utf8::Span{4, 3}},        {"", 16, utf8::Span{16, 15}},   {"", 17, std::nullopt},
      {"р", 16, std::nullopt},
  };
  for (const auto& c : cases) {
    const auto found = utf8::find(text, c.needle, c.init);
    // Must stop the test on a mismatch, since the expected value is read below.
    ASSERT_EQ(found.has_value(), c.expected.has_value()) << c.needle << " from " << c.init;
    if (found) {
      EXPECT_EQ(found->first, c.expected->first) << c.needle << " from " << c.init;
      EXPECT_EQ(found->last, c.expected->last) << c.needle << " from " << c.init;
    }
  }
  EXPECT_FALSE(utf8::find("fuck", "f.ck"));  // punctuation stands for itself
  ASSERT_TRUE(utf8::find("a.b", "."));
  EXPECT_EQ(utf8::find("a.b", ".")->first, 2);
  ASSERT_TRUE(
      utf8::find("\xFF"
                 "ab",
                 "b"));
  // The bad byte counts as one character, so b is the third.
  EXPECT_EQ(utf8::find("\xFF"
                       "ab",
                       "b")
                ->first,
            3);
}

TEST(Utf8, TrimReplaceSplit) {
  EXPECT_EQ(utf8::trim("  \t Ёж ab \n"), "Ёж ab");
  // The no-break space is trimmed as well, although it is two bytes long.
  EXPECT_EQ(utf8::trim("\u00A0x\u00A0"), "x");
  EXPECT_EQ(utf8::trim("   "), "");
  EXPECT_EQ(utf8::trim(""), "");

  EXPECT_EQ(utf8::replaceAll("RED_BAND_Ё", "_", " "), "RED BAND Ё");
  // Matches are taken from the left and do not overlap: the first two letters become b and the
  // third is left.
  EXPECT_EQ(utf8::replaceAll("aaa", "aa", "b"), "ba");
  EXPECT_EQ(utf8::replaceAll("Loading............", "............", "."), "Loading.");
  // An empty search text changes nothing instead of matching between all characters.
  EXPECT_EQ(utf8::replaceAll("abc", "", "x"), "abc");
  EXPECT_EQ(utf8::replaceAll("<x></x> left", "<x></x>", "12"), "12 left");

  using Pieces = std::vector<std::string>;
  EXPECT_EQ(utf8::split("1,2,30", ","), (Pieces{"1", "2", "30"}));
  // Empty pieces are kept, also after a last separator, so the count is the number of separators
  // plus one.
  EXPECT_EQ(utf8::split("a,,b,", ","), (Pieces{"a", "", "b", ""}));
  EXPECT_EQ(utf8::split("", ","), (Pieces{""}));
  // An empty separator does not split into characters; the whole text is one piece.
  EXPECT_EQ(utf8::split("Ёж", ""), (Pieces{"Ёж"}));
  EXPECT_EQ(utf8::split("0.5 / 1", " / "), (Pieces{"0.5", "1"}));
}

TEST(Utf8, FindSize) {
  // A size is two numbers around an x with spaces. The first one counts, so "12 x 3 x 4" gives 12
  // and 3. A number too large for long long gives no size instead of a wrapped value.
  const struct {
    std::string text;
    std::optional<std::pair<long long, long long>> size;
  } cases[] = {
      {"          Resolution: 2560 x 1440 (QHD/WQHD - Wide Quad High Definition)", std::pair{2560LL, 1440LL}},
      {"Monitor: DELL U2415, Resolution: 1920 x 1200", std::pair{1920LL, 1200LL}},
      {"Display 2, 12 x 3 x 4", std::pair{12LL, 3LL}},
      {"1920x1080", std::nullopt},
      {"x 1080", std::nullopt},
      {"1920 x ", std::nullopt},
      {"99999999999999999999 x 5", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    const auto size = utf8::findSize(c.text);
    ASSERT_EQ(size.has_value(), c.size.has_value()) << c.text;
    if (size) {
      EXPECT_EQ(std::pair(size->width, size->height), *c.size) << c.text;
    }
  }
}

TEST(Utf8, EmailAddresses) {
  for (const char* good : {"a@b.c", "first.last-x_y@mail-host_1.de", "jörg@straße.de", "1@2.3", "..@a.b"}) {
    EXPECT_TRUE(utf8::isEmailAddress(good)) << good;
  }
  for (const char* bad : {"", "a@b", "@b.c", "a@.c", "a@b.", "a@b.c.d", "a b@c.d", "a@b@c.d", "a@b.c-d",
                          "a@b_c", "a+b@c.d", "a@b.c ", "a@b.\xFF"}) {
    EXPECT_FALSE(utf8::isEmailAddress(bad)) << bad;
  }
}

TEST(Utf8, EveryFunctionGivesValidTextForRandomBytes) {
  // The fixed seed repeats the same number sequence in each run, so a failure can be reproduced.
  std::mt19937 random(20240601);
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<int> size(0, 24);
  for (int round = 0; round < 500; ++round) {
    std::string text;
    for (int n = size(random); n > 0; --n) text.push_back(static_cast<char>(byte(random)));
    const auto length = static_cast<utf8::Position>(utf8::len(text));
    const std::string clean = utf8::sanitize(text);
    ASSERT_TRUE(utf8::isValid(clean));
    // Cleaning swaps each malformed sequence for one character, so positions found in the raw text
    // also fit the clean one.
    EXPECT_EQ(utf8::len(clean), utf8::len(text));
    EXPECT_EQ(utf8::decode(text).size(), utf8::len(text));
    for (const std::string& out :
         {utf8::lower(text), utf8::upper(text), utf8::reverse(text), utf8::trim(text), utf8::sub(text, 2, -2),
          utf8::replaceAll(text, "a", "Ё"), utf8::bounded(text, 5)}) {
      EXPECT_TRUE(utf8::isValid(out));
    }
    EXPECT_EQ(utf8::len(utf8::lower(text)), utf8::len(text));
    // The two halves must join without loss, even where the cut falls beside malformed bytes. For
    // 5 characters they are 1 to 2 and 3 to the end; for none both are empty.
    EXPECT_EQ(utf8::sub(text, 1, length / 2) + utf8::sub(text, length / 2 + 1), clean);
    EXPECT_EQ(utf8::characters(text).size(), utf8::len(text));
  }
}

TEST(Charset, OrderAndMembership) {
  // Must hold before at() below reads by position.
  ASSERT_EQ(charset::full.size(), 301u);
  EXPECT_EQ(utf8::len(charset::fullText()), 301u);
  EXPECT_EQ(utf8::decode(charset::fullText()), charset::full);
  // Takes positions from 1, as the utf8 functions do, and turns them into indices from 0.
  const auto at = [](size_t position) { return charset::full[position - 1]; };
  EXPECT_EQ(at(1), U'1');
  EXPECT_EQ(at(10), U'0');
  EXPECT_EQ(at(36), U'Z');
  EXPECT_EQ(at(93), U'ß');
  EXPECT_EQ(at(125), U'@');
  EXPECT_EQ(at(134), U'"');
  EXPECT_EQ(at(148), U'°');
  EXPECT_EQ(at(157), U'\\');
  EXPECT_EQ(at(158), U'|');
  EXPECT_EQ(at(183), U'Þ');
  EXPECT_EQ(at(184), U'`');
  EXPECT_EQ(at(185), U'´');
  // The degree sign is also at 148, so the set holds a repeat and its size is not the number of
  // different characters.
  EXPECT_EQ(at(197), U'°');
  EXPECT_EQ(at(205), U'Ё');
  EXPECT_EQ(at(273), U'Ğ');
  EXPECT_EQ(at(299), U'₽');
  EXPECT_EQ(at(301), U' ');
  // Ten digits, 26 capitals and the space.
  EXPECT_EQ(charset::shortSet.size(), 37u);
  EXPECT_EQ(charset::shortText(), "1234567890ABCDEFGHIJKLMNOPQRSTUVWXYZ ");
  EXPECT_TRUE(charset::contains(U'€'));
  EXPECT_TRUE(charset::contains(U' '));
  // The capital of ÿ is missing, in line with upper() leaving ÿ alone.
  EXPECT_FALSE(charset::contains(U'Ÿ'));
  EXPECT_FALSE(charset::contains(U'\uFFFD'));
}
