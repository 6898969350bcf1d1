/*
 * Resolves absolute paths, following symlinks, and checks them against a filesystem scope built
 * from allow and deny patterns; a second scope checks URLs with plain wildcards. For a path, deny
 * patterns come first, then exact paths added at run time, then allow patterns whose leading
 * "$VAR" is expanded to a resolved folder. Matching always uses the resolved text, and that
 * resolved path is what admit returns.
 */
#include "webshell/scope.h"

#include <system_error>

#include "webshell/wildcard.h"

namespace fs = std::filesystem;

namespace webshell {

// Empty, relative or NUL-holding paths are refused; the existing part is resolved and the rest
// kept as written, so a file not yet created can still be checked.
std::optional<fs::path> resolve_path(std::string_view path) {
  if (path.empty() || path.front() != '/' || path.find('\0') != std::string_view::npos)
    return std::nullopt;
  std::error_code ec;
  fs::path resolved = fs::weakly_canonical(fs::path(path), ec);
  if (ec) return std::nullopt;
  // weakly_canonical leaves a dangling symlink in place (its target does not exist);
  // follow it, since a write would land at the target.
  for (int hops = 0; fs::is_symlink(fs::symlink_status(resolved, ec)); ++hops) {
    if (hops == 40) return std::nullopt;  // a loop
    fs::path target = fs::read_symlink(resolved, ec);
    if (ec) return std::nullopt;
    resolved = fs::weakly_canonical(resolved.parent_path() / target, ec);
    if (ec) return std::nullopt;
  }
  resolved = resolved.lexically_normal();
  // A trailing separator names a folder, never a file we could write.
  std::string s = resolved.string();
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return fs::path(s);
}

// Stored resolved so that contains can compare exactly; a path that does not resolve is dropped
// without a word.
void AddedPaths::add(const fs::path& path) {
  auto resolved = resolve_path(path.string());
  if (!resolved) return;
  std::lock_guard lock(mutex_);
  paths_.push_back(*resolved);
}

// Equality, not a prefix test: adding a folder does not admit the files inside it.
bool AddedPaths::contains(const fs::path& resolved) const {
  std::lock_guard lock(mutex_);
  for (const auto& p : paths_)
    if (p == resolved) return true;
  return false;
}

namespace {

// Replaces a leading "$VAR" with its folder (itself resolved, so that a home reached
// through a symlink still matches resolved paths). Returns nothing when unknown.
std::optional<std::string> expand(const std::string& pattern, const std::map<std::string, std::string>& vars) {
  // The variable name runs up to the first '/', '$' included: with "$HOME" mapped to "/home/u",
  // "$HOME/docs" gives "/home/u/docs". An unknown or empty variable drops the pattern.
  if (pattern.empty() || pattern.front() != '$') return pattern;
  std::size_t end = pattern.find('/');
  std::string var = pattern.substr(0, end);
  auto it = vars.find(var);
  if (it == vars.end() || it->second.empty()) return std::nullopt;
  auto base = resolve_path(it->second);
  if (!base) return std::nullopt;
  std::string b = base->string();
  if (b == "/") b.clear();  // avoid "//" when a folder is the root
  return b + (end == std::string::npos ? std::string() : pattern.substr(end));
}

void collect(const std::vector<Json>& values, const char* field, const std::map<std::string, std::string>* vars,
             std::vector<std::string>& out) {
  for (const auto& v : values) {
    // Entries that are not objects, or lack a string field of that name, are skipped.
    if (!v.is_object() || !v.contains(field) || !v[field].is_string()) continue;
    std::string pattern = v[field].get<std::string>();
    if (vars) {
      if (auto e = expand(pattern, *vars)) out.push_back(*e);
    } else {
      out.push_back(pattern);
    }
  }
}

}  // namespace

FsScope::FsScope(const Scope* scope, const std::map<std::string, std::string>& vars, const AddedPaths& added)
    : added_(added) {
  // Without a scope both lists stay empty, and only added paths are admitted.
  if (!scope) return;
  collect(scope->allow, "path", &vars, allow_);
  collect(scope->deny, "path", &vars, deny_);
}

std::optional<fs::path> FsScope::admit(std::string_view path) const {
  auto resolved = resolve_path(path);
  if (!resolved) return std::nullopt;
  const std::string s = resolved->string();
  for (const auto& d : deny_)
    if (path_pattern_match(d, s)) return std::nullopt;
  if (added_.contains(*resolved)) return resolved;
  for (const auto& a : allow_)
    if (path_pattern_match(a, s)) return resolved;
  return std::nullopt;
}

std::string forbidden_path_message(std::string_view path) { return "forbidden path: " + std::string(path); }

UrlScope::UrlScope(const Scope* scope) {
  if (!scope) return;
  collect(scope->allow, "url", nullptr, allow_);
  collect(scope->deny, "url", nullptr, deny_);
}

// Deny wins; a URL matching no allow pattern is refused.
bool UrlScope::admits(std::string_view url) const {
  for (const auto& d : deny_)
    if (wildcard_match(d, url)) return false;
  for (const auto& a : allow_)
    if (wildcard_match(a, url)) return true;
  return false;
}

std::string url_not_allowed_message(std::string_view url) { return "Not allowed to open url " + std::string(url); }

}  // namespace webshell
