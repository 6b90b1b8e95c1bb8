#pragma once
// The menus' ground on the null renderer: a 280 x 200 display at scale 2
// with the game's fonts; the evo screens' adds the fixture world's catalogs
// and a player who reads English and has no notifications.
#include "data/data.h"
#include "module/pixelFont/call_fonts.h"
#include "platform/runtime.h"
#include "support/world.h"

inline platform::Runtime& menuGround() {
  platform::Runtime& runtime = platform::resetRuntime();
  resetData();
  call_fonts::load();
  Data& d = data();
  d.scaleN = 2;
  d.contentWidth = 560;
  d.contentHeight = 400;
  d.resetDisplayInfo();
  return runtime;
}

inline platform::Runtime& evoWorld() {
  platform::Runtime& runtime = menuGround();
  Data& d = data();
  support::World world = support::World::standard();
  d.evoCatalog = world.table("catalogEvo");
  d.attackCatalog = world.table("catalogAttack");
  d.abilityCatalog = world.table("catalogAbility");
  d.itemCatalog = world.table("catalogItem");
  d.mapList = world.table("mapList");
  d.playerData = {{"preferences", {{"user_language", "EN-US"}}}, {"notification", Json::object()}};
  return runtime;
}
