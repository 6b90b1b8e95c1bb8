#pragma once
// The fixture's wardrobe: owned wearables (two glasses, a necklace, a
// backpack, hats of both genders, one hat three times, a locked cap), the
// clothing shops (store 30 to 34) with keepers for 30 to 33 (characters 90 to
// 93 on row 2 of map 1), the hairdresser (store 35, character 94 beside
// them) and the game server's "updateCustomizationPart" and
// "changeLookHairdresser".
#include "platform/json.h"

namespace support {

class LinkServer;
class ScriptServer;
class World;

// Wearable items; each stands for the part of its id plus 100.
struct WardrobeItems {
  static constexpr long long blueGlasses = 870;  // owned, unisex
  static constexpr long long starGlasses = 871;  // owned, unisex
  static constexpr long long necklace = 872;     // owned
  static constexpr long long backpack = 873;     // owned
  static constexpr long long topHat = 874;       // male, owned three times
  static constexpr long long bonnet = 875;       // female, owned
  static constexpr long long cap = 876;          // unisex, owned five times, locked in the trade stand-in
  static constexpr long long workShirt = 877;    // male clothes, owned
  static constexpr long long dress = 878;        // female clothes
  static constexpr long long scarf = 879;        // the rotator's limited item
  static constexpr long long firstShirt = 880;   // 880 to 883: unisex clothes of the shops
  static constexpr long long beret = 884;        // unisex hat
  static constexpr long long sunHat = 885;       // female hat
};

// Clothing shops by store id; each keeper's actor id is its store id plus 60.
struct ClothingShops {
  static constexpr long long hatFirst = 30;     // 7 items led by a hat and an accessory
  static constexpr long long eightLong = 31;    // 8 items ending with a hat and an accessory
  static constexpr long long hats = 32;         // 5 hats
  static constexpr long long rotator = 33;      // the scarf at most once, and a shirt too dear
  static constexpr long long prestige = 34;     // a cap for D-Ivuz
  static constexpr long long hairdresser = 35;  // styles of both genders, some colours missing
  static constexpr long long keeperOffset = 60;
};

// The hairdresser's style items; each stands for the part of its id plus 100.
struct StyleItems {
  static constexpr long long spikes = 890;    // male hair in black and brown, 300 D-Aroz
  static constexpr long long bob = 891;       // unisex hair in all but grey and green, 120
  static constexpr long long braids = 892;    // female hair in blonde and red, 80
  static constexpr long long goatee = 893;    // male beard in black and brown, 60
  static constexpr long long lipstick = 894;  // female make-up, 40
};

Json clothingShopRecord(long long storeId);
// Parts, items and the owned rows (inventory ids from 300).
void addWardrobeRecords(World& world);
// The keepers' scripts: one CustomizationShop step each, waiting for the shop to close.
void addWardrobeScripts(ScriptServer& scripts);
// The hairdresser shop's record.
Json hairdresserShopRecord();
// "updateCustomizationPart" on the player's record: an accessory replaces a
// worn one of its subcategory, else is added; the reply lists the accessories.
// "changeLookHairdresser" stores the five fields and answers success.
void installWardrobeDesk(LinkServer& game, World& world);

}  // namespace support
