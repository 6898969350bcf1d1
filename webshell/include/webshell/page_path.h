// A page of the application as the page itself names it (location's path, query and
// fragment), checked before the shell turns it into an address on its own origin.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace webshell {

inline constexpr std::size_t kMaxPagePathBytes = 2048;

// The path when it can only name a page of the application: it starts with a single
// "/" (a second would name another host), holds no backslash (read as "/" by the URL
// parser) and only printable ASCII (location gives everything else percent-encoded),
// and has at most kMaxPagePathBytes bytes. Otherwise nothing.
std::optional<std::string> app_page_path(std::string_view path);

}  // namespace webshell
