#include "webshell/wildcard.h"

#include <vector>

namespace webshell {

bool wildcard_match(std::string_view pattern, std::string_view text) {
  // Iterative star matching with one backtrack point: linear enough for our tiny patterns.
  std::size_t p = 0, t = 0, star = std::string_view::npos, mark = 0;
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = t;
    } else if (p < pattern.size() && pattern[p] == text[t]) {
      ++p;
      ++t;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      t = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

namespace {

bool match_from(std::string_view pat, std::size_t p, std::string_view path, std::size_t t) {
  while (p < pat.size()) {
    if (pat.compare(p, 2, "**") == 0) {
      // "**" (optionally followed by "/") spans folder levels; try every split point.
      std::size_t next = p + 2;
      if (next < pat.size() && pat[next] == '/') {
        // "a/**/b" also matches "a/b".
        if (match_from(pat, next + 1, path, t)) return true;
      }
      for (std::size_t k = t; k <= path.size(); ++k) {
        if (match_from(pat, next, path, k)) return true;
      }
      return false;
    }
    char c = pat[p];
    if (c == '*') {
      for (std::size_t k = t; k <= path.size(); ++k) {
        if (match_from(pat, p + 1, path, k)) return true;
        if (k < path.size() && path[k] == '/') break;
      }
      return false;
    }
    if (t >= path.size()) return false;
    if (c == '?') {
      if (path[t] == '/') return false;
    } else if (c != path[t]) {
      return false;
    }
    ++p;
    ++t;
  }
  return t == path.size();
}

}  // namespace

bool path_pattern_match(std::string_view pattern, std::string_view path) {
  // "**" at the very end must still match at least one character: the folder itself
  // is not inside its own scope.
  if (pattern.size() >= 3 && pattern.substr(pattern.size() - 3) == "/**") {
    std::string_view base = pattern.substr(0, pattern.size() - 2);  // keeps the "/"
    if (path.size() <= base.size()) return false;
  }
  return match_from(pattern, 0, path, 0);
}

}  // namespace webshell
