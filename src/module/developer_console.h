#pragma once
// The developer console: an on-screen window of every console line, which
// the server switches on per player, with Copy (phones), Clear and a jump to
// the last line. The capture, once started, lasts to the end of the run.
#include <string>

class scrollView;

namespace developer_console {

// Starts the capture, once: `printMessages` of the record starts empty and
// from then on every console line is appended there and shown in the window.
void load();
// Builds the window (replacing an earlier one, keeping the captured lines
// and where the next line goes) and returns its view.
scrollView& create();
// Adds one line below the last one when a window exists, and scrolls to it.
void addMessage(const std::string& text);

// Back to the state before load (tests).
void unload();

}  // namespace developer_console
