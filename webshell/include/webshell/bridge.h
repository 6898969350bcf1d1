// The page's calls, from the message handler to a plugin: invocation key, then the
// grant, then the plugin that owns the command.
#pragma once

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

  // Authenticity first, then dispatch; `make_reply` is only called for authentic
  // calls. Returns false when the call was ignored.
  template <typename MakeReply>
  bool receive(std::string_view key, Invocation call, MakeReply&& make_reply) {
    if (!is_authentic(key)) return false;
    dispatch(std::move(call), make_reply());
    return true;
  }

 private:
  Plugin* find(std::string_view name) const;

  const PermissionGrant& grant_;
  std::string key_;
  std::vector<PluginPtr> plugins_;
};

}  // namespace webshell
