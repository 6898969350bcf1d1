/*
 * Starts the desktop's default application for a URI asynchronously, then reports to the callback
 * either nothing or a failure message.
 */
#include "opener.h"

#include <memory>

#include "glib_ptr.h"
#include "gtk_host.h"

namespace webshell::gtk {

namespace {

struct LaunchState {
  std::function<void(Failure)> done;
};

void on_launched(GObject*, GAsyncResult* result, gpointer data) {
  // Owns the state allocated by launch_default_for_uri, so it is freed on every return path.
  std::unique_ptr<LaunchState> state(static_cast<LaunchState*>(data));
  GError* raw = nullptr;
  Failure failure;
  if (!g_app_info_launch_default_for_uri_finish(result, &raw)) {
    GErrorPtr error(raw);
    // A failed launch with no error set still fails, with a generic message.
    failure = error ? error->message : "no application to open it";
  }
  if (state->done) state->done(failure);
}

}  // namespace

void launch_default_for_uri(const char* uri, GAppLaunchContext* context, std::function<void(Failure)> done) {
  g_app_info_launch_default_for_uri_async(uri, context, nullptr, on_launched, new LaunchState{std::move(done)});
}

void GtkHost::open_uri(std::string uri, std::function<void(Failure)> done) {
  GObjectPtr<GdkAppLaunchContext> ctx(gdk_display_get_app_launch_context(gdk_display_get_default()));
  launch_default_for_uri(uri.c_str(), G_APP_LAUNCH_CONTEXT(ctx.get()), std::move(done));
}

}  // namespace webshell::gtk
