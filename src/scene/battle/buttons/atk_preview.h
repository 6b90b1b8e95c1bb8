#pragma once
// What an attack button shows of its attack before it is sent: the energy
// it costs now and the damage the client can foresee. The server computes
// the real damage; these only read the records.
#include "platform/json.h"

namespace atk_preview {

// The base damage: the catalog's, plus the evo's affinity for the attack's
// type when the catalog damage is above 0.
double baseDamage(const Json& attack, const Json& own);

// The cost now: the catalog's; an energy-to-damage attack spends the evo's
// energy in whole tens; a prank on this attack adds its power to the
// catalog cost instead.
double energyCost(const Json& attack, long long attackId, const Json& own);

// The filler bar's width: the share of the cost the energy covers, of 53.
double fillerWidth(double enLeft, double cost);

enum class Shade { plain, above, below };
struct Damage {
  double value = 0;
  Shade shade = Shade::plain;
  bool operator==(const Damage&) const = default;
};

// The preview from `base` (see baseDamage) with the terms the client can
// see, in their order: heat, sneak, trapped bonus, raise, sun and damage
// boosts for an attack with base damage; cubic and electrified for any;
// focus multiplying an attack with base damage; energy to damage last.
// Green above the base, red below it.
struct Field {
  const Json& attack;       // the attack's catalog entry
  const Json& own;          // the own active party entry
  const Json& ownSpecies;   // its catalog species (`evo_type`)
  const Json* foe;          // the foe's active party entry, if any
  const Json& environment;  // `environment` of the duel
};
Damage dmgCheck(const Field& field, double base);

// A hoard-type attack: `multihit` "hoard", or `reserves`.
bool hoardType(const Json& attack);

}  // namespace atk_preview
