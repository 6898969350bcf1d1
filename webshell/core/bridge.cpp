#include "webshell/bridge.h"

#include <cctype>
#include <exception>
#include <stdexcept>

#include <openssl/rand.h>

namespace webshell {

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

void Bridge::dispatch(Invocation call, ReplyPtr reply) {
  constexpr std::string_view prefix = "plugin:";
  const std::string key = call.command;
  if (key.rfind(prefix, 0) != 0) {
    // The program defines no commands of its own.
    reply->reject(not_found_message(key));
    return;
  }
  if (!grant_.admits(key, call.origin)) {
    reply->reject(not_allowed_message(key));
    return;
  }
  std::size_t bar = key.find('|', prefix.size());
  Plugin* plugin = bar == std::string::npos ? nullptr : find(std::string_view(key).substr(prefix.size(), bar - prefix.size()));
  if (!plugin) {
    reply->reject(not_found_message(key));
    return;
  }
  call.name = key.substr(bar + 1);
  if (!call.args.is_object()) call.args = Json::object();
  try {
    if (!plugin->handle(call, reply) && reply) reply->reject(not_found_message(key));
  } catch (const std::exception& e) {
    if (reply) reply->reject(e.what());
  }
}

}  // namespace webshell
