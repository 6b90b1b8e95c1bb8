#pragma once
#include "app/options.h"
#include "boot/main.h"

// The composition root: builds the platform, picks the backends and runs the
// client until it quits or the frame budget of the options is spent.
// Returns the process exit status.
int runClient(const Options& options);

// What the boot calls when it shows the first status box and opens the gateway link.
boot::main::Hooks bootHooks();

// Fills every slot through which the session reaches the toolkit, the
// screens and the world; tests of the whole client install the same.
void installSessionSlots();
// The record outlives the modules' own registries at exit, so the screens it
// still holds go while everything they use is there.
void closeScreens();
