/*
 * Tests three ways of typing beyond a plain tap: accents from a long press, changing the language
 * by a drag on the space bar, and physical keys. Each group has its own fixture on top of
 * KeyboardTest, which opens the keyboard and logs what it reports. In the accent tests one touch
 * does everything: it presses the key, opens the strip, picks a variant by sliding and enters it
 * on the lift. The swipe test also follows the language changes to a local server.
 */
#include <gtest/gtest.h>

#include "keyboard_fixture.h"
#include "module/input/keyboard/alt_key_selector.h"
#include "module/input/keyboard/layouts.h"
#include "module/net/client.h"
#include "platform/charset.h"
#include "platform/utf8.h"
#include "support/link_server.h"
#include "support/pump.h"

using platform::TouchPhase;
using Strings = std::vector<std::string>;

namespace {

TEST(AltKeyVariants, ByLanguageAndKey) {
  struct Case {
    std::string language, key;
    Strings variants;
  };
  // The order matters, because the strip starts on the first variant. Some lists therefore begin
  // with the key itself, as "s" in German does, while others hold nothing but accents. An empty
  // list means that a long press opens no strip.
  const Case cases[] = {
      {"EN-US", "Y", {}},  // Ÿ, which the fonts cannot draw, is all it has
      {"EN-US", "y", {"ÿ"}},
      {"DE", "O", {"Ö", "Ô", "Ò", "Ó", "Õ", "Ø"}},
      {"PL", "A", {"Ą", "Ä", "À", "Á", "Â", "Æ", "Ã", "Å", "Ā"}},
      {"TR", "I", {"İ"}},
      {"TR", "i", {"ı", "i"}},
      {"DE", "s", {"s", "ß", "ś"}},
      {"DE", "c", {"c", "ç", "ć"}},
      {"SV", "E", {"É", "È", "Ê", "Ë"}},
      {"FR", "e", {"é", "è", "ê", "ë"}},
      {"RU", "А", {}},
      {"NL", "A", {}},
      {"EN-US", "1", {}},
      {"EN-US", "B", {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(alt_key_selector::variants(c.language, c.key), c.variants) << c.language << " " << c.key;
}

TEST(AltKeyVariants, EveryOfferedVariantIsInTheFontCharset) {
  for (const char* language :
       {"EN-US", "DE", "ES", "FR", "IT", "NL", "PT-PT", "PT-BR", "RU", "SV", "PL", "TR"})
    for (const char* layout : {"upper", "lower"})
      for (const auto& row : keyboard::layouts::page(layout, language))
        for (const std::string& key : row)
          for (const std::string& variant : alt_key_selector::variants(language, key))
            for (const char32_t c : platform::utf8::decode(variant))
              EXPECT_TRUE(platform::charset::contains(c)) << language << " " << key << ": " << variant;
}

class Accents : public KeyboardTest {
 protected:
  // Holds a key 300 ms; the same touch then goes on in the strip.
  platform::Point hold(std::string_view label) {
    // The label must be on the current page, as the key found is used without a check. The touch
    // is left down, and the caller has to move or lift it.
    const platform::Point at = centre(*pixel().key(label));
    touch(TouchPhase::Began, at.x, at.y);
    frames(18);
    return at;
  }
  alt_key_selector* strip() {
    auto& selector = pixel().altKeySelector;
    // A closed selector may still exist, so its open state is checked too, and the tests can treat
    // null as "no strip".
    return selector && selector->isOpen() ? selector.get() : nullptr;
  }
};

TEST_F(Accents, SlidingToTheThirdVariantAndLiftingEntersIt) {
  open();
  const platform::Point at = hold("O");
  ASSERT_NE(strip(), nullptr);
  EXPECT_EQ(strip()->keys.size(), 5u);
  EXPECT_EQ(strip()->backTouch->titleText, "Ö");
  EXPECT_FALSE(keyboard::current()->previewShown());
  // Index 2 is the third variant. The title of backTouch follows the finger, from Ö at the start
  // to Ò here, and names what the lift will enter.
  const platform::Point third = centre(*strip()->keys[2]);
  touch(TouchPhase::Moved, third.x, third.y);
  EXPECT_EQ(strip()->backTouch->titleText, "Ò");
  touch(TouchPhase::Ended, third.x, third.y);
  EXPECT_EQ(text(), "Ò");
  EXPECT_EQ(strip(), nullptr);
  EXPECT_EQ(pixel().layout, "lower") << "an accent turns the page like a letter";
  (void)at;
}

TEST_F(Accents, LiftingAtOnceEntersTheFirstAndLeavingTheStripEntersNothing) {
  data().presetLanguage = "DE";
  open();
  pixel().layout = "lower";
  // Setting the layout does not change the keys on show; they must be built again before hold can
  // find a lower case "c".
  pixel().callKeys();
  const platform::Point at = hold("c");
  ASSERT_NE(strip(), nullptr);
  touch(TouchPhase::Ended, at.x, at.y);  // on the touch area below the strip
  // German "c" has itself as the first variant, so a long press without sliding still types the
  // plain letter.
  EXPECT_EQ(text(), "c");

  hold("s");
  ASSERT_NE(strip(), nullptr);
  const platform::Bounds back = strip()->back->boxGroup->contentBounds();
  // Leaving the strip closes it on the move, before the lift. The lift then types nothing, and the
  // text keeps the "c" from the first half of the test.
  touch(TouchPhase::Moved, back.xMin + 2, back.yMin - 10);  // above the strip
  EXPECT_EQ(strip(), nullptr);
  touch(TouchPhase::Ended, back.xMin + 2, back.yMin - 10);
  EXPECT_EQ(text(), "c");
}

TEST_F(Accents, KeysWithoutVariantsTypeThemselvesAfterALongPress) {
  data().presetLanguage = "RU";
  open();
  const platform::Point at = hold("А");
  EXPECT_EQ(strip(), nullptr);
  // With no strip to take the touch over, the key keeps it and types its letter on the lift,
  // however long it was held.
  touch(TouchPhase::Ended, at.x, at.y);
  EXPECT_EQ(text(), "А");
  keyboard::current()->remove();
  data().keyboardLanguage = "PL";
  open();
  // A stored PL is not taken over: the keyboard opens in EN-US, and not in the RU set as the
  // preset above.
  EXPECT_EQ(keyboard::current()->keyboardLanguage, "EN-US");
}

TEST_F(Accents, AStripNearAnEdgeStandsEightFromIt) {
  open();
  hold("A");
  ASSERT_NE(strip(), nullptr);
  // The A key is too near the left edge for a strip centred on it, so the strip is pushed in to x
  // 8.
  EXPECT_EQ(strip()->back->boxGroup->contentBounds().xMin, 8);
}

class Swipe : public KeyboardTest {
 protected:
  void TearDown() override {
    // The connection is dropped before the base fixture takes down what it runs on.
    client::reset();
    KeyboardTest::TearDown();
  }
  // A drag on the space bar from its centre by dx, then lifted there.
  void drag(double dx) {
    const platform::Point at = centre(*pixel().special.spaceBar);
    touch(TouchPhase::Began, at.x, at.y);
    // The finger moves in steps of 10 so that the keyboard sees a drag and not one jump: a dx of
    // -40 gives moves at -10, -20, -30 and -40. Only the lift uses dx itself.
    for (double moved = 10; moved <= std::abs(dx); moved += 10)
      touch(TouchPhase::Moved, at.x + (dx > 0 ? moved : -moved), at.y);
    touch(TouchPhase::Ended, at.x + dx, at.y);
  }
  std::string label() { return pixel().spaceLabel->text; }
};

TEST_F(Swipe, TheCycleWrapsAndEachTouchSendsOneMessage) {
  auto server = support::LinkServer::create({.name = "game"});
  ASSERT_NE(server, nullptr);
  client::connect({{"host", "127.0.0.1"}, {"port", server->port()}}, {});
  open({.initialText = "a"});
  // RU comes before EN-US because the cycle wraps around. The four drags give RU, EN-US, DE and no
  // change: 40 pixels are enough for a step and 20 are not.
  drag(60);  // right from EN-US: back to RU, once however far
  EXPECT_EQ(data().keyboardLanguage, "RU");
  EXPECT_EQ(keyboard::current()->keyboardLanguage, "RU");
  EXPECT_NE(label().find("< RU >"), std::string::npos);
  EXPECT_EQ(pixel().keys.front()->titleText, "Й");
  EXPECT_EQ(text(), "a ") << "the lift still types a space";
  drag(-40);  // left from RU: EN-US
  EXPECT_EQ(data().keyboardLanguage, "EN-US");
  EXPECT_NE(label().find("< EN >"), std::string::npos);
  drag(-40);
  EXPECT_EQ(data().keyboardLanguage, "DE");
  drag(20);  // not far enough
  EXPECT_EQ(data().keyboardLanguage, "DE");

  // Three messages are awaited, one for each real change; the comparison below also fixes their
  // order.
  ASSERT_TRUE(support::pumpUntil([&] { return server->received("updateKeyboardLanguage").size() >= 3; },
                                 [&] {
                                   rt.step();
                                   server->poll();
                                 }));
  Strings sent;
  for (const Json& message : server->received("updateKeyboardLanguage")) {
    EXPECT_EQ(message.value("space", ""), "user");
    sent.push_back(message.value("keyboardLanguage", ""));
  }
  EXPECT_EQ(sent, (Strings{"RU", "EN-US", "DE"}));
}

TEST_F(Swipe, DutchStepsFromEnglishPlace) {
  data().presetLanguage = "NL";
  open();
  EXPECT_NE(label().find("< NL >"), std::string::npos);
  // Left from NL lands on DE, the same language a left drag from EN-US reaches.
  drag(-40);
  EXPECT_EQ(data().keyboardLanguage, "DE");
}

class PhysicalKeys : public KeyboardTest {
 protected:
  // The default is a key going down, which is what types. Enter and escape are sent with the Up
  // phase, as the keyboard closes when they are released.
  void key(std::string name, bool shift = false, bool alt = false,
           platform::KeyPhase phase = platform::KeyPhase::Down) {
    rt.input().key({.phase = phase, .keyName = std::move(name), .isShiftDown = shift, .isAltDown = alt});
    frames(1);
  }
};

TEST_F(PhysicalKeys, CharactersSignsCursorAndTheCloseKeys) {
  open({.maxCharacters = 8});
  key("space");  // nothing in an empty text
  key("-");      // the character rule still types it
  key("h", true);
  key("ö");
  // The cursor now stands before the ö, so the three signs that follow go in between H and ö.
  key("left");
  key("/", true);
  key("2", true);
  key("-", true);
  key("f1");
  EXPECT_EQ(text(), "-H?@_ö");
  // The cursor counts characters: five of them, -H?@_, stand before it. The deletion below
  // therefore takes the underscore and not the ö at the end.
  EXPECT_EQ(pixel().cursorPosition(), 5);
  key("deleteBack");
  EXPECT_EQ(text(), "-H?@ö");
  // Empties the log, so that the next check sees the report of leftShift alone.
  take();
  key("leftShift");
  EXPECT_EQ(take(), (Strings{"key:-H?@ö"})) << "every key down reports the text";
  key("enter", false, false, platform::KeyPhase::Up);
  // The text is handed over before the keyboard goes; escape below keeps the same order but
  // reports a cancel instead.
  EXPECT_EQ(take(), (Strings{"enter:-H?@ö", "remove"}));
  open();
  key("x");
  key("escape", false, false, platform::KeyPhase::Up);
  EXPECT_EQ(take(), (Strings{"key:x", "cancel:x", "remove"}));
}

}  // namespace
