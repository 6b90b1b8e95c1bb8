// The shared avatar rules over a small part catalog.
#include "data/avatar_records.h"

#include <gtest/gtest.h>

#include "data/data.h"

namespace {

// The version is fixed at 2, which is where the "ver_2" in the expected icon path comes from.
Json partEntry(int id, const std::string& category, const std::string& subcategory = "",
               const std::string& gender = "unisex") {
  return {{"customization_id", id},
          {"category", category},
          {"subcategory", subcategory},
          {"gender", gender},
          {"ver", 2}};
}

// Every test starts from a reset shared record that holds just these six parts. Hats 10 and 11
// differ by gender, 20 and 21 share the glasses subcategory, and 30 is the only necklace.
class AvatarRecords : public ::testing::Test {
 protected:
  void SetUp() override {
    resetData();
    d.customizationCatalog = {
        {"10", partEntry(10, "hat", "", "male")},          {"11", partEntry(11, "hat", "", "female")},
        {"20", partEntry(20, "accessoires", "glasses")},   {"21", partEntry(21, "accessoires", "glasses")},
        {"30", partEntry(30, "accessoires", "necklaces")}, {"40", partEntry(40, "clothes")}};
  }
  void TearDown() override { resetData(); }

  // Bound before SetUp runs, so it relies on resetData clearing the shared record in place and not
  // replacing the object.
  Data& d = data();
};

}  // namespace

TEST_F(AvatarRecords, PuttingOnWorksOnACopy) {
  struct Case {
    const char* what;
    Json accessories;
    int part;
    Json expectedAccessories;
    Json expectedHat;
  };
  // An accessory's slot is its subcategory, other parts use their category. Putting 21 on {30, 20}
  // therefore swaps out 20 at its own position and leaves the necklace alone, giving {30, 21}.
  const std::vector<Case> cases = {
      {"a hat replaces the hat", {20}, 11, {20}, 11},
      {"second glasses replace the first", {30, 20}, 21, {30, 21}, 10},
      {"a necklace beside glasses is appended", {20}, 30, {20, 30}, 10},
      {"an empty list takes the accessory", Json::array(), 20, {20}, 10},
      {"an unknown part changes nothing", {20}, 99, {20}, 10},
  };
  for (const Case& c : cases) {
    const Json record = {{"hat", 10}, {"clothes", 40}, {"accessoires", c.accessories}};
    // A separate copy to compare with afterwards; putOn must return a new record and leave its
    // argument as it was.
    const Json before = record;
    const Json worn = avatar_records::putOn(record, c.part);
    EXPECT_EQ(worn["accessoires"], c.expectedAccessories) << c.what;
    EXPECT_EQ(worn["hat"], c.expectedHat) << c.what;
    EXPECT_EQ(record, before) << c.what << ": the record itself stays";
  }
  // A record that lacks the list gets one made for its first accessory.
  EXPECT_EQ(avatar_records::putOn({{"hat", 10}}, 20)["accessoires"], Json({20})) << "no list yet";
}

TEST_F(AvatarRecords, APartIsWornInItsSlotAndFitsItsGender) {
  // The hat is stored as text while the clothes are a number, and part ids are passed both ways
  // below, so the comparison must not depend on the JSON type.
  const Json record = {{"hat", "10"}, {"clothes", 40}, {"accessoires", {20, 30}}};
  EXPECT_TRUE(avatar_records::worn(record, 10));
  // Part 11 is also a hat, but the slot holds 10; sharing the slot is not enough.
  EXPECT_FALSE(avatar_records::worn(record, 11));
  EXPECT_TRUE(avatar_records::worn(record, "30"));
  EXPECT_FALSE(avatar_records::worn(record, 21));
  EXPECT_FALSE(avatar_records::worn(record, 99));
  EXPECT_TRUE(avatar_records::fits(10, "male"));
  EXPECT_FALSE(avatar_records::fits(11, "male"));
  // A unisex part fits either gender, whereas an id the catalog lacks fits none.
  EXPECT_TRUE(avatar_records::fits(20, "female"));
  EXPECT_FALSE(avatar_records::fits(99, "male"));
}

TEST_F(AvatarRecords, APartsIconIsItsSheetOnTheNormalBody) {
  const auto image = avatar_records::iconImage(21);
  ASSERT_TRUE(image);
  // The path joins the category, the id and the version; the glasses subcategory plays no part in
  // it.
  EXPECT_EQ(image->path(), "world/customization/accessoires_21_normal_ver_2.png");
  EXPECT_EQ(image->base, platform::Folder::documents);
  EXPECT_FALSE(avatar_records::iconImage(99));
}

TEST_F(AvatarRecords, TheLookBodyHoldsTheNineFieldsThatAreSet) {
  // Eleven fields go in; hat and user_title_id are left out of the body, which leaves nine.
  const Json record = {{"clothes", 40},  {"hair", 3},           {"hair_color", "red"},
                       {"mimic", 4},     {"eye_color_left", 1}, {"eye_color_right", 2},
                       {"body_type", 1}, {"skin_color", 5},     {"gender", "female"},
                       {"hat", 10},      {"user_title_id", 2}};
  const Json body = avatar_records::lookBody(record);
  EXPECT_EQ(body.size(), 9u);
  EXPECT_FALSE(body.contains("hat"));
  EXPECT_EQ(body["hair_color"], "red");
}

TEST_F(AvatarRecords, TheNewLookReplacesThePlayersRecordWhereItIsRead) {
  d.playerData = {{"customization", {{"hat", 10}}}};
  // Taken before the change on purpose: code holding such a reference must see the new look. The
  // address check below shows that the value is assigned into the existing entry, not erased and
  // inserted again.
  const Json& read = d.playerData["customization"];
  avatar_records::setPlayerLook({{"hat", 11}, {"clothes", 40}});
  EXPECT_EQ(read, (Json{{"hat", 11}, {"clothes", 40}}));
  EXPECT_EQ(&read, &d.playerData["customization"]);
}
