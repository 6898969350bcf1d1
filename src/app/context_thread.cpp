/*
 * Runs a start-up job on its own pthread, with an 8 MiB stack and a fixed name, and blocks the
 * caller until the job returns.
 */
#include "app/context_thread.h"

#include <pthread.h>

#include <cstring>
#include <string>

#include "webshell/startup.h"

namespace vantrel {

namespace {

constexpr std::size_t kContextStack = 8 * 1024 * 1024;

void* context_thread_main(void* arg) {
  // Named from inside: the thread may be gone before its creator could name it.
  pthread_setname_np(pthread_self(), kContextThreadName);
  (*static_cast<const std::function<void()>*>(arg))();
  return nullptr;
}

}  // namespace

void run_on_context_thread(const std::function<void()>& job) {
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, kContextStack);
  pthread_t thread;
  // The thread receives a pointer to the caller's job, which stays valid because pthread_join
  // waits for the thread before returning.
  int err = pthread_create(&thread, &attr, context_thread_main, const_cast<std::function<void()>*>(&job));
  pthread_attr_destroy(&attr);
  if (err != 0) {
    webshell::fail_startup(std::string("unable to create thread with 8MiB stack: ") + std::strerror(err));
  }
  pthread_join(thread, nullptr);
}

}  // namespace vantrel
