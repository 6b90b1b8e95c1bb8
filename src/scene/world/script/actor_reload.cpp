// The actor reload of the job and "reloadActors" steps.
#include "scene/world/script/actor_reload.h"

#include "data/data.h"
#include "scene/world/actor/loadActor.h"
#include "scene/world/actor/load_wild_mon.h"

namespace actor_reload {
namespace {

// The maps whose wild evos the "reloadActors" variant takes: those with a spawn point "1".
Json withFirstSpawnPoint(const Json& evosByMap) {
  Json kept = Json::object();
  if (!evosByMap.is_object()) return kept;
  for (const auto& [map, evos] : evosByMap.items())
    if (evos.is_object() && evos.contains("1")) kept[map] = evos;
  return kept;
}

}  // namespace

void reload(const Json& freshActorData, const Json& loadAlways, Variant variant) {
  Data& d = data();
  Json bundle = freshActorData.is_object() ? freshActorData : Json::object();
  const bool remakeUsers = variant == Variant::manageQuest || json::has(bundle, "userList");
  if (variant == Variant::reloadActors)
    bundle["activeEvo"] = withFirstSpawnPoint(json::getObject(bundle, "activeEvo"));
  // The clear forgets the players it removes; those to be made again are kept here.
  const Json known = d.userList.is_object() ? d.userList : Json::object();
  loadActor::clear();
  load_wild_mon::clear();
  if (!remakeUsers) {
    bundle.erase("userList");
    return loadActor::loadBundle(bundle, loadAlways);
  }
  d.userList = known;
  const Json named = json::getObject(bundle, "userList");
  for (const auto& [user, record] : named.items()) d.userList[user] = record;
  bundle["userList"] = d.userList;
  loadActor::loadBundle(bundle, loadAlways);
}

}  // namespace actor_reload
