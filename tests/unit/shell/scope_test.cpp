// Path and address scopes: folder variables, traversal, symlinks, picked files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "test_support.h"
#include "webshell/scope.h"
#include "webshell/wildcard.h"

namespace fs = std::filesystem;

namespace {

// A throwaway tree: home (with a Desktop), and a folder outside it.
class ScopeTest : public ::testing::Test {
 protected:
  fs::path root, home, outside;
  webshell::PermissionGrant grant = shell_test::test_grant();
  webshell::AddedPaths added;

  void SetUp() override {
    root = fs::temp_directory_path() / ("shell-scope-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    home = root / "home";
    outside = root / "outside";
    fs::create_directories(home / "Desktop");
    fs::create_directories(home / "docs");
    fs::create_directories(outside);
    fs::create_symlink(outside, home / "escape");          // folder link leading out
    fs::create_symlink(outside / "x.txt", home / "x.txt");  // file link leading out
    fs::create_directory_symlink(home, root / "home-link");  // home reached through a link
  }
  void TearDown() override { fs::remove_all(root); }

  webshell::FsScope scope(std::string desktop = "", std::string download = "") {
    return webshell::FsScope(grant.global_scope("fs"),
                             {{"$HOME", home.string()}, {"$DESKTOP", desktop}, {"$DOWNLOAD", download}}, added);
  }
};

TEST_F(ScopeTest, AdmitsFilesBelowTheUsersFoldersOnly) {
  auto s = scope((home / "Desktop").string());
  struct Case {
    std::string path;
    bool admitted;
  };
  const Case cases[] = {
      {(home / "a.pdf").string(), true},
      {(home / "docs" / "deep" / "b.csv").string(), true},  // folders need not exist yet
      {(home / "Desktop" / "c.pdf").string(), true},
      {(home / "docs" / ".." / "d.pdf").string(), true},  // `..` that stays inside
      {(root / "home-link" / "e.pdf").string(), true},     // resolved to the real home
      {home.string(), false},                               // the folder itself
      {home.string() + "/", false},
      {(home / ".." / "outside" / "f.pdf").string(), false},
      {(home / "docs" / ".." / ".." / "outside" / "g.pdf").string(), false},
      {(home / "escape" / "h.pdf").string(), false},  // symlinked folder leading out
      {(home / "x.txt").string(), false},             // dangling file symlink leading out
      {(outside / "i.pdf").string(), false},
      {"relative/j.pdf", false},
      {"~/k.pdf", false},
      {"", false},
      {std::string("/tmp/a\0b", 8), false},
      {root.string() + "/homeX/l.pdf", false},  // a sibling sharing the prefix
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(s.admit(c.path).has_value(), c.admitted);
  }
  // A resolved path is what gets written.
  EXPECT_EQ(*s.admit((home / "docs" / ".." / "d.pdf").string()), fs::canonical(home) / "d.pdf");
}

TEST_F(ScopeTest, AdmitsFilesPickedInTheSaveDialogOneByOne) {
  auto s = scope();
  const fs::path picked = outside / "export.csv";
  EXPECT_FALSE(s.admit(picked.string()));
  added.add(picked);
  EXPECT_TRUE(s.admit(picked.string()));
  EXPECT_TRUE(s.admit((outside / "." / "export.csv").string()));  // same file, other spelling
  EXPECT_FALSE(s.admit((outside / "other.csv").string()));
  EXPECT_FALSE(s.admit(outside.string()));
  // A fresh list (a later launch) knows nothing of it.
  webshell::AddedPaths later;
  webshell::FsScope next(grant.global_scope("fs"), {{"$HOME", home.string()}}, later);
  EXPECT_FALSE(next.admit(picked.string()));
}

TEST_F(ScopeTest, DropsVariablesWithoutAFolder) {
  // No desktop or downloads folder configured: only home counts, and "/" is never implied.
  auto s = scope("", "");
  EXPECT_FALSE(s.admit((outside / "a.pdf").string()));
  EXPECT_FALSE(s.admit("/etc/passwd"));
  auto with_downloads = scope("", outside.string());
  EXPECT_TRUE(with_downloads.admit((outside / "a.pdf").string()));
  EXPECT_EQ(webshell::forbidden_path_message("/etc/x"), "forbidden path: /etc/x");
}

TEST(UrlScope, AdmitsTheFourSchemesOnly) {
  const auto grant = shell_test::test_grant();
  webshell::UrlScope s(grant.global_scope("opener"));
  struct Case {
    const char* url;
    bool admitted;
  };
  const Case cases[] = {
      {"mailto:someone@example.com", true}, {"tel:+27123456789", true},
      {"http://example.com", true},         {"https://example.com/a/b?c=d#e", true},
      {"ftp://example.com/file", false},    {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},       {"https:example.com", false},
      {"xhttps://example.com", false},      {"HTTPS://example.com", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(s.admits(c.url), c.admitted) << c.url;
  EXPECT_EQ(webshell::url_not_allowed_message("ftp://x"), "Not allowed to open url ftp://x");
}

TEST(Wildcard, LabelsAndPathPatterns) {
  EXPECT_TRUE(webshell::wildcard_match("main", "main"));
  EXPECT_FALSE(webshell::wildcard_match("main", "main2"));
  EXPECT_TRUE(webshell::wildcard_match("win-*", "win-1"));
  EXPECT_TRUE(webshell::wildcard_match("*", ""));
  EXPECT_TRUE(webshell::path_pattern_match("/h/*.pdf", "/h/a.pdf"));
  EXPECT_FALSE(webshell::path_pattern_match("/h/*.pdf", "/h/d/a.pdf"));  // one level only
  EXPECT_TRUE(webshell::path_pattern_match("/h/**/*.pdf", "/h/a.pdf"));
  EXPECT_TRUE(webshell::path_pattern_match("/h/**/*.pdf", "/h/d/e/a.pdf"));
  EXPECT_TRUE(webshell::path_pattern_match("/h/**", "/h/d/e"));
  EXPECT_FALSE(webshell::path_pattern_match("/h/**", "/h"));
  EXPECT_FALSE(webshell::path_pattern_match("/h/**", "/h/"));
  EXPECT_FALSE(webshell::path_pattern_match("/h/**", "/hx/a"));
}

}  // namespace
