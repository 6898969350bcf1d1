/*
 * Accepts only a path within kMaxPagePathBytes that starts with a single '/' and holds printable
 * ASCII with no space or backslash, returning a copy of it.
 */
#include "webshell/page_path.h"

namespace webshell {

std::optional<std::string> app_page_path(std::string_view path) {
  if (path.empty() || path.size() > kMaxPagePathBytes || path[0] != '/') return std::nullopt;
  if (path.size() > 1 && path[1] == '/') return std::nullopt;
  for (char c : path) {
    auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte >= 0x7f || c == '\\') return std::nullopt;
  }
  return std::string(path);
}

}  // namespace webshell
