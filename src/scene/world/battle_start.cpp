// The battle start: the world held and covered, the battle music and the
// battle module's screen.
#include "scene/world/battle_start.h"

#include "data/data.h"
#include "module/sound/music.h"
#include "scene/world/actor/actor.h"
#include "scene/world/actor/actor_registry.h"
#include "scene/world/map/map_manager.h"
#include "scene/world/screen_slots.h"

namespace battle_start {
namespace {

// Hands over from the world to the battle screen, working from the duel in the player's record.
// startBattle() stops the player, starts the music and fades the HUD, then calls one of two battle
// slots. Watching a duel returns before the cover, the battleNow mark and the muting, so these
// apply to the player's own duel only.
void holdPlayer() {
  Data& d = data();
  d.wildDuelSent.reset();
  d.rageDuelSent = false;
  d.pauseSpawnTimer();
  d.movement = Data::movementStop;
  if (actor* player = actor_registry::player()) player->stop = true;
}

void coverWorld() {
  const std::shared_ptr<map_manager> manager = data().mapManager;
  if (platform::Rect* cover = manager ? manager->blackFront.get() : nullptr) cover->alpha = 1;
}

}  // namespace

std::string battleMusic(const Json& duel) {
  if (json::getString(duel, "duelType") == "wild") return "battle_wild";
  const std::string music = json::getString(duel, "music");
  return "battle_" + (music.empty() ? std::string("duelist") : music);
}

void startBattle(bool spectating) {
  Data& d = data();
  holdPlayer();
  const Json duel = json::getObject(d.playerData, "duel");
  const Json* elapsed = json::find(duel, "fullDuelTime");
  // Without a fullDuelTime the music is given no position to start from.
  music::play(battleMusic(duel), elapsed != nullptr ? json::asNumber(*elapsed) : std::nullopt);
  if (d.headUpDisplay) d.headUpDisplay->fade("out");
  const screen_slots::Battle& battle = screen_slots::slots().battle;
  if (spectating) return screen_slots::callBattle(battle.spectatorJoin, "the watched battle screen");
  coverWorld();
  // Set before the slot is called, so that code run by the battle screen's start already sees the
  // battle as running.
  d.battleNow = true;
  music::muteWorldSounds();
  screen_slots::callBattle(battle.startUp, "the battle screen");
}

}  // namespace battle_start
