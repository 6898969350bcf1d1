// Asset lookup: the fallback order, its diagnostics, key normalisation and MIME types.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "webshell/assets.h"

namespace fixture {
// Exercises asset serving against an embedded fixture set. serve_asset maps a request path to a
// file by trying the path itself, then with ".html", then with "/index.html", and finally the page
// index.html, logging each fallback at Debug level. get_asset looks a key up after normalising
// slashes and backslashes while keeping case. asset_mime_type lets recognised content decide first
// and the extension second, except that ".svg" keeps its extension's type. A missing or
// undecodable page is the only failure, and it is logged as an Error.
extern const webshell::EmbeddedAssets ASSETS;
}

namespace {

using webshell::serve_asset;

// Convert between served bytes and text so that answers can be compared as strings.
std::string text(const std::vector<std::uint8_t>& b) { return std::string(b.begin(), b.end()); }
std::vector<std::uint8_t> bytes(std::string_view s) { return {s.begin(), s.end()}; }

// The fixture's index.html; every case that expects the page fallback compares against it.
const std::string kPage = "<!doctype html>\n<html lang=\"en\" class=\"dark\"><head><title>Fixture</title></head>"
                          "<body><div id=\"root\"></div></body></html>\n";

// path is passed to serve_asset as is, and only the first body_starts.size() bytes of the answer
// are compared.
struct RequestCase {
  const char* path;
  std::string body_starts;  // prefix of the served file
  const char* mime;
};

TEST(AssetRequest, AnswersEachPathWithItsFileOrThePage) {
  const RequestCase cases[] = {
      {"/", kPage, "text/html"},
      {"", kPage, "text/html"},
      {"/settings/app", kPage, "text/html"},     // a route: the page
      {"/invoices/new", kPage, "text/html"},
      {"/index", kPage, "text/html"},            // ".html" fallback
      {"/assets/", kPage, "text/html"},          // trailing "/" dropped, then the page
      {"/about", "<html><body>About", "text/html"},
      {"/docs", "<!doctype html><title>Docs", "text/html"},  // "/index.html" fallback
      {"/docs/", "<!doctype html><title>Docs", "text/html"},
      {"/assets/index-ABCDEFGH.js", "console.log", "text/javascript"},
      {"/assets/index-ABCDEFGH.css", "body {", "text/css"},
      {"/icon.svg", "<svg", "image/svg+xml"},
      {"/data.json", "{\"a\"", "application/json"},
      {"/notes.txt", "just some", "text/plain"},
      {"/assets/index%2DABCDEFGH.js", "console.log", "text/javascript"},  // percent escapes decoded
      // Keys are case-sensitive: the page, and its content says HTML before the ".CSS" does.
      {"/assets/INDEX-ABCDEFGH.CSS", kPage, "text/html"},
      {"/%FF%FE", kPage, "text/html"},  // invalid UTF-8 in an escape
      {"assets/index-ABCDEFGH.js", "console.log", "text/javascript"},  // no leading "/": taken whole
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    auto r = serve_asset(fixture::ASSETS, c.path);
    ASSERT_TRUE(r.has_value());
    // substr takes at most the expected length, so a body shorter than the prefix fails the
    // comparison instead of throwing.
    EXPECT_EQ(text(r->bytes).substr(0, c.body_starts.size()), c.body_starts);
    EXPECT_EQ(r->mime_type, c.mime);
  }
}

TEST(AssetRequest, LogsEachFallbackInOrder) {
  std::vector<std::string> logs;
  auto log = [&](webshell::LogLevel level, const std::string& m) {
    EXPECT_EQ(level, webshell::LogLevel::Debug);
    logs.push_back(m);
  };
  // The trailing slash is dropped before lookup, so every message names "assets", and the three
  // fallbacks are logged in the order they are tried.
  ASSERT_TRUE(serve_asset(fixture::ASSETS, "/assets/", log));
  EXPECT_EQ(logs, (std::vector<std::string>{
                      "Asset `assets` not found; fallback to assets.html",
                      "Asset `assets` not found; fallback to assets/index.html",
                      "Asset `assets` not found; fallback to index.html",
                  }));
  logs.clear();
  ASSERT_TRUE(serve_asset(fixture::ASSETS, "/index", log));
  EXPECT_EQ(logs, (std::vector<std::string>{"Asset `index` not found; fallback to index.html"}));
  logs.clear();
  // A direct hit logs nothing.
  ASSERT_TRUE(serve_asset(fixture::ASSETS, "/assets/index-ABCDEFGH.js", log));
  EXPECT_TRUE(logs.empty());
}

TEST(AssetRequest, FailsWithAnErrorOnlyWhenThePageItselfIsMissing) {
  static const std::uint8_t garbage[] = {1, 2, 3, 4};
  // An undecodable page counts as missing, like an absent one.
  static const webshell::EmbeddedFile files[] = {{"/index.html", garbage, sizeof garbage, 10}};
  webshell::EmbeddedAssets broken{files};
  std::vector<std::string> errors;
  // Only Error messages are kept; the Debug messages of the fallbacks before the failure are
  // ignored.
  auto r = serve_asset(broken, "/x", [&](webshell::LogLevel level, const std::string& m) {
    if (level == webshell::LogLevel::Error) errors.push_back(m);
  });
  EXPECT_FALSE(r.has_value());
  // The key in the message has lost its leading slash.
  EXPECT_EQ(errors, std::vector<std::string>{"asset not found: x"});
  // get_asset refuses the undecodable page too, not only serve_asset.
  EXPECT_FALSE(webshell::get_asset(broken, "/index.html").has_value());
}

TEST(AssetLookup, NormalisesKeysButKeepsCase) {
  // A leading slash, a missing slash, doubled slashes and backslashes all normalise to the same
  // key.
  for (const char* key : {"/assets/index-ABCDEFGH.js", "assets/index-ABCDEFGH.js", "//assets//index-ABCDEFGH.js",
                          "\\assets\\index-ABCDEFGH.js"}) {
    SCOPED_TRACE(key);
    auto b = webshell::get_asset(fixture::ASSETS, key);
    ASSERT_TRUE(b.has_value());
    EXPECT_EQ(text(*b), "console.log(\"app\");\n");
  }
  // Only the case of one directory name differs, and that alone makes the lookup miss.
  EXPECT_FALSE(webshell::get_asset(fixture::ASSETS, "/Assets/index-ABCDEFGH.js"));
  EXPECT_FALSE(webshell::get_asset(fixture::ASSETS, "/missing.js"));
  // Backslashes become slashes, repeated slashes collapse, a leading slash is added and the
  // trailing one is dropped.
  EXPECT_EQ(webshell::normalize_asset_key("a\\b//c/"), "/a/b/c");
}

TEST(AssetMime, ExtensionTableAndSniffingRule) {
  struct Case {
    const char* name;
    std::string content;
    const char* mime;
  };
  const std::string plain = "plain words";
  // The first group is plain text, so only the extension decides; the second has content a sniffer
  // recognises.
  const Case cases[] = {
      {"a.css", plain, "text/css"},         {"a.less", plain, "text/css"},
      {"a.sass", plain, "text/css"},        {"a.styl", plain, "text/css"},
      {"a.csv", plain, "text/csv"},         {"a.html", plain, "text/html"},
      {"a.ico", plain, "image/vnd.microsoft.icon"},
      {"a.js", plain, "text/javascript"},   {"a.mjs", plain, "text/javascript"},
      {"a.json", plain, "application/json"}, {"a.jsonld", plain, "application/ld+json"},
      {"a.mp4", plain, "video/mp4"},        {"a.bin", plain, "application/octet-stream"},
      {"a.rtf", plain, "application/rtf"},  {"a.svg", plain, "image/svg+xml"},
      {"a.txt", plain, "text/plain"},       {"noextension", plain, "text/html"},
      {"a.webmanifest", plain, "text/html"},  // unknown extension
      // Content first, except for ".svg".
      {"a.js", "\x89PNG\r\n\x1A\nrest", "image/png"},
      {"a.txt", "  <!DOCTYPE html><html>", "text/html"},
      {"a.css", "<html><body>", "text/html"},
      {"a.svg", "<!doctype html><html>", "image/svg+xml"},
      {"a.bin", "%PDF-1.7", "application/pdf"},
      {"a.json", "<!-- a comment --> {}", "application/json"},  // a comment is not HTML
  };
  for (const auto& c : cases) {
    // Both name and content are traced, because the same file name appears with different
    // contents.
    SCOPED_TRACE(c.name + (" / " + c.content));
    EXPECT_EQ(webshell::asset_mime_type(c.name, bytes(c.content)), c.mime);
  }
}

}  // namespace
