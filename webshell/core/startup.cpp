/*
 * Ends the process with kStartupFailure after writing a message to stderr, both for a launch that
 * fails and, once installed as the terminate handler, for an uncaught exception on any thread.
 * std::_Exit skips destructors and atexit handlers.
 */
#include "webshell/startup.h"

#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <exception>

namespace webshell {

namespace {

// Written piece by piece, without allocating: the exception may be a failed allocation.
void put_on_one_line(const char* text) {
  for (const char* c = text; *c; ++c) std::fputc(*c == '\n' || *c == '\r' ? ' ' : *c, stderr);
}

}  // namespace

void fail_startup(std::string_view message) {
  std::fwrite(message.data(), 1, message.size(), stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
  std::_Exit(kStartupFailure);
}

void end_on_terminate() {
  char name[16] = {};
  // The name fits in 16 bytes with its NUL; when it cannot be read, it prints empty.
  if (pthread_getname_np(pthread_self(), name, sizeof name) != 0) name[0] = '\0';
  std::fputs("webshell: thread '", stderr);
  put_on_one_line(name);
  std::fputs("': ", stderr);
  if (std::exception_ptr current = std::current_exception()) {
    try {
      // Rethrown only to learn whether it is a std::exception and read its message.
      std::rethrow_exception(current);
    } catch (const std::exception& e) {
      std::fputs("uncaught exception: ", stderr);
      put_on_one_line(e.what());
    } catch (...) {
      std::fputs("uncaught exception that is not a std::exception", stderr);
    }
  } else {
    std::fputs("terminate called without an active exception", stderr);
  }
  std::fputc('\n', stderr);
  std::fflush(stderr);
  std::_Exit(kStartupFailure);
}

void install_terminate_handler() { std::set_terminate(&end_on_terminate); }

}  // namespace webshell
