// Vantrel's grant: exactly the admitted keys, only for the window "main" and local pages.
#include <gtest/gtest.h>

#include "app/permission_grant.h"

namespace {

// Checks the grant the program builds. Every admitted key must hold a single entry bound to the
// window "main" in the local context. The built-in plugin sets sit beside a short list of plugin
// commands, while look-alike keys, other windows and remote pages are refused. The fs and opener
// scopes must be present and sql must have none. main_local builds the origin each admits call is
// judged against: window and webview both labelled "main", the shell's own page address, and the
// local flag set.
webshell::CallOrigin main_local() { return {"main", "main", "app://localhost/", true}; }

TEST(PermissionGrant, HoldsTheBuiltInSetsAndThePluginCommands) {
  const auto grant = vantrel::permission_grant();
  EXPECT_EQ(grant.allowed.size(), 104u);  // 103 of the shell and plugins + sql execute_batch
  EXPECT_TRUE(grant.denied.empty());
  int builtin = 0;
  // Every key must carry exactly one entry, so a second entry for some other window or context
  // could not slip in unnoticed.
  for (const auto& [key, entries] : grant.allowed) {
    ASSERT_EQ(entries.size(), 1u) << key;
    EXPECT_EQ(entries[0].windows, std::vector<std::string>{"main"});
    EXPECT_EQ(entries[0].context, webshell::ExecutionContext::Local);
    // A key counts as built-in only when it starts with "plugin:" followed by one of these
    // prefixes; rfind at position 0 matches only at the start, so a key that merely contains
    // "app|" further along is not counted.
    for (const char* m : {"app|", "event|", "image|", "menu|", "path|", "resources|", "tray|", "webview|", "window|"})
      if (key.rfind(std::string("plugin:") + m, 0) == 0) ++builtin;
  }
  // 104 keys minus these 92 leaves 12: the four sql, two dialog, four fs and two opener commands
  // listed in the next test.
  EXPECT_EQ(builtin, 92);
}

TEST(PermissionGrant, AdmitsWhatTheFrontEndCallsAndNothingElseOfThePlugins) {
  const auto grant = vantrel::permission_grant();
  for (const char* key :
       {"plugin:sql|load", "plugin:sql|select", "plugin:sql|execute", "plugin:sql|execute_batch",
        "plugin:dialog|save", "plugin:dialog|message", "plugin:fs|write_file", "plugin:fs|write_text_file",
        "plugin:fs|open", "plugin:fs|write", "plugin:opener|open_url", "plugin:opener|reveal_item_in_dir",
        "plugin:app|name", "plugin:app|version", "plugin:app|identifier", "plugin:window|title",
        "plugin:menu|set_as_help_menu_for_nsapp"})
    EXPECT_TRUE(grant.admits(key, main_local())) << key;
  // The refused keys are other commands of the same plugins, a trailing space, a capital P and the
  // empty string, so matching must be exact and case-sensitive.
  for (const char* key : {"plugin:dialog|open", "plugin:dialog|ask", "plugin:sql|close", "plugin:fs|read_text_file",
                          "plugin:fs|read_file", "plugin:fs|remove", "plugin:fs|copy_file", "plugin:fs|watch",
                          "plugin:opener|open_path", "plugin:window|close", "plugin:window|set_title", "plugin:shell|open",
                          "plugin:sql|select ", "Plugin:sql|select", ""})
    EXPECT_FALSE(grant.admits(key, main_local())) << key;
}

TEST(PermissionGrant, RefusesOtherWindowsAndRemotePages) {
  const auto grant = vantrel::permission_grant();
  webshell::CallOrigin other = main_local();
  // Only the labels change and the page stays local, so the window alone must decide the refusal.
  other.window_label = "settings";
  other.webview_label = "settings";
  EXPECT_FALSE(grant.admits("plugin:sql|select", other));
  // "main2" shows that the window label is not matched as a prefix.
  other.window_label = "main2";
  EXPECT_FALSE(grant.admits("plugin:sql|select", other));
  // A remote page is refused even when it sits in the main window.
  webshell::CallOrigin remote = main_local();
  remote.page_url = "https://example.com/";
  remote.local = false;
  EXPECT_FALSE(grant.admits("plugin:sql|select", remote));
}

TEST(PermissionGrant, CarriesTheFsAndOpenerScopes) {
  const auto grant = vantrel::permission_grant();
  // ASSERT stops the test here if a scope is absent, before the dereferences below.
  ASSERT_NE(grant.global_scope("fs"), nullptr);
  ASSERT_NE(grant.global_scope("opener"), nullptr);
  EXPECT_EQ(grant.global_scope("fs")->allow.size(), 3u);
  EXPECT_EQ(grant.global_scope("opener")->allow.size(), 4u);
  EXPECT_EQ(grant.global_scope("sql"), nullptr);
  // The refusal texts are compared literally by the other tests, so their exact wording is fixed
  // here.
  EXPECT_EQ(webshell::not_allowed_message("plugin:sql|close"), "Command plugin:sql|close not allowed by ACL");
  EXPECT_EQ(webshell::not_found_message("nope"), "Command nope not found");
}

}  // namespace
