#pragma once

namespace vantrel {

// Assembles the shell (plugins opener, fs, dialog, sql), builds the application context
// on its own thread, then gives the main thread to the event loop. Returns the exit code.
int run();

}  // namespace vantrel
