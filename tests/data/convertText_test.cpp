/*
 * Exercises Data::convertText, which turns line ends and tags in a text into what the player sees.
 * Some tags stand for fixed words, others look up an id in a catalog, and the rest read the
 * player, the ban or the arena opponent. All of these come from the shared record, so the fixture
 * fills it before each test and resets it afterwards.
 */
#include <gtest/gtest.h>

#include "data/data.h"

namespace {

class ConvertText : public ::testing::Test {
 protected:
  void SetUp() override {
    resetData();
    // The umlaut shows that the uppercase tag handles letters beyond ASCII, and the language picks
    // the attack names.
    d.playerData = {{"misc", {{"user_name", "Jörg"}}}, {"preferences", {{"user_language", "DE"}}}};
    d.mapList = {{"12", {{"display_name", "Port Town"}}}};
    d.itemCatalog = {{"5", {{"item_name", "Potion"}}}, {"6", {{"item_name", "Ether"}}}};
    d.evoCatalog = {{"1", {{"evo_name", "Flamix"}}}};
    d.attackCatalog = {{"9", {{"attack_name", {{"EN-US", "Tackle"}, {"DE", "Tackling"}}}}}};
  }
  void TearDown() override { resetData(); }
  Data& d = data();
};

}  // namespace

TEST_F(ConvertText, LineEndsNamesAndFixedTags) {
  // A line end becomes the two characters "/n", and "\r\n" yields one of them, not two. The row
  // with "<ether></roduv>" has an opening and a closing name that differ, and it is replaced in
  // just that form.
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {
      {"one\r\ntwo\nthree", "one/ntwo/nthree"},
      {"Hi <username></username>! <USERNAME></USERNAME>", "Hi Jörg! JÖRG"},
      {"<cup1></cup1>, <elitecup></elitecup>", "Beginners League, Elite Cup"},
      {"<phone></phone>/<phones></phones>", "Vezuzera/Vezuzeras"},
      {"<dforce></dforce>=<rerovorar></rerovorar>", "Vodu Force=Vodu Force"},
      {"<dfed></dfed> <duelfed></duelfed>", "Vaza Zididadedi Vaza Zididadedi"},
      {"<ether></roduv> <dstop></dstop> <planet></planet>", "Roduv Vadu Vora Rivadova"},
      {"<ecube></ecube> <ecubes></ecubes> <dcoins></dcoins>", "Divorov Divorovs Vodu Coins"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(d.convertText(c.text), c.expected) << c.text;
}

TEST_F(ConvertText, LookupTagsAndTheirPlaceholders) {
  // An id without a catalog entry reads "Unknown". A tag that never closes stays as text without
  // stopping the tags after it, and a closing tag ahead of its opening one is not paired:
  // "</item>5<item>6</item>" keeps its start and changes the end to "Ether".
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {
      {"Go to <map>12</map>.", "Go to Port Town."},
      {"<map>99</map>", "Unknown"},
      {"<item>5</item> and <item>5</item>, <item>6</item>", "Potion and Potion, Ether"},
      {"<item>404</item> <evo>77</evo> <atk>3</atk>", "Unknown Unknown Unknown"},
      {"<evo>1</evo> uses <atk>9</atk>", "Flamix uses Tackling"},
      {"<item>5 never closes <evo>1</evo>", "<item>5 never closes Flamix"},
      {"</item>5<item>6</item>", "</item>5Ether"},
  };
  for (const auto& c : cases) EXPECT_EQ(d.convertText(c.text), c.expected) << c.text;
}

TEST_F(ConvertText, AttackNamesFollowThePlayersLanguage) {
  // Attack 9 has no French name, and there is no fallback to the English one.
  d.playerData["preferences"]["user_language"] = "FR";
  EXPECT_EQ(d.convertText("<atk>9</atk>"), "Unknown");
  d.playerData["preferences"]["user_language"] = "EN-US";
  EXPECT_EQ(d.convertText("<atk>9</atk>"), "Tackle");
}

// Unlike the catalog tags, these two are left standing when their record is absent, so no
// "Unknown" appears.
TEST_F(ConvertText, BanAndOpponentTagsStayWithoutTheirRecord) {
  EXPECT_EQ(d.convertText("<banText></banText> <opponentName></opponentName>"),
            "<banText></banText> <opponentName></opponentName>");
  d.userBan = {{"banText", "Spamming"}};
  EXPECT_EQ(d.convertText("Reason: <banText></banText>"), "Reason: Spamming");
}

TEST_F(ConvertText, TheOpponentTagNamesTheArenaOpponentWithoutItsMarkup) {
  struct Opponent : WorldActor {
    // Only the characters <, > and / are dropped, not whole tags, which is why "span" survives in
    // the expected name.
    std::string shownName() const override { return "Ri<span>va/nl"; }
  };
  // The record owns the actor through a unique_ptr; the reset below destroys it, after which the
  // tag stays as it is.
  d.actors.onlineArenaOpponent = std::make_unique<Opponent>();
  EXPECT_EQ(d.convertText("Beat <opponentName></opponentName>!"), "Beat Rispanvanl!");
  d.actors.onlineArenaOpponent.reset();
  EXPECT_EQ(d.convertText("<opponentName></opponentName>"), "<opponentName></opponentName>");
}

TEST_F(ConvertText, AMissingPlayerRecordGivesAnEmptyName) {
  // Neither the name nor the object around it exists, and the tag still turns into an empty text.
  d.playerData = Json::object();
  EXPECT_EQ(d.convertText("[<username></username>]"), "[]");
}
