#pragma once
// The game server's answers to the settings window and its children: links
// by name (each a loopback address; "facebook" gets a "file:" link and
// "instagram" one reply more than asked), the settings record kept for the
// next login, securing codes and redeem codes; and the player variation
// whose record the settings tests open on.
#include <string_view>

namespace support {

class LinkServer;
class World;

// Codes of "registerCompleteEmail": each gets that `result_msg`; codeNoMessage
// a reply without one; any other six characters "success".
inline constexpr std::string_view codeWrong = "WRONG1";
inline constexpr std::string_view codeExpired = "OLD111";
inline constexpr std::string_view codeNoMessage = "NOMSG1";
// Redeem codes: a success of 500 D-Aroz, an evo and three Super Potions; one
// code per failure reason and an unknown reason; codeSilent gets no answer.
inline constexpr std::string_view redeemGold = "GOLD500";
inline constexpr std::string_view redeemWrong = "WRONG";
inline constexpr std::string_view redeemLocked = "LOCKED";
inline constexpr std::string_view redeemOddReason = "ODD";
inline constexpr std::string_view redeemSilent = "SILENT";
inline constexpr long long redeemedEvo = 2;  // the species of the evo reward

void installSettingsServer(LinkServer& game, World& world);

// The player's settings record: muted, music 0.4, sound 0, keyboard "DE", no
// address and a key the client does not know; the account not secured.
World& withSettingsRecord(World& world);

}  // namespace support
