// The fixture world's new-player parts: the starting clothes and the start
// hairs at the versions the app's starting images carry, and the prices of
// a paid rename and of the solarium.
#include <algorithm>

#include "menu/first_customization/first_customization.h"
#include "menu/first_customization/first_files.h"
#include "support/world.h"

namespace support {

void addNewPlayerParts(World& world) {
  Json& catalog = world.table("catalogCustomization");
  const auto add = [&](const first_files::StartPart& part, const char* category, const char* gender) {
    world.addCustomizationPart(part.id, category);
    Json& entry = catalog[std::to_string(part.id)];
    entry["ver"] = part.version;
    entry["top"] = part.top;
    entry["back"] = part.back;
    entry["gender"] = gender;
  };
  add(first_files::clothes[0], "clothes", "male");
  add(first_files::clothes[1], "clothes", "female");
  const auto& female = first_customization::femaleStartHairs;
  for (const first_files::StartPart& part : first_files::hair)
    add(part, "hair", std::find(female.begin(), female.end(), part.id) != female.end() ? "female" : "male");
  world.extras()["nameChangePrice"] = 500;
  world.extras()["solariumPrice"] = 300;
}

}  // namespace support
