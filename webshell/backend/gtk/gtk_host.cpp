#include "gtk_host.h"

namespace webshell::gtk {

namespace {

// Owns a std::function on the heap for a GLib callback.
template <typename F>
struct Boxed {
  F fn;
};

gboolean run_boxed_task(gpointer data) {
  auto* box = static_cast<Boxed<std::function<void()>>*>(data);
  box->fn();
  return G_SOURCE_REMOVE;
}

void free_boxed_task(gpointer data) { delete static_cast<Boxed<std::function<void()>>*>(data); }

}  // namespace

GtkHost::GtkHost(AppIdentity identity, const PermissionGrant& grant, UserDirs dirs)
    : identity_(std::move(identity)), grant_(grant), dirs_(std::move(dirs)) {}

void GtkHost::run_on_ui(std::function<void()> task) {
  // Inline only on the thread that runs the loop; never on a worker, even when the
  // loop has ended and the context has no owner (g_main_context_invoke would).
  if (g_main_context_is_owner(g_main_context_default())) {
    task();
    return;
  }
  g_idle_add_full(G_PRIORITY_DEFAULT, run_boxed_task, new Boxed<std::function<void()>>{std::move(task)},
                  free_boxed_task);
}

void GtkHost::run_in_background(std::function<void()> task) { background_.run(std::move(task)); }

}  // namespace webshell::gtk
