/*
 * Serves the program's embedded files, which are stored brotli-compressed in a list sorted by
 * normalized key. serve_asset decodes the URL path, tries the file and then fallbacks ending at
 * index.html, and get_asset finds and decompresses the match. HTML is rewritten as valid UTF-8,
 * and asset_mime_type picks the type from the content's leading bytes before the file's extension.
 */
#include "webshell/assets.h"

#include <algorithm>
#include <array>
#include <cctype>

#include <brotli/decode.h>

namespace webshell {

// Runs of either slash become one "/", a leading "/" is always added and a trailing one dropped:
// "\\a//b/" gives "/a/b". An empty key, or one of slashes only, gives "/".
std::string normalize_asset_key(std::string_view key) {
  std::string out;
  std::size_t i = 0;
  while (i < key.size()) {
    while (i < key.size() && (key[i] == '/' || key[i] == '\\')) ++i;
    std::size_t start = i;
    while (i < key.size() && key[i] != '/' && key[i] != '\\') ++i;
    if (i > start) {
      out += '/';
      out.append(key.substr(start, i - start));
    }
  }
  return out.empty() ? "/" : out;
}

// lower_bound needs assets.files sorted by key. The result is decompressed into exactly raw_size
// bytes, and a decode error or any other length gives nullopt.
std::optional<std::vector<std::uint8_t>> get_asset(const EmbeddedAssets& assets, std::string_view key) {
  const std::string k = normalize_asset_key(key);
  auto it = std::lower_bound(assets.files.begin(), assets.files.end(), k,
                             [](const EmbeddedFile& f, const std::string& v) { return f.key < v; });
  if (it == assets.files.end() || it->key != k) return std::nullopt;
  std::vector<std::uint8_t> out(it->raw_size);
  std::size_t decoded = out.size();
  if (BrotliDecoderDecompress(it->size, it->data, &decoded, out.data()) != BROTLI_DECODER_RESULT_SUCCESS ||
      decoded != it->raw_size)
    return std::nullopt;
  return out;
}

namespace {

// Compares bytes exactly at offset at. Content shorter than offset plus magic never matches.
bool starts_with(std::span<const std::uint8_t> c, std::string_view magic, std::size_t at = 0) {
  if (c.size() < at + magic.size()) return false;
  return std::equal(magic.begin(), magic.end(), c.begin() + at,
                    [](char m, std::uint8_t b) { return static_cast<std::uint8_t>(m) == b; });
}

bool starts_with_nocase(std::span<const std::uint8_t> c, std::size_t at, std::string_view text) {
  if (c.size() < at + text.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (std::tolower(c[at + i]) != std::tolower(static_cast<unsigned char>(text[i]))) return false;
  return true;
}

// A leading BOM and whitespace are skipped. The opener must end the content or be followed by '>'
// or whitespace, so "<header" does not count as "<head", and case is ignored. Content that opens
// with a comment is not called HTML.
bool looks_like_html(std::span<const std::uint8_t> c) {
  std::size_t i = 0;
  if (starts_with(c, "\xEF\xBB\xBF")) i = 3;
  while (i < c.size() && std::isspace(c[i])) ++i;
  static constexpr std::array<std::string_view, 5> openers = {"<!doctype html", "<html", "<head", "<body",
                                                              "<!--"};
  for (auto o : openers) {
    if (starts_with_nocase(c, i, o)) {
      if (o == "<!--") return false;  // a comment alone says nothing
      std::size_t after = i + o.size();
      return after >= c.size() || c[after] == '>' || std::isspace(c[after]);
    }
  }
  return false;
}

std::string_view extension_of(std::string_view name) {
  std::size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
}

// A name with no dot, or with an extension not in the table, is served as text/html.
std::string mime_from_extension(std::string_view name) {
  std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return "text/html";
  std::string_view ext = extension_of(name);
  struct Entry {
    std::string_view ext, mime;
  };
  static constexpr std::array<Entry, 16> table = {{
      {"css", "text/css"},
      {"less", "text/css"},
      {"sass", "text/css"},
      {"styl", "text/css"},
      {"csv", "text/csv"},
      {"html", "text/html"},
      {"ico", "image/vnd.microsoft.icon"},
      {"js", "text/javascript"},
      {"mjs", "text/javascript"},
      {"json", "application/json"},
      {"jsonld", "application/ld+json"},
      {"mp4", "video/mp4"},
      {"bin", "application/octet-stream"},
      {"rtf", "application/rtf"},
      {"svg", "image/svg+xml"},
      {"txt", "text/plain"},
  }};
  for (const auto& e : table)
    if (e.ext == ext) return std::string(e.mime);
  return "text/html";
}

}  // namespace

// Checked in order, first match wins, so a more specific signature must come before a broader one.
// No match gives an empty string.
std::string sniff_mime_type(std::span<const std::uint8_t> c) {
  using namespace std::string_view_literals;
  if (starts_with(c, "\x89PNG\r\n\x1A\n"sv)) return "image/png";
  if (starts_with(c, "\xFF\xD8\xFF"sv)) return "image/jpeg";
  if (starts_with(c, "GIF87a") || starts_with(c, "GIF89a")) return "image/gif";
  if (starts_with(c, "RIFF") && starts_with(c, "WEBP", 8)) return "image/webp";
  if (starts_with(c, "\x00\x00\x01\x00"sv)) return "image/vnd.microsoft.icon";
  if (starts_with(c, "BM")) return "image/bmp";
  if (starts_with(c, "%PDF-")) return "application/pdf";
  if (starts_with(c, "wOFF")) return "font/woff";
  if (starts_with(c, "wOF2")) return "font/woff2";
  if (starts_with(c, "\x00\x01\x00\x00\x00"sv)) return "font/ttf";
  if (starts_with(c, "OTTO")) return "font/otf";
  if (starts_with(c, "\x00" "asm"sv)) return "application/wasm";
  if (starts_with(c, "ftyp", 4)) return "video/mp4";
  if (starts_with(c, "PK\x03\x04"sv)) return "application/zip";
  if (starts_with(c, "\x1F\x8B"sv)) return "application/gzip";
  if (looks_like_html(c)) return "text/html";
  return {};
}

// SVG is decided by extension alone, because its text carries no byte signature. Otherwise content
// wins: a missing "app.js" that fell back to index.html sniffs as text/html.
std::string asset_mime_type(std::string_view name, std::span<const std::uint8_t> content) {
  if (!extension_of(name).empty() && extension_of(name) == "svg") return "image/svg+xml";
  std::string sniffed = sniff_mime_type(content);
  if (!sniffed.empty() && sniffed != "text/plain") return sniffed;
  return mime_from_extension(name);
}

namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Replaces every invalid UTF-8 sequence with U+FFFD.
std::string sanitize_utf8(const std::string& in) {
  std::string out;
  out.reserve(in.size());
  const auto* s = reinterpret_cast<const unsigned char*>(in.data());
  std::size_t n = in.size(), i = 0;
  while (i < n) {
    unsigned char c = s[i];
    // The lead byte gives the length: 0xxxxxxx is 1, 110xxxxx is 2, 1110xxxx is 3, 11110xxx is 4,
    // and anything else is invalid.
    std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    bool ok = len > 0 && i + len <= n;
    for (std::size_t k = 1; ok && k < len; ++k) ok = (s[i + k] & 0xC0) == 0x80;
    if (ok && len > 1) {
      // The mask keeps the lead byte's payload bits (0x1F, 0x0F, 0x07). Overlong forms, surrogates
      // and values above U+10FFFF are rejected: C0 80 decodes to 0, below 0x80, so it fails.
      std::uint32_t cp = c & (0xFF >> (len + 1));
      for (std::size_t k = 1; k < len; ++k) cp = (cp << 6) | (s[i + k] & 0x3F);
      static constexpr std::uint32_t min[] = {0, 0, 0x80, 0x800, 0x10000};
      ok = cp >= min[len] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
    }
    if (ok) {
      out.append(in, i, len);
      i += len;
    } else {
      out += "\xEF\xBF\xBD";
      // Only one byte is replaced at a time, so C0 80 becomes two U+FFFD: the lone 0x80 fails
      // again as a lead byte.
      ++i;
    }
  }
  return out;
}

std::string percent_decode(std::string_view in) {
  std::string out;
  out.reserve(in.size());
  for (std::size_t i = 0; i < in.size(); ++i) {
    // A "%" without two hex digits after it is kept as it is: "%4" and "%zz" pass through
    // unchanged. The decoded bytes are then sanitized, so an incomplete sequence like "%E2%82"
    // turns into U+FFFD.
    if (in[i] == '%' && i + 2 < in.size()) {
      int hi = hex_value(in[i + 1]), lo = hex_value(in[i + 2]);
      if (hi >= 0 && lo >= 0) {
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
        continue;
      }
    }
    out += in[i];
  }
  return sanitize_utf8(out);
}

bool ends_with(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

}  // namespace

std::optional<AssetResponse> serve_asset(const EmbeddedAssets& assets, std::string_view url_path,
                                         const AssetLog& log) {
  std::string_view trimmed = url_path;
  // Only one trailing slash is removed, and only one leading slash is stripped below.
  if (!trimmed.empty() && trimmed.back() == '/') trimmed.remove_suffix(1);
  std::string path = percent_decode(trimmed);

  std::string name;
  if (path.empty())
    name = "index.html";
  else if (path.front() == '/')
    name = path.substr(1);
  else
    name = path;

  // For "/about/" the name is "about", and the tries are "about", "about.html", "about/index.html"
  // and finally "index.html". The last one means any unknown path gets the start page.
  const std::string candidates[] = {name, name + ".html", name + "/index.html", "index.html"};
  std::optional<std::vector<std::uint8_t>> found;
  std::string found_key;
  for (std::size_t i = 0; i < std::size(candidates); ++i) {
    if (i > 0 && log) log(LogLevel::Debug, "Asset `" + name + "` not found; fallback to " + candidates[i]);
    found = get_asset(assets, candidates[i]);
    if (found) {
      found_key = candidates[i];
      break;
    }
  }
  if (!found) {
    if (log) log(LogLevel::Error, "asset not found: " + name);
    return std::nullopt;
  }

  AssetResponse response;
  if (ends_with(found_key, ".html")) {
    // Pages are text: served as valid UTF-8, otherwise unchanged (no policy to inject).
    std::string text = sanitize_utf8(std::string(found->begin(), found->end()));
    response.bytes.assign(text.begin(), text.end());
  } else {
    response.bytes = std::move(*found);
  }
  // The type is chosen from the requested name, not the key that matched: "about" served from
  // "about.html" has no extension and sniffs as text/html.
  response.mime_type = asset_mime_type(name, response.bytes);
  return response;
}

}  // namespace webshell
