#include "app/context_thread.h"

#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vantrel {

namespace {

constexpr std::size_t kContextStack = 8 * 1024 * 1024;
constexpr int kStartupFailure = 101;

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
  int err = pthread_create(&thread, &attr, context_thread_main, const_cast<std::function<void()>*>(&job));
  pthread_attr_destroy(&attr);
  if (err != 0) {
    std::fprintf(stderr, "unable to create thread with 8MiB stack: %s\n", std::strerror(err));
    std::exit(kStartupFailure);
  }
  pthread_join(thread, nullptr);
}

}  // namespace vantrel
