// The grant characters' scripts.
#include "support/item_scripts.h"

#include "support/item_use_server.h"
#include "support/script_server.h"

namespace support {

void addItemScripts(ScriptServer& scripts) {
  // Builds one inventory step; a negative quantity takes items away.
  const auto potions = [](int quantity) {
    return ScriptNode{.step = {{"action", "inventoryManager"}, {"item", 2}, {"itemQuantity", quantity}},
                      .waits = true};
  };
  // Plus 3 and then minus 3 leave the player's count where it began.
  scripts.add(potionGiver, {.nodes = {potions(3), potions(-3)}});
  scripts.add(evoGiver, {.nodes = {{.step = {{"action", "giveZantroc"},
                                             {"actionType", "Add"},
                                             {"evo", {{"evo_id", 1}, {"variant", 201}}}},
                                    .waits = true}}});
  scripts.add(titleGiver,
              {.nodes = {{.step = {{"action", "specialNpc"}, {"actionType", "GrantTitle"}, {"titleId", 4}},
                          .waits = true}}});
}

// The payment step keeps a reference to the inventory, so the list must outlive the scripts.
void addItemUseScripts(ScriptServer& scripts, Json& inventory) {
  scripts.add(crafter,
              {.nodes = {{.step = {{"action", "specialNpc"}, {"actionType", "Crafting"}}, .waits = true}}});
  // The offer, the payment step and the server's own deduction all use roduvPrice, so the price
  // shown and the amount taken cannot drift apart.
  const Json offer = {{"action", "specialNpc"}, {"actionType", "BuyItemMenu"}, {"itemId", 2},
                      {"quantity", 1},          {"currency", "Roduv"},         {"price", roduvPrice},
                      {"onSelectBranch", "b1"}};
  const Json pay = {{"action", "inventoryManager"}, {"item", 17}, {"itemQuantity", -roduvPrice}};
  // Accepting follows "b1" to node 1, the payment. The empty branch leads to 2, one past the last
  // node, so the payment is skipped.
  scripts.add(roduvOffer, {.nodes = {{.step = offer, .waits = true, .branches = {{"b1", 1}, {"", 2}}},
                                     {.step = pay, .waits = true, .onReached = [&inventory] {
                                        // Reaching the step updates the server's list, which keeps
                                        // it in line with the 150 that the client is told to
                                        // subtract.
                                        takeItem(inventory, 17, roduvPrice);
                                      }}}});
}

}  // namespace support
