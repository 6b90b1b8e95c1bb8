#pragma once
#include "app/options.h"

// The composition root: builds the platform, picks the backends and runs the
// client until it quits or the frame budget of the options is spent.
// Returns the process exit status.
int runClient(const Options& options);
