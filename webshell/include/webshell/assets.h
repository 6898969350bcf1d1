// The front end's files, compiled in Brotli-compressed and looked up by URL path.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace webshell {

struct EmbeddedFile {
  std::string_view key;  // "/assets/index-abc.js"
  const std::uint8_t* data;  // Brotli stream
  std::size_t size;
  std::size_t raw_size;  // size once decompressed
};

// A read-only table, sorted by key (the generator sorts it).
struct EmbeddedAssets {
  std::span<const EmbeddedFile> files;
};

// Key normalisation: exactly one leading "/", folders joined by "/" ("\" separates too).
std::string normalize_asset_key(std::string_view key);

// Decompressed bytes of a file, or nothing when absent or undecodable. Decompresses
// on every call: no copy is kept.
std::optional<std::vector<std::uint8_t>> get_asset(const EmbeddedAssets& assets, std::string_view key);

// MIME type for a request name: content first (except ".svg"), then the extension.
std::string asset_mime_type(std::string_view name, std::span<const std::uint8_t> content);

// What the content alone says, or "" when nothing is recognised.
std::string sniff_mime_type(std::span<const std::uint8_t> content);

struct AssetResponse {
  std::vector<std::uint8_t> bytes;
  std::string mime_type;
};

enum class LogLevel { Debug, Error };
using AssetLog = std::function<void(LogLevel, const std::string&)>;

// Answers one request of the web view: fallbacks, then MIME type. Nothing when even
// "index.html" is missing (after an error-level diagnostic).
std::optional<AssetResponse> serve_asset(const EmbeddedAssets& assets, std::string_view url_path,
                                         const AssetLog& log = {});

}  // namespace webshell
