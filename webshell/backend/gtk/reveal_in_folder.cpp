// Shows a file selected in its folder: the file manager's D-Bus service when the session
// has one, else the folder itself opened with its default application.
#include <memory>

#include "glib_ptr.h"
#include "gtk_host.h"
#include "opener.h"

namespace webshell::gtk {

namespace {

// The folder that holds `path`, as a file:// address (null when it has none).
GCharPtr folder_uri(const std::string& path) {
  GCharPtr dir(g_path_get_dirname(path.c_str()));
  return GCharPtr(g_filename_to_uri(dir.get(), nullptr, nullptr));
}

struct RevealState {
  std::string path;
  std::function<void(Failure)> done;
};

void on_reveal_reply(GObject* source, GAsyncResult* result, gpointer data) {
  std::unique_ptr<RevealState> state(static_cast<RevealState*>(data));
  GError* raw = nullptr;
  GVariantPtr ret(g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &raw));
  GErrorPtr error(raw);
  if (ret) {
    if (state->done) state->done(std::nullopt);
    return;
  }
  // No file manager service: open the folder itself instead.
  GCharPtr uri = folder_uri(state->path);
  if (!uri) {
    if (state->done) state->done("cannot reveal " + state->path);
    return;
  }
  launch_default_for_uri(uri.get(), nullptr, std::move(state->done));
}

}  // namespace

void GtkHost::reveal_in_folder(std::string path, std::function<void(Failure)> done) {
  GError* raw = nullptr;
  GObjectPtr<GDBusConnection> bus(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &raw));
  GErrorPtr error(raw);
  GCharPtr uri(g_filename_to_uri(path.c_str(), nullptr, nullptr));
  if (!uri) {
    done("cannot reveal " + path);
    return;
  }
  if (!bus) {
    // Same fallback as a missing file manager service.
    GCharPtr dir_uri = folder_uri(path);
    launch_default_for_uri(dir_uri ? dir_uri.get() : uri.get(), nullptr, std::move(done));
    return;
  }
  const gchar* uris[] = {uri.get(), nullptr};
  g_dbus_connection_call(bus.get(), "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
                         "org.freedesktop.FileManager1", "ShowItems", g_variant_new("(^ass)", uris, ""), nullptr,
                         G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, on_reveal_reply, new RevealState{path, std::move(done)});
}

}  // namespace webshell::gtk
