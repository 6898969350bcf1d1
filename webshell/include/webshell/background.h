// Work started off the UI thread (file writes), counted so that the process can wait
// for what is still running before it exits.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>

namespace webshell {

class BackgroundTasks {
 public:
  // Runs `task` on a thread of its own.
  void run(std::function<void()> task);
  // Waits until no task is running or `limit` has passed; true when none is left.
  bool wait_idle(std::chrono::milliseconds limit);
  std::size_t running() const;

 private:
  // Shared with the threads, which may outlive this object when a wait gives up.
  struct State {
    mutable std::mutex lock;
    std::condition_variable idle;
    std::size_t running = 0;
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

// Ends the process with `code` once `limit` has passed, unless it has ended by then: a
// closing program must not linger on work that does not stop (a statement in a busy
// wait, a plugin thread that hangs).
void exit_after(std::chrono::milliseconds limit, int code);

}  // namespace webshell
