// The thread that builds the application context at start-up.
#pragma once

#include <functional>

namespace vantrel {

// Its fixed name (a thread name holds at most 15 characters).
inline constexpr const char* kContextThreadName = "webshell-ctx";

// Runs `job` on the context thread (8 MiB stack, the name above) and waits for it.
// A thread that cannot be created ends the process (webshell::fail_startup).
void run_on_context_thread(const std::function<void()>& job);

}  // namespace vantrel
