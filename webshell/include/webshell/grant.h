// The permission grant: which commands the page may call, from which window and
// content, and the scopes the plugins check their paths and addresses against.
// Resolved when the program is built; only read at run time.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "webshell/plugin.h"

namespace webshell {

enum class ExecutionContext { Local, Remote };

struct CommandEntry {
  ExecutionContext context = ExecutionContext::Local;
  std::vector<std::string> windows;   // patterns over the window label
  std::vector<std::string> webviews;  // patterns over the web-view label
};

// Scope values are small records such as {"path": "$HOME/**"} or {"url": "https://*"}.
struct Scope {
  std::vector<Json> allow;
  std::vector<Json> deny;
};

struct PermissionGrant {
  std::map<std::string, std::vector<CommandEntry>, std::less<>> allowed;
  std::map<std::string, std::vector<CommandEntry>, std::less<>> denied;
  std::map<std::string, Scope, std::less<>> global_scopes;  // by plugin key

  bool admits(std::string_view key, const CallOrigin& origin) const;
  const Scope* global_scope(std::string_view plugin) const;
};

// The page-visible refusal texts.
std::string not_allowed_message(std::string_view key);  // "Command <key> not allowed by ACL"
std::string not_found_message(std::string_view key);    // "Command <key> not found"

}  // namespace webshell
