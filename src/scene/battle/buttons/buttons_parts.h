#pragma once
// What the command menu's files share: the one menu, its positions and
// requests, and the operations one file gives another.
#include <string>

#include "platform/json.h"
#include "scene/battle/buttons/buttons.h"

namespace buttons::parts {

// The menu while one is built, or nullptr.
Menu* open();
// The own and the opponent's participants and the own active evo, or nullptr.
const Json* own();
const Json* foeActive();
const Json* ownActive();
bool wild();
// Sends a duel request built from the own and the opponent's positions.
void send(Json request);
int ownPosition();
int foePosition();

// The side rows by their bottom edges, and the screen's size in layout units.
double width();
double height();
double upperRow();
double centreRow();
double lowerRow();

// Made by the party, bag and catch files.
void makeParty(Menu& menu);
void makeCatchControls(Menu& menu);
void tapSwap();
void tapBack();
void tapRun();
void tapLeave();
void tapBag();
// The catch buttons' look in a fade: opaque with a full cover while cooling down.
void restCatchButtons(Menu& menu);
void closeItemRow(Menu& menu);

}  // namespace buttons::parts
