// The seam between the shell and its plugins. No GUI toolkit type appears here:
// a plugin sees JSON arguments in, a one-shot reply out, and the platform services
// it needs through PluginHost.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace webshell {

// Ordered, so that objects keep their keys in insertion order (a row's columns
// reach the page in the order of the query).
using Json = nlohmann::ordered_json;

// Where a call came from; filled by the bridge before the grant is consulted.
struct CallOrigin {
  std::string window_label;   // "main"
  std::string webview_label;  // "main"
  std::string page_url;       // address of the calling page
  bool local = false;         // page served from the shell's own asset origin
};

// One call from the page. `args` is the JSON object the page passed; `body` carries
// raw bytes when the page passed an ArrayBuffer / typed array (large file writes),
// so they never travel as JSON number arrays.
struct Invocation {
  std::string command;  // full key, e.g. "plugin:sql|select"
  std::string name;     // command name after '|', e.g. "select"
  Json args = Json::object();
  std::vector<std::uint8_t> body;
  bool has_body = false;  // a body was sent, possibly empty (a write that empties a file)
  CallOrigin origin;
};

// Settles the page's promise exactly once. Safe to call from any thread: the
// backend marshals the answer onto the UI thread. Dropping a Reply unsettled
// rejects the promise with "command dropped its reply".
class Reply {
 public:
  virtual ~Reply() = default;
  virtual void resolve(Json value) = 0;
  virtual void reject(std::string message) = 0;
};
using ReplyPtr = std::unique_ptr<Reply>;

class PluginHost;  // platform services (dialogs, opener, paths, UI thread); see host.h

class Plugin {
 public:
  virtual ~Plugin() = default;
  // The key used in command names: "sql" for "plugin:sql|load".
  virtual std::string name() const = 0;
  // Script injected into every page before the page's own script; empty for none.
  virtual std::string page_script() const { return {}; }
  // Called once when the application is built, before any window exists.
  virtual void setup(PluginHost& /*host*/) {}
  // Returns false when the plugin has no such command (the shell then rejects the
  // call with "Command <key> not found"). Otherwise the plugin owns `reply`.
  virtual bool handle(Invocation& call, ReplyPtr& reply) = 0;
};
using PluginPtr = std::unique_ptr<Plugin>;

}  // namespace webshell
