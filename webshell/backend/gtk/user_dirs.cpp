/*
 * Reads the home, desktop and download folders from GLib, with an empty string for any it lacks,
 * and puts the data folder under the user data dir, in a subfolder named by the identifier.
 */
#include "user_dirs.h"

#include "glib_ptr.h"

namespace webshell::gtk {

namespace {

std::string or_empty(const char* s) { return s ? s : ""; }

}  // namespace

UserDirs query_user_dirs(const std::string& identifier) {
  UserDirs d;
  d.home = or_empty(g_get_home_dir());
  d.desktop = or_empty(g_get_user_special_dir(G_USER_DIRECTORY_DESKTOP));
  d.download = or_empty(g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD));
  GCharPtr data(g_build_filename(g_get_user_data_dir(), identifier.c_str(), nullptr));
  d.data = data.get();
  return d;
}

}  // namespace webshell::gtk
