// An avatar record wearing a part in every slot, and the part catalog it needs:
// hair with top and back layers, a hat that cuts hair off and a plain one, a
// backpack and glasses.
#pragma once
#include "platform/json.h"

namespace support {

inline Json avatarPart(int ver, Json flags = Json::object()) {
  Json entry = {{"ver", ver}};
  entry.update(flags);
  return entry;
}

inline Json avatarCatalog() {
  return {{"11", avatarPart(3)},
          {"21", avatarPart(2, {{"top", true}})},
          {"31", avatarPart(1)},
          {"41", avatarPart(5, {{"top", true}, {"back", 1}})},
          {"51", avatarPart(4, {{"cutoffhair", true}})},
          {"52", avatarPart(1)},
          {"61", avatarPart(7, {{"subcategory", "backpacks"}})},
          {"62", avatarPart(8, {{"subcategory", "glasses"}})}};
}

// Female, skin 4, face 7, eye colours 2 and 9, grey facial hair, brown hair,
// the plain hat and both accessories, backpack first.
inline Json avatarRecord(Json bodyType) {
  return {{"body_type", std::move(bodyType)},
          {"gender", "female"},
          {"skin_color", 4},
          {"mimic", 7},
          {"eye_color_left", 2},
          {"eye_color_right", 9},
          {"makeup", 11},
          {"clothes", 21},
          {"facialhair", 31},
          {"facialhair_color", "grey"},
          {"hair", 41},
          {"hair_color", "brown"},
          {"hat", 52},
          {"accessoires", {61, 62}}};
}

}  // namespace support
