#pragma once
// The playback of the server's duel steps, shared by the battle module's
// files: steps play one after another, each ends with the resume check or
// with its last action (a knock-out, a pick, a close), and only then does
// the next one start.
#include <functional>
#include <string>
#include <string_view>

#include "platform/json.h"

class stats;

namespace battle_steps {

// Fills the battle's step slots (`action`, `duelSync`, `userLeft`, the catch pushes).
void install();

// Plays a step now, or after the one playing.
void action(const Json& resultTable);
// The end of a step: the next waiting one starts.
void stepEnded();
// `resumeDuel` when both sprites stand active and the viewer plays; then the step's end.
void resumeIfReady();

// A side's panel ("player" or "enemy") of the open screen, or nullptr.
stats* panel(std::string_view side);
// The own duel's commands hidden (a spectator has none).
void hideCommands();

// The swap of a result: the side at `source` brings in party slot `index`.
struct SwapOrder {
  int source = 0;
  int index = 0;
  Json incoming{};  // `hp_left` and `enLeft` of the incoming evo, when given
  Json sunBoost{};  // records of `userIndex`, `power`, `hpMax`
  bool forced = false;
};
void playSwap(const SwapOrder& order);
// Cancels the swaps' delayed panel steps (the screen's close).
void cancelPending();

// Knock-outs named by `monDefeat` of a result or a sync: without any the
// continuation runs; with some the fallen fade and the duel goes on with a
// pick or ends, and `afterKnockOut` runs once that is under way.
void checkKnockOut(const Json& result, std::function<void()> continuation,
                   std::function<void()> afterKnockOut);
// The defeated side by `playerDefeat`: "drawn", a position as text, or empty.
std::string checkDefeat(const Json& result);
// "poison" and "infest" knock-outs between steps.
void koInLoop(const Json& result);

void duelSync(const Json& push);
void userLeft(const std::string& name, const Json& resultTable);
void updateCatchChance(const Json& push);
void setCatchCooldown(const Json& push);

}  // namespace battle_steps
