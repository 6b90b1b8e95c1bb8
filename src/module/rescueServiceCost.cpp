/*
 * Opens a fixed world toast for the rescue cost and, through install, puts that opener in the slot
 * the client pushes use for it.
 */
#include "module/rescueServiceCost.h"

#include "module/net/client_pushes.h"
#include "scene/world/hud/world_toast.h"

namespace rescueServiceCost {

namespace {

// The price reads the same in every language.
constexpr world_toast::Labels price{{{"EN-US", "-5"},
                                     {"DE", "-5"},
                                     {"ES", "-5"},
                                     {"FR", "-5"},
                                     {"IT", "-5"},
                                     {"NL", "-5"},
                                     {"PL", "-5"},
                                     {"PT-BR", "-5"},
                                     {"PT-PT", "-5"},
                                     {"RU", "-5"},
                                     {"SV", "-5"},
                                     {"TR", "-5"}}};

}  // namespace

void create() {
  // The icon is centred at -5 and the text at 5.5, which puts the icon left of the amount. The
  // amount is fixed text: a new price has to be changed here and in the rescue dialog's button.
  world_toast::open({.texts = price,
                     .sound = "",
                     .icon = "assets/images/money/currency_11.png",
                     .iconCentre = {-5, 0},
                     .textX = 5.5,
                     .textAnchorX = 0.5});
}

void install() {
  // Until this has run the slot does not lead to this toast; a second call stores the same
  // function again.
  client_pushes::worldObjectSlots().rescueServiceCost = create;
}

}  // namespace rescueServiceCost
