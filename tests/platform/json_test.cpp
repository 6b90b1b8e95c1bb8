/*
 * Checks that loosely typed JSON is read into a value or a fallback without an exception.
 * Malformed text gives an empty result from the parse, and the field readers return the caller's
 * default, or an empty value, for a field that is absent or of an unusable kind. The cases also
 * pin both sides of the nesting limit and the exact edges of the integer ranges.
 */
#include "platform/json.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/console.h"

TEST(Json, ReadersTolerateMissingAndMistypedFields) {
  const Json rec = Json::parse(R"({"evo_id": "42", "level": 7.9, "name": 5, "on": true, "bad": "x1",
                                   "list": {"2": "b", "1": "a", "x": "skip", "10": "c"}})");
  EXPECT_EQ(json::getInt(rec, "evo_id"), 42);
  EXPECT_EQ(json::getInt(rec, "level", -1), -1);  // not whole
  EXPECT_EQ(json::getInt(rec, "bad", -1), -1);
  EXPECT_EQ(json::getInt(rec, "missing", 3), 3);
  EXPECT_EQ(json::getString(rec, "name"), "5");
  EXPECT_EQ(json::getString(rec, "on", "none"), "none");
  EXPECT_TRUE(json::getBool(rec, "on"));
  EXPECT_FALSE(json::getBool(rec, "name"));
  EXPECT_TRUE(json::getObject(rec, "level").empty());
  // An object read as a list gives the values of its whole-number keys in numeric order, so "10"
  // comes after "2" although it sorts before it as text. The key "x" is left out.
  EXPECT_EQ(json::getArray(rec, "list"), Json::parse(R"(["a", "b", "c"])"));
  EXPECT_EQ(json::getInt(Json("not an object"), "x", 9), 9);
}

TEST(Json, ParseNeverThrows) {
  EXPECT_FALSE(json::parse("{broken"));
  EXPECT_FALSE(json::parse(""));
  ASSERT_TRUE(json::parse("[1,2]"));
  EXPECT_EQ(json::asList(*json::parse("[1,2]")).size(), 2u);
}

TEST(Json, NestingDeeperThanTheLimitIsRefused) {
  const auto nested = [](int depth, char open, char close) {
    return std::string(depth, open) + std::string(depth, close);
  };
  EXPECT_TRUE(json::parse(nested(json::maxDepth, '[', ']')));
  EXPECT_FALSE(json::parse(nested(json::maxDepth + 1, '[', ']')));
  const std::string objects = [&] {
    std::string text;
    // The loop runs maxDepth + 1 times, so this well-formed text is refused for its depth alone.
    for (int i = 0; i <= json::maxDepth; ++i) text += R"({"a":)";
    return text + "1" + std::string(json::maxDepth + 1, '}');
  }();
  EXPECT_FALSE(json::parse(objects));
  // Brackets inside strings, escaped quotes among them, are text.
  const std::string inString = R"({"text": ")" + nested(1000, '[', '{') + R"(\"[\\"})";
  EXPECT_TRUE(json::parse(inString));
}

TEST(Json, ANumberBecomesAnIntegerOnlyWhenFiniteWholeAndInRange) {
  struct Case {
    Json value;
    std::optional<long long> integer;
  };
  // 2^63 is one past the largest long long and is refused, whereas -2^63 is exactly the smallest
  // and is accepted.
  const Case cases[] = {
      {1e300, std::nullopt},
      {-1e300, std::nullopt},
      {1e308, std::nullopt},
      {"NaN", std::nullopt},
      {"inf", std::nullopt},
      {"1e300", std::nullopt},
      {0x1p63, std::nullopt},
      {std::numeric_limits<unsigned long long>::max(), std::nullopt},
      {1.5, std::nullopt},
      {-0.0, 0},
      {-0x1p63, std::numeric_limits<long long>::min()},
      {std::numeric_limits<long long>::max(), std::numeric_limits<long long>::max()},
      {42.0, 42},
      {"-7", -7},
      {true, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(json::asInteger(c.value), c.integer) << c.value.dump();
    platform::console::Capture console;
    EXPECT_EQ(json::getInt({{"port", c.value}}, "port", 3006), c.integer.value_or(3006)) << c.value.dump();
    // A refused number or text gives the default and one console line; the boolean gives the
    // default silently.
    EXPECT_EQ(console.count("Not a whole number in range: port"), c.integer || c.value.is_boolean() ? 0u : 1u)
        << c.value.dump();
  }
  EXPECT_EQ(json::toInteger<int>(2147483647.0), 2147483647);
  EXPECT_EQ(json::toInteger<int>(2147483648.0), std::nullopt);
  EXPECT_EQ(json::toInteger<int>(-2147483648.0), -2147483648);
  EXPECT_EQ(json::getString({{"id", std::numeric_limits<unsigned long long>::max()}}, "id"),
            "18446744073709551615");
}
