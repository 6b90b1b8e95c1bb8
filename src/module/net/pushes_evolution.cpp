// The evolution push: the server evolved an evo once its candy slots were
// filled. Its record is found in the party or the storage lists, the
// follower it is goes back first, the cut-scene plays, and at its end the
// record is replaced and the growth view of the panel on screen, if any,
// reopens on the evolved evo to close the candy row. The push is lasting,
// so an evolution with no panel open still replaces the record.
#include <optional>
#include <string>

#include "data/data.h"
#include "menu/mon_detail/growth_view.h"
#include "menu/mon_detail/mon_detail.h"
#include "menu/mon_detail/mon_detail_text.h"
#include "menu/mon_detail/panel_right.h"
#include "module/hooks.h"
#include "module/net/client_pushes.h"
#include "platform/console.h"
#include "scene/world/actor/actor_registry.h"
#include "scene/world/follower.h"

namespace client_pushes {
namespace {

using mon_detail_text::field;

// Where the evolving evo is kept: its place in the party, or its store_index in storage.
struct Place {
  bool inStorage = false;
  long long index = 0;
  Json record;
};

std::optional<Place> find(const std::string& uniqueId) {
  const std::vector<const Json*> party = json::listed(data().playerParty);
  for (size_t i = 0; i < party.size(); ++i)
    if (field(*party[i], "unique_id") == uniqueId)
      return Place{false, static_cast<long long>(i) + 1, *party[i]};
  const auto& lists = hooks::slots().evoPanel.monBoxStorage;
  if (!lists) return std::nullopt;
  const Json storage = json::getObject(lists(), "storage");
  std::optional<Place> found;
  json::forEachIndexed(storage, [&](long long storeIndex, const Json& evo) {
    if (!found && field(evo, "unique_id") == uniqueId) found = Place{true, storeIndex, evo};
  });
  return found;
}

void replace(const Place& place, const Json& evolved) {
  if (place.inStorage)
    return hooks::callSlot(hooks::slots().evoPanel.replaceStorageEvo, place.index, evolved);
  Json& party = data().playerParty;
  if (party.is_array() && place.index >= 1 && static_cast<size_t>(place.index) <= party.size())
    party[static_cast<size_t>(place.index) - 1] = evolved;
}

// The panel on screen shows the evolved evo's growth, its candy row still drawn, and closes it.
void reopen(const Place& place, const Json& evolved) {
  Data& d = data();
  panel_right* panel = panel_right::current;
  if (panel == nullptr || !panel->group) {
    d.afterEvolution.reset();
    return;
  }
  const int position = static_cast<int>(place.index);
  if (panel->monDetailRef != nullptr) {
    mon_detail& screen = *panel->monDetailRef;
    screen.recallMonBoxes();
    screen.changeView("growth", &evolved, position);
  } else {
    d.monDetailXpIconTime = nullptr;
    panel->cancelTransitions();
    panel->monData = evolved;
    panel->monIndex = position;
    panel->openView("growth");
    if (place.inStorage && d.storageObject) hooks::call(hooks::slots().evoPanel.redrawStorageGrid);
  }
  panel = panel_right::current;
  auto* view = panel != nullptr ? dynamic_cast<growth_view*>(panel->view.get()) : nullptr;
  if (view == nullptr) return d.afterEvolution.reset();
  view->AnimateAfterEvolution();
}

void afterCutScene(const Place& place, const Json& evolved) {
  Data& d = data();
  replace(place, evolved);
  d.inEvolution = false;
  d.afterEvolution = static_cast<int>(json::getInt(evolved, "lvl"));
  reopen(place, evolved);
}

}  // namespace

void evolutionReady(Json& push) {
  const Json* result = json::find(push, "result");
  if (result == nullptr || !result->is_object())
    return platform::console::print("evolutionReady push without an evo record");
  const Json evolved = *result;
  const std::string uniqueId = field(evolved, "unique_id");
  const std::optional<Place> place = find(uniqueId);
  if (!place) return platform::console::print("evolutionReady for an evo in neither list: " + uniqueId);
  Data& d = data();
  const Json misc = json::getObject(d.playerData, "misc");
  if (actor_registry::of(d.actors.follower) != nullptr && field(misc, "follower_id") == uniqueId)
    follower::summonFollower();
  d.inEvolution = true;
  const Place found = *place;
  hooks::EvolutionOptions scene{
      .newMonData = evolved,
      .newMonId = json::find(evolved, "evo_id") ? evolved["evo_id"] : Json(),
      .oldMonId = json::find(found.record, "evo_id") ? found.record["evo_id"] : Json(),
      .monData = found.record,
      .callback = [found, evolved] { afterCutScene(found, evolved); }};
  if (const auto& cutScene = hooks::slots().evoPanel.evolution) return cutScene(scene);
  platform::console::print("Not available yet: the evolution cut-scene from " +
                           field(found.record, "evo_id") + " to " + field(evolved, "evo_id"));
  scene.callback();
}

}  // namespace client_pushes
