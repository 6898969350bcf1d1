// Path and address scopes that the fs and opener plugins check every argument against.
#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "webshell/grant.h"

namespace webshell {

// Files the user picked in a save dialog during this run. Never stored.
class AddedPaths {
 public:
  void add(const std::filesystem::path& path);
  bool contains(const std::filesystem::path& resolved) const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::filesystem::path> paths_;  // resolved form
};

// Resolves `..`, `.` and symlinks in the part of `path` that exists; the rest is
// normalised lexically. Returns nothing for relative or malformed paths.
std::optional<std::filesystem::path> resolve_path(std::string_view path);

class FsScope {
 public:
  // `vars` maps "$HOME", "$DESKTOP", "$DOWNLOAD" to folders; a value whose variable
  // has no folder on this system is dropped.
  FsScope(const Scope* scope, const std::map<std::string, std::string>& vars, const AddedPaths& added);

  // The resolved path to write to when `path` is inside the scope, else nothing.
  std::optional<std::filesystem::path> admit(std::string_view path) const;

 private:
  std::vector<std::string> allow_;
  std::vector<std::string> deny_;
  const AddedPaths& added_;
};

std::string forbidden_path_message(std::string_view path);  // "forbidden path: <path>"

class UrlScope {
 public:
  explicit UrlScope(const Scope* scope);
  bool admits(std::string_view url) const;

 private:
  std::vector<std::string> allow_;
  std::vector<std::string> deny_;
};

std::string url_not_allowed_message(std::string_view url);  // "Not allowed to open url <url>"

}  // namespace webshell
