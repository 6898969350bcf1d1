#include "webshell/background.h"

#include <cstdio>
#include <cstdlib>
#include <thread>

namespace webshell {

void BackgroundTasks::run(std::function<void()> task) {
  {
    std::lock_guard l(state_->lock);
    ++state_->running;
  }
  std::thread([state = state_, task = std::move(task)] {
    // A task that throws must not end the process; whatever reply it held is then
    // dropped, which answers the page with an error.
    try {
      task();
    } catch (...) {
    }
    std::lock_guard l(state->lock);
    if (--state->running == 0) state->idle.notify_all();
  }).detach();
}

bool BackgroundTasks::wait_idle(std::chrono::milliseconds limit) {
  std::unique_lock l(state_->lock);
  return state_->idle.wait_for(l, limit, [&] { return state_->running == 0; });
}

std::size_t BackgroundTasks::running() const {
  std::lock_guard l(state_->lock);
  return state_->running;
}

void exit_after(std::chrono::milliseconds limit, int code) {
  std::thread([limit, code] {
    std::this_thread::sleep_for(limit);
    std::fprintf(stderr, "webshell: shutting down took too long; ending the process\n");
    std::fflush(stderr);
    std::_Exit(code);
  }).detach();
}

}  // namespace webshell
