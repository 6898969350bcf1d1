// Start-up: the context thread as the program creates it.
#include <gtest/gtest.h>

#include <pthread.h>

#include <cstring>
#include <string>

#include "app/context_thread.h"

namespace {

// Runs a function on the context thread and, from inside it, reads the thread's name and stack
// size through the glibc pthread extensions. It expects the name to be kContextThreadName and the
// stack to be at least 8 MiB. The name must fit in 15 characters, since a Linux thread name holds
// 15 bytes plus the terminator.
TEST(StartupTest, TheContextThreadCarriesItsNameAndAnEightMebibyteStack) {
  EXPECT_LE(std::strlen(vantrel::kContextThreadName), 15u);
  std::string name;
  std::size_t stack = 0;
  bool ran = false;
  vantrel::run_on_context_thread([&] {
    ran = true;
    char buffer[32] = {};
    pthread_getname_np(pthread_self(), buffer, sizeof buffer);
    name = buffer;
    pthread_attr_t attr;
    pthread_getattr_np(pthread_self(), &attr);
    pthread_attr_getstacksize(&attr, &stack);
    pthread_attr_destroy(&attr);
  });
  EXPECT_TRUE(ran);
  EXPECT_EQ(name, vantrel::kContextThreadName);
  EXPECT_GE(stack, 8u * 1024 * 1024);
}

}  // namespace
