#pragma once
#include "app/options.h"
#include "boot/main.h"

// The composition root: builds the platform, picks the backends and runs the
// client until it quits or the frame budget of the options is spent.
// Returns the process exit status.
int runClient(const Options& options);

// What the boot calls when it shows the first status box and opens the gateway link.
boot::main::Hooks bootHooks();
