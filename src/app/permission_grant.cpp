/*
 * Builds the permission grant: only the main window, in the local execution context, may call a
 * fixed list of plugin commands. The grant also limits fs to paths under three folders and opener
 * to four URL schemes. Each module in kAllowed is joined with each of its commands into a key
 * "plugin:<module>|<command>", and every key maps to the same single entry.
 */
#include "app/permission_grant.h"

#include <array>
#include <string_view>

namespace vantrel {

namespace {

// One module and the command names allowed under it, held as views of string literals.
struct ModuleCommands {
  std::string_view module;
  std::initializer_list<std::string_view> commands;
};

// The shell's built-in modules with their default sets, then the plugin commands the
// program needs. Everything else the plugins offer (dialog open, sql close, every fs
// read, opener open_path, ...) stays outside.
const ModuleCommands kAllowed[] = {
    {"app",
     {"bundle_type", "identifier", "name", "register_listener", "remove_listener", "supports_multiple_windows",
      "version", "webshell_version"}},
    {"event", {"emit", "emit_to", "listen", "unlisten"}},
    {"image", {"from_bytes", "from_path", "new", "rgba", "size"}},
    {"menu",
     {"append", "create_default", "get", "insert", "is_checked", "is_enabled", "items", "new", "popup", "prepend",
      "remove", "remove_at", "set_accelerator", "set_as_app_menu", "set_as_help_menu_for_nsapp",
      "set_as_window_menu", "set_as_windows_menu_for_nsapp", "set_checked", "set_enabled", "set_icon", "set_text",
      "text"}},
    {"path", {"basename", "dirname", "extname", "is_absolute", "join", "normalize", "resolve", "resolve_directory"}},
    {"resources", {"close"}},
    {"tray",
     {"get_by_id", "new", "remove_by_id", "set_icon", "set_icon_as_template", "set_icon_with_as_template",
      "set_menu", "set_show_menu_on_left_click", "set_temp_dir_path", "set_title", "set_tooltip", "set_visible"}},
    {"webview", {"get_all_webviews", "internal_toggle_devtools", "webview_position", "webview_size"}},
    {"window",
     {"activity_name", "available_monitors", "current_monitor", "cursor_position", "get_all_windows",
      "inner_position", "inner_size", "internal_toggle_maximize", "is_always_on_top", "is_closable",
      "is_decorated", "is_enabled", "is_focused", "is_fullscreen", "is_maximizable", "is_maximized",
      "is_minimizable", "is_minimized", "is_resizable", "is_visible", "monitor_from_point", "outer_position",
      "outer_size", "primary_monitor", "scale_factor", "scene_identifier", "theme", "title"}},
    {"dialog", {"message", "save"}},
    {"fs", {"open", "write", "write_file", "write_text_file"}},
    {"opener", {"open_url", "reveal_item_in_dir"}},
    // execute_batch: the front end's multi-statement writes, all or nothing.
    {"sql", {"execute", "execute_batch", "load", "select"}},
};

}  // namespace

webshell::PermissionGrant permission_grant() {
  using webshell::Json;
  webshell::PermissionGrant grant;
  // Lists "main" as its only window and leaves the third braced member empty.
  const webshell::CommandEntry entry{webshell::ExecutionContext::Local, {"main"}, {}};
  // {"sql", "select"} becomes "plugin:sql|select". A command listed twice would reassign the same
  // key and would not add a second entry.
  for (const auto& m : kAllowed)
    for (auto c : m.commands)
      grant.allowed["plugin:" + std::string(m.module) + "|" + std::string(c)] = {entry};

  // Each "**" pattern reaches every depth below the home, desktop and download folders. The $
  // names are stored as written, not expanded here.
  grant.global_scopes["fs"].allow = {Json{{"path", "$HOME/**"}}, Json{{"path", "$DESKTOP/**"}},
                                     Json{{"path", "$DOWNLOAD/**"}}};
  // Only mailto, tel, http and https URLs are allowed; no other scheme is listed.
  grant.global_scopes["opener"].allow = {Json{{"url", "mailto:*"}}, Json{{"url", "tel:*"}},
                                         Json{{"url", "http://*"}}, Json{{"url", "https://*"}}};
  return grant;
}

}  // namespace vantrel
