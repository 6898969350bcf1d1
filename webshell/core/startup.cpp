#include "webshell/startup.h"

#include <cstdio>
#include <cstdlib>

namespace webshell {

void fail_startup(std::string_view message) {
  std::fwrite(message.data(), 1, message.size(), stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
  std::_Exit(kStartupFailure);
}

}  // namespace webshell
