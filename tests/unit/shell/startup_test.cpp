// An exception that nothing catches ends the process like a failed start: exit code 101
// and one line on standard error, never an abort.
#include <gtest/gtest.h>

#include <pthread.h>

#include <exception>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>

#include "webshell/startup.h"

namespace {

struct Uncaught {
  const char* name;
  std::function<void()> end;  // how the process reaches std::terminate
  std::string line;           // regex for its line on standard error
};

void PrintTo(const Uncaught& u, std::ostream* os) { *os << u.name; }

class TerminateHandler : public ::testing::TestWithParam<Uncaught> {};

TEST_P(TerminateHandler, EndsWithCode101AndOneLineOnStandardError) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        pthread_setname_np(pthread_self(), "main");
        webshell::install_terminate_handler();
        GetParam().end();
      },
      ::testing::ExitedWithCode(webshell::kStartupFailure), GetParam().line);
}

[[noreturn]] void terminate_while_handling(std::function<void()> thrower) {
  try {
    thrower();
  } catch (...) {
    std::terminate();
  }
  std::terminate();
}

INSTANTIATE_TEST_SUITE_P(
    Exceptions, TerminateHandler,
    ::testing::Values(
        Uncaught{"StdException",
                 [] { terminate_while_handling([] { throw std::runtime_error("the book is closed"); }); },
                 "^webshell: thread 'main': uncaught exception: the book is closed\n$"},
        Uncaught{"WhatWithALineBreak",
                 [] { terminate_while_handling([] { throw std::logic_error("first\nsecond"); }); },
                 "^webshell: thread 'main': uncaught exception: first second\n$"},
        Uncaught{"NotAStdException", [] { terminate_while_handling([] { throw 42; }); },
                 "^webshell: thread 'main': uncaught exception that is not a std::exception\n$"},
        Uncaught{"NoException", [] { std::terminate(); },
                 "^webshell: thread 'main': terminate called without an active exception\n$"},
        // Escaping a thread's function: the runtime calls std::terminate on that thread.
        Uncaught{"EscapingAnotherThread",
                 [] {
                   std::thread([] {
                     pthread_setname_np(pthread_self(), "worker");
                     throw std::runtime_error("lost");
                   }).join();
                 },
                 "^webshell: thread 'worker': uncaught exception: lost\n$"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
