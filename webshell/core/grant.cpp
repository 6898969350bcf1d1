/*
 * Decides whether a command key may run for a call's origin, and looks up each plugin's global
 * scope. Deny entries are checked first, so a key both denied and allowed for the same origin is
 * refused; a key with no allow entry is refused too.
 */
#include "webshell/grant.h"

#include "webshell/wildcard.h"

namespace webshell {

namespace {

// An entry matches when its context equals the call's (local or remote) and any window or webview
// label pattern matches; an entry listing neither never matches.
bool entry_matches(const CommandEntry& entry, const CallOrigin& origin) {
  ExecutionContext ctx = origin.local ? ExecutionContext::Local : ExecutionContext::Remote;
  if (entry.context != ctx) return false;
  for (const auto& w : entry.windows)
    if (wildcard_match(w, origin.window_label)) return true;
  for (const auto& w : entry.webviews)
    if (wildcard_match(w, origin.webview_label)) return true;
  return false;
}

bool any_matches(const std::map<std::string, std::vector<CommandEntry>, std::less<>>& table,
                 std::string_view key, const CallOrigin& origin) {
  auto it = table.find(key);
  if (it == table.end()) return false;
  for (const auto& entry : it->second)
    if (entry_matches(entry, origin)) return true;
  return false;
}

}  // namespace

bool PermissionGrant::admits(std::string_view key, const CallOrigin& origin) const {
  if (any_matches(denied, key, origin)) return false;
  return any_matches(allowed, key, origin);
}

const Scope* PermissionGrant::global_scope(std::string_view plugin) const {
  auto it = global_scopes.find(plugin);
  return it == global_scopes.end() ? nullptr : &it->second;
}

std::string not_allowed_message(std::string_view key) {
  return "Command " + std::string(key) + " not allowed by ACL";
}

std::string not_found_message(std::string_view key) {
  return "Command " + std::string(key) + " not found";
}

}  // namespace webshell
