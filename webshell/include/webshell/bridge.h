// The page's calls, from the message handler to a plugin: invocation key, then the
// grant, then the plugin that owns the command.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "webshell/grant.h"
#include "webshell/plugin.h"

namespace webshell {

// A fresh random key for each launch (hex); only the injected page script knows it.
std::string make_invocation_key();

// Whether a page address lies on the shell's own asset origin (scheme://host, no
// port or user part). Anything else is remote and has no grant.
bool is_local_origin(std::string_view page_url, std::string_view scheme, std::string_view host);

// The deepest nesting of a call's arguments that is accepted. Copying or printing a
// value recurses, so a deeper one could exhaust a thread's stack.
constexpr std::size_t kMaxArgumentDepth = 128;

// A call's arguments from the JSON text the page sent: the object, or an empty
// object for text that is not one. Throws std::invalid_argument ("arguments nested
// too deeply") past kMaxArgumentDepth, without building the value first.
Json parse_call_args(std::string_view text);

// Refusals of a call whose command name or one of whose argument names (at any depth)
// holds a NUL character.
constexpr const char* kNulInCommandName = "command names must not contain a NUL character";
constexpr const char* kNulInArgumentName = "argument names must not contain a NUL character";
bool holds_nul_key(const Json& args);

// This launch's key; when none can be made the process ends with the start-up
// failure code and a message (no call could be trusted without it).
std::string invocation_key_or_exit(const std::function<std::string()>& generate = make_invocation_key);

class Bridge {
 public:
  Bridge(const PermissionGrant& grant, std::string invocation_key);

  // Registering a plugin whose key is already present replaces the earlier one.
  void add_plugin(PluginPtr plugin);
  const std::vector<PluginPtr>& plugins() const { return plugins_; }
  const std::string& invocation_key() const { return key_; }

  // A call without this launch's key is ignored: no check, no command, no answer.
  bool is_authentic(std::string_view key) const;

  // Checks the grant and hands the call to its plugin. Every path settles `reply`
  // (now or later, from the plugin).
  void dispatch(Invocation call, ReplyPtr reply);
  // The same, with the arguments still as the page's JSON text (parse_call_args);
  // arguments nested too deeply reject an admitted call before its plugin runs.
  void dispatch(Invocation call, std::string_view args_text, ReplyPtr reply);

  // What the backend hands over for each call the page sends: authenticity first,
  // then dispatch with the arguments as the page's JSON text; `make_reply` is only
  // called for authentic calls. Returns false when the call was ignored.
  template <typename MakeReply>
  bool receive(std::string_view key, Invocation call, std::string_view args_text, MakeReply&& make_reply) {
    if (!is_authentic(key)) return false;
    dispatch(std::move(call), args_text, make_reply());
    return true;
  }

 private:
  Plugin* find(std::string_view name) const;
  // The key's owner when the grant admits the call; otherwise rejects and gives null.
  Plugin* admit(Invocation& call, Reply& reply) const;
  static void run(Plugin& plugin, Invocation& call, ReplyPtr& reply);

  const PermissionGrant& grant_;
  std::string key_;
  std::vector<PluginPtr> plugins_;
};

}  // namespace webshell
