// A pool of connections to one database file, each served by its own worker thread.
// Work is queued and picked up by a free worker; callers never block.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "connection.h"
#include "webshell/sql/sql_plugin.h"

namespace webshell::sql {

class Pool {
 public:
  // Runs on a worker with its connection; reports its own result.
  using Work = std::function<void(Connection&)>;
  // Called instead of Work when no connection could be had (time-out, open failure,
  // pool closed), with the rejection text.
  using Fail = std::function<void(const std::string&)>;

  Pool(std::filesystem::path file, PoolOptions options);
  // Closes the pool without waiting: queued work still runs, then the workers end.
  ~Pool();
  Pool(const Pool&) = delete;
  Pool& operator=(const Pool&) = delete;

  void submit(Work work, Fail fail);
  // Stops taking work and waits until every worker has ended.
  void close_and_wait();

  struct Stats {
    std::size_t open = 0;     // connections (= worker threads)
    std::size_t idle = 0;     // of those, waiting for work
    std::size_t waiting = 0;  // queued work not yet picked up
  };
  Stats stats() const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace webshell::sql
