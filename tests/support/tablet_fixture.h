#pragma once
// The fixture world's parts for the tablet: the tablet guide on map 1 at
// (12, 19), below the benches, whose script opens the tablet untouchable,
// presses the pedia app, closes the pedia and then the tablet, each "Open
// Menu" step waiting for the answer; and two variations of the player.
namespace support {

class ScriptServer;
class World;

inline constexpr long long tabletGuide = 95;

// Adds the guide's script.
void addTabletScripts(ScriptServer& scripts);

// The player holds 1500 D-Aroz and 80 Roduv in place of 500 and 20, so the
// tablet's balances group their digits.
World& withTabletBalances(World& world);
// Beside the party's readiness notifications one more of each type the
// tablet's badges count: "evolutionReady", "quest", "dailyJob" and
// "contactNotification" (ids 990 to 993).
World& withAllNotifications(World& world);

}  // namespace support
