// Wildcard patterns of the permission grant: window labels, URL scopes and path scopes.
#pragma once

#include <string_view>

namespace webshell {

// `*` matches any run of characters. Used for labels and addresses.
bool wildcard_match(std::string_view pattern, std::string_view text);

// Path form: `*` and `?` stay inside one folder level, `**` spans any number of
// levels. "/home/u/**" matches every file below /home/u, not /home/u itself.
bool path_pattern_match(std::string_view pattern, std::string_view path);

}  // namespace webshell
