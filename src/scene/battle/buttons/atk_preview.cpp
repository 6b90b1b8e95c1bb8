// The attack button's cost and damage preview.
#include "scene/battle/buttons/atk_preview.h"

#include <cmath>
#include <optional>
#include <string>

namespace atk_preview {
namespace {

// The preview is worked out from the records alone, and nothing is stored or changed. Small
// lookups turn a missing or wrongly typed entry into nullptr or an empty optional, so a term
// without its data simply adds nothing. dmgCheck builds on the result of baseDamage and adds the
// terms in a fixed order, which matters because focus multiplies what came before it but not the
// energy added after. energyCost and dmgCheck round energy through the same function, so the
// energy spent equals the damage gained from it.
const Json* member(const Json& record, std::string_view key) {
  const Json* found = json::find(record, key);
  return found != nullptr && found->is_object() ? found : nullptr;
}

// Accepts a null record, so that the result of a failed lookup can be passed straight in.
std::optional<double> number(const Json* record, std::string_view key) {
  const Json* value = record != nullptr ? json::find(*record, key) : nullptr;
  return value != nullptr ? json::asNumber(*value) : std::nullopt;
}

// The state of an evo's `effect` under that key, or nullptr.
const Json* effectOf(const Json* evo, std::string_view key) {
  const Json* effects = evo != nullptr ? member(*evo, "effect") : nullptr;
  return effects != nullptr ? json::find(*effects, key) : nullptr;
}

// The shared empty object stands in for missing data, so the pointer is never null and callers
// dereference it without a test.
const Json* effectData(const Json& attack) {
  static const Json none = Json::object();
  const Json* data = member(attack, "effect_data");
  return data != nullptr ? data : &none;
}

// The attack's `effect_data` term as a number, if it has one.
std::optional<double> term(const Json& attack, std::string_view key) {
  return number(effectData(attack), key);
}

// Rounds down to whole tens: 47 gives 40, 9 gives 0 and 120 stays 120.
double tens(double energy) {
  return energy - std::fmod(energy, 10);
}

bool hasType(const Json& species, const std::string& type) {
  const Json* types = json::find(species, "evo_type");
  if (types == nullptr || !types->is_array()) return false;
  for (const Json& each : *types)
    if (json::asString(each) == type) return true;
  return false;
}

double sunBonus(const Field& f) {
  const Json* sun = member(f.environment, "sun");
  const std::string type = sun != nullptr ? json::getString(*sun, "evoType") : "";
  // The sun counts only if the attack and the evo's species both have its type. An empty type is
  // turned away first, or it would match an attack that has none.
  if (type.empty() || json::getString(f.attack, "atk_type") != type || !hasType(f.ownSpecies, type)) return 0;
  return number(sun, "power").value_or(0);
}

// Boosts of other stats are passed over. Two "dmg" boosts of 5 and 10 add 15.
double damageBoosts(const Json& own) {
  const Json* boosts = member(own, "boost");
  double sum = 0;
  if (boosts != nullptr)
    for (const auto& [key, boost] : boosts->items())
      if (json::getString(boost, "stat") == "dmg") sum += number(&boost, "power").value_or(0);
  return sum;
}

// The terms that count only for an attack with base damage.
double withBase(const Field& f) {
  double sum = 0;
  // Heat needs both sides of the pair: the state on the evo and a `cost` in the attack's own heat
  // data. Each use adds 10, so 3 uses add 30.
  const Json* heat = member(*effectData(f.attack), "heat");
  if (const Json* state = effectOf(&f.own, "heat");
      state != nullptr && heat != nullptr && json::has(*heat, "cost"))
    sum += 10 * number(state, "uses").value_or(0);
  // Both stay empty without a foe, and sneak then can't count. For a foe with 50 `hp`, 20 left
  // gives 100 <= 100 and counts, while 21 gives 105 and doesn't.
  const auto foeLeft = number(f.foe, "hp_left");
  const auto foeHp = number(f.foe, "hp");
  // Compared as 5 x left <= 2 x hp, so that exactly 0.4 counts.
  if (const auto sneak = term(f.attack, "sneak"); sneak && foeLeft && foeHp && *foeLeft * 5 <= *foeHp * 2)
    sum += *sneak;
  if (const auto bonus = term(f.attack, "trappedbonus"); bonus && effectOf(f.foe, "trapped") != nullptr)
    sum += *bonus;
  const Json* raise = effectOf(&f.own, "raise");
  if (raise != nullptr && json::has(*effectData(f.attack), "raise"))
    sum += number(raise, "power").value_or(0) * number(raise, "uses").value_or(0);
  return sum + sunBonus(f) + damageBoosts(f.own);
}

}  // namespace

double baseDamage(const Json& attack, const Json& own) {
  const double damage = json::getNumber(attack, "dmg");
  // Damage of 0 is returned before the affinity is added, so an attack that deals none doesn't
  // gain any. With 30 damage and an affinity of 4 the base is 34.
  if (!(damage > 0)) return damage;
  const Json* affinity = member(own, "affinity");
  return damage + number(affinity, json::getString(attack, "atk_type")).value_or(0);
}

double energyCost(const Json& attack, long long attackId, const Json& own) {
  const double catalog = json::getNumber(attack, "en_cost");
  const Json* prank = effectOf(&own, "prank");
  const auto target = prank != nullptr ? number(prank, "moveId") : std::nullopt;
  // The prank is checked first and so wins over energy to damage. A catalog cost of 20 with a
  // prank of 10 shows 30, even for an attack that would otherwise spend the evo's tens.
  if (target && *target == static_cast<double>(attackId)) return catalog + number(prank, "power").value_or(0);
  if (json::has(*effectData(attack), "enToDmg")) return tens(json::getNumber(own, "enLeft"));
  return catalog;
}

// With 15 energy for a cost of 20 the width is 53 * 15 / 20 = 39.75. Energy below 0 counts as 0,
// and a cost of 0 gives the full width without dividing by it.
double fillerWidth(double enLeft, double cost) {
  constexpr double full = 53;
  return enLeft < cost && cost > 0 ? full * std::max(enLeft, 0.0) / cost : full;
}

// For example, base 30 with two uses of heat becomes 50, a focus of 1.5 makes it 75, and an
// energy-to-damage attack with 47 energy left ends at 115, shaded above. With base 0 the first
// group and focus are skipped, but cubic, electrified and energy still add.
Damage dmgCheck(const Field& f, double base) {
  double value = base;
  if (base > 0) value += withBase(f);
  if (const auto cubic = term(f.attack, "cubic"); cubic && effectOf(&f.own, "shield") != nullptr)
    value += *cubic;
  const Json* electrified = member(*effectData(f.attack), "electrified");
  const Json* charged = effectOf(f.foe, "electrified");
  if (const auto power = number(electrified, "power"); power && charged != nullptr)
    value += *power * number(charged, "uses").value_or(0);
  if (const Json* focus = effectOf(&f.own, "focus"); base > 0 && focus != nullptr)
    value *= number(focus, "power").value_or(1);
  if (json::has(*effectData(f.attack), "enToDmg")) value += tens(json::getNumber(f.own, "enLeft"));
  return {value, value > base ? Shade::above : value < base ? Shade::below : Shade::plain};
}

bool hoardType(const Json& attack) {
  const Json* data = effectData(attack);
  return json::getString(*data, "multihit") == "hoard" || json::has(*data, "reserves");
}

}  // namespace atk_preview
