#pragma once
// The bottom button of the EVO screen's trade and breed modes: its labels in
// every language and the rules that pick the label for the evo shown.
#include <optional>
#include <string>
#include <string_view>

#include "platform/json.h"

struct ModeLabels {
  std::string_view language, select, notTradeable, alreadyInTrade, lastEvo, breed, deselect;
};
const ModeLabels& modeLabels(std::string_view language);
// Shown when the second parent has the first one's DNA.
std::string_view sameDnaMessage(std::string_view language);

struct ModeButton {
  std::string label;
  bool grey = false;
  bool info = false;  // trade: the 72-hour lock's info button shows
};

// The trade button for the evo with that unique id: its locks in
// `untradeableData`, its slot in the own offer and the evos the party keeps.
ModeButton tradeButtonFor(const Json& uniqueId, const Json& untradeableData, const Json& ownOffer,
                          const Json& party, std::string_view language);

// The breed button for the evo at `position`, given the first parent chosen so far.
ModeButton breedButtonFor(const Json& evo, int position, std::optional<int> firstParent,
                          const Json* firstParentEvo, std::string_view language);

// Fertility points (absent: 5).
double fertilityOf(const Json& evo);
// The `egg_id` of the evo's species as text; empty when unknown.
std::string eggIdOf(const Json& evo);
// The DNA id as text, whether it came as a number or as text.
std::string dnaOf(const Json& evo);
