// The grant characters' scripts.
#include "support/item_scripts.h"

#include "support/script_server.h"

namespace support {

void addItemScripts(ScriptServer& scripts) {
  const auto potions = [](int quantity) {
    return ScriptNode{.step = {{"action", "inventoryManager"}, {"item", 2}, {"itemQuantity", quantity}},
                      .waits = true};
  };
  scripts.add(potionGiver, {.nodes = {potions(3), potions(-3)}});
  scripts.add(evoGiver, {.nodes = {{.step = {{"action", "giveZantroc"},
                                             {"actionType", "Add"},
                                             {"evo", {{"evo_id", 1}, {"variant", 201}}}},
                                    .waits = true}}});
  scripts.add(titleGiver,
              {.nodes = {{.step = {{"action", "specialNpc"}, {"actionType", "GrantTitle"}, {"titleId", 4}},
                          .waits = true}}});
}

}  // namespace support
