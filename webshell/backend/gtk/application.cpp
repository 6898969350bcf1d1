// The GTK 3 / WebKitGTK 4.1 application: builds the shell (host, bridge, plugins), the
// scheme and the windows, and runs the loop until the last window has closed.
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "asset_scheme.h"
#include "automation.h"
#include "shell.h"
#include "user_dirs.h"
#include "window_modules.h"
#include "windows.h"
#include "webshell/background.h"
#include "webshell/startup.h"

namespace webshell {

namespace {

constexpr std::chrono::seconds kWriteGrace{10};
constexpr std::chrono::seconds kShutdownGrace{3};

gboolean on_loop_ready(gpointer data) {
  gtk::create_configured_windows(*static_cast<gtk::Shell*>(data));
  return G_SOURCE_REMOVE;
}

}  // namespace

int run_application(AppContext context, std::vector<PluginPtr> plugins) {
  auto shell = std::make_unique<gtk::Shell>();
  shell->context = std::move(context);
  shell->automation = gtk::automation_requested();

  if (!gtk_init_check(nullptr, nullptr)) fail_startup("webshell: failed to run the application: cannot open the display");

  const AppIdentity& id = shell->context.config.identity;
  g_set_application_name(id.name.c_str());
  gdk_set_program_class(id.name.c_str());

  shell->host = std::make_unique<gtk::GtkHost>(id, shell->context.grant, gtk::query_user_dirs(id.identifier));
  shell->bridge = std::make_unique<Bridge>(shell->context.grant, invocation_key_or_exit());
  for (auto& p : plugins) shell->bridge->add_plugin(std::move(p));
  // Built-in modules after the plugins.
  shell->bridge->add_plugin(make_app_module(id));
  auto window_list = [s = shell.get()] {
    std::vector<gtk::WindowRef> refs;
    for (const auto& w : s->windows)
      if (w->window) refs.push_back({w->label, GTK_WINDOW(w->window), w->view});
    return refs;
  };
  shell->bridge->add_plugin(gtk::make_window_module(window_list));
  shell->bridge->add_plugin(gtk::make_webview_module(window_list));
  for (const auto& p : shell->bridge->plugins()) p->setup(*shell->host);

  WebKitWebContext* web_context = webkit_web_context_get_default();
  gtk::register_asset_scheme(web_context, *shell);
  if (shell->automation) gtk::allow_automation(web_context, *shell);

  g_idle_add(on_loop_ready, shell.get());
  gtk_main();
  // A file write still running when the window closed would be cut off by the exit.
  if (!shell->host->wait_for_background(kWriteGrace))
    std::fprintf(stderr, "webshell: a file write was still running at exit\n");
  exit_after(kShutdownGrace, 0);
  // Plugins end their work (the SQL pool stops running statements and closes its
  // databases), within a few seconds whatever still runs. The shell itself stays:
  // a late answer from a worker still finds the host, and only queues an idle task
  // that no loop will run.
  shell->bridge.reset();
  shell.release();
  return 0;
}

}  // namespace webshell
