/*
 * Connects page calls to plugins: a random hex key is made for the page to present, argument text
 * is parsed with a nesting limit, and each call must pass admit before run hands it to its plugin.
 * admit refuses a command name holding NUL, one without the "plugin:" prefix, one the grant
 * refuses for the call's origin, and one naming no registered plugin, answering each through the
 * reply. run then refuses NUL in argument keys and turns a plugin's std::exception into a
 * rejection. The text form of dispatch parses first but reports a nesting error only once admit
 * has succeeded.
 */
#include "webshell/bridge.h"

#include <cctype>
#include <exception>
#include <optional>
#include <stdexcept>
#include <vector>

#include <openssl/rand.h>

#include "webshell/startup.h"

namespace webshell {

// 32 random bytes from OpenSSL, each written as two lowercase hex digits with the high half first
// (0xa3 gives "a3"), so the key is always 64 characters; a failing generator throws rather than
// yield a key.
std::string make_invocation_key() {
  unsigned char bytes[32];
  if (RAND_bytes(bytes, sizeof bytes) != 1) throw std::runtime_error("no randomness for the invocation key");
  static constexpr char hex[] = "0123456789abcdef";
  std::string key;
  for (unsigned char b : bytes) {
    key += hex[b >> 4];
    key += hex[b & 15];
  }
  return key;
}

// Empty text, text that is not valid JSON and JSON whose top level is not an object (such as
// "[1]") all give an empty object; only the depth check throws, as std::invalid_argument, out to
// the caller.
Json parse_call_args(std::string_view text) {
  if (text.empty()) return Json::object();
  // The callback sees each value's depth as it starts; refusing there keeps a hostile
  // text from ever being built.
  auto limit = [](int depth, Json::parse_event_t event, Json&) {
    // The outermost container arrives with depth 0, so at most kMaxArgumentDepth objects or arrays
    // can nest; scalars are never refused.
    if ((event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) &&
        static_cast<std::size_t>(depth) >= kMaxArgumentDepth)
      throw std::invalid_argument("arguments nested too deeply");
    return true;
  };
  Json args = Json::parse(text, limit, false);
  if (args.is_discarded() || !args.is_object()) return Json::object();
  return args;
}

// fail_startup ends the process, so this either returns the generated key or never returns.
std::string invocation_key_or_exit(const std::function<std::string()>& generate) {
  try {
    return generate();
  } catch (const std::exception& e) {
    fail_startup(std::string("webshell: failed to run the application: ") + e.what());
  } catch (...) {
    fail_startup("webshell: failed to run the application: no invocation key");
  }
}

bool is_local_origin(std::string_view url, std::string_view scheme, std::string_view host) {
  const std::string prefix = std::string(scheme) + "://" + std::string(host);
  if (url.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(url[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
      return false;
  if (url.size() == prefix.size()) return true;
  char next = url[prefix.size()];
  return next == '/' || next == '?' || next == '#';
}

Bridge::Bridge(const PermissionGrant& grant, std::string invocation_key)
    : grant_(grant), key_(std::move(invocation_key)) {}

void Bridge::add_plugin(PluginPtr plugin) {
  for (auto& p : plugins_) {
    if (p->name() == plugin->name()) {
      p = std::move(plugin);
      return;
    }
  }
  plugins_.push_back(std::move(plugin));
}

bool Bridge::is_authentic(std::string_view key) const {
  // An empty own key admits nothing, so an unset key never matches an empty one.
  if (key.size() != key_.size() || key_.empty()) return false;
  unsigned char diff = 0;  // constant time: the page must not learn the key by timing
  for (std::size_t i = 0; i < key.size(); ++i) diff |= static_cast<unsigned char>(key[i] ^ key_[i]);
  return diff == 0;
}

Plugin* Bridge::find(std::string_view name) const {
  for (const auto& p : plugins_)
    if (p->name() == name) return p.get();
  return nullptr;
}

bool holds_nul_key(const Json& args) {
  // Iterative: the arguments may be nested up to kMaxArgumentDepth.
  std::vector<const Json*> todo{&args};
  while (!todo.empty()) {
    const Json* v = todo.back();
    todo.pop_back();
    if (v->is_object()) {
      for (auto it = v->begin(); it != v->end(); ++it) {
        if (it.key().find('\0') != std::string::npos) return true;
        if (it->is_structured()) todo.push_back(&*it);
      }
    } else if (v->is_array()) {
      for (const auto& child : *v)
        if (child.is_structured()) todo.push_back(&child);
    }
  }
  return false;
}

Plugin* Bridge::admit(Invocation& call, Reply& reply) const {
  constexpr std::string_view prefix = "plugin:";
  const std::string& key = call.command;
  // The grant must be checked on exactly the text the page sent; a NUL would let a
  // C string elsewhere see a shorter name than the one checked.
  if (key.find('\0') != std::string::npos) {
    reply.reject(kNulInCommandName);
    return nullptr;
  }
  if (key.rfind(prefix, 0) != 0) {
    // The program defines no commands of its own.
    reply.reject(not_found_message(key));
    return nullptr;
  }
  if (!grant_.admits(key, call.origin)) {
    reply.reject(not_allowed_message(key));
    return nullptr;
  }
  // The plugin name lies between the prefix and the first '|': "plugin:fs|read_file" gives plugin
  // "fs" and call name "read_file". A command with no '|' is reported not found even when the
  // grant allows it.
  std::size_t bar = key.find('|', prefix.size());
  Plugin* plugin = bar == std::string::npos ? nullptr : find(std::string_view(key).substr(prefix.size(), bar - prefix.size()));
  if (!plugin) {
    reply.reject(not_found_message(key));
    return nullptr;
  }
  call.name = key.substr(bar + 1);
  return plugin;
}

void Bridge::run(Plugin& plugin, Invocation& call, ReplyPtr& reply) {
  const std::string key = call.command;
  if (!call.args.is_object()) call.args = Json::object();
  if (holds_nul_key(call.args)) {
    reply->reject(kNulInArgumentName);
    return;
  }
  try {
    // handle gets the reply pointer by reference and may take it to answer later; an empty reply
    // then means there is nothing left to answer here. A false return means the plugin knows no
    // such command; exceptions that are not std::exception are not caught here.
    if (!plugin.handle(call, reply) && reply) reply->reject(not_found_message(key));
  } catch (const std::exception& e) {
    if (reply) reply->reject(e.what());
  }
}

void Bridge::dispatch(Invocation call, ReplyPtr reply) {
  if (Plugin* plugin = admit(call, *reply)) run(*plugin, call, reply);
}

void Bridge::dispatch(Invocation call, std::string_view args_text, ReplyPtr reply) {
  std::optional<std::string> malformed;
  try {
    call.args = parse_call_args(args_text);
  } catch (const std::invalid_argument& e) {
    malformed = e.what();
  }
  // Refused calls keep their usual answer; only an admitted one learns its
  // arguments were too deep.
  Plugin* plugin = admit(call, *reply);
  if (!plugin) return;
  if (malformed) {
    reply->reject(*malformed);
    return;
  }
  run(*plugin, call, reply);
}

}  // namespace webshell
