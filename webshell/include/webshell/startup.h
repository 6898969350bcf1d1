// How a launch that cannot start ends: one exit code, one way out.
#pragma once

#include <string_view>

namespace webshell {

// The process's exit code when the application could not start.
inline constexpr int kStartupFailure = 101;

// Writes `message` (and a line break) to standard error and ends the process with
// kStartupFailure. It skips exit handlers and static destructors: other threads (the
// web view's, plugin workers) may still be running and would find their objects gone.
[[noreturn]] void fail_startup(std::string_view message);

// Makes std::terminate (an exception that nothing caught, on any thread) end the process
// like the other failures, with one line naming the thread and the exception's what(),
// instead of an abort. Installed first thing at start-up.
void install_terminate_handler();

// The handler itself.
[[noreturn]] void end_on_terminate();

}  // namespace webshell
