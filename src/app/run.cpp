/*
 * Starts the program: it creates the four plugins, builds the application context through a call
 * run on the context thread, then moves both into the shell's application loop. An exception from
 * building the context is printed with that thread's name and turned into a startup failure, so it
 * never propagates out of that thread.
 */
#include "app/run.h"

#include <cstdio>
#include <exception>
#include <optional>
#include <string>

#include "app/app_context.h"
#include "app/context_thread.h"
#include "schema/schema.h"
#include "webshell/dialog_plugin.h"
#include "webshell/fs_plugin.h"
#include "webshell/opener_plugin.h"
#include "webshell/startup.h"
#include "webshell/sql/sql_plugin.h"

namespace vantrel {

namespace {

webshell::AppContext build_context_on_thread(const webshell::EmbeddedAssets* assets) {
  // Left empty when building throws, which the check after the call reads as a failed startup.
  std::optional<webshell::AppContext> result;
  run_on_context_thread([&] {
    try {
      result = build_app_context(assets);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "thread '%s' panicked: %s\n", kContextThreadName, e.what());
    } catch (...) {
      std::fprintf(stderr, "thread '%s' panicked\n", kContextThreadName);
    }
  });
  if (!result) webshell::fail_startup("webshell: creating the generated application context panicked");
  return std::move(*result);
}

}  // namespace

int run() {
  // First, so that nothing thrown from here on ends in an abort.
  webshell::install_terminate_handler();
  std::vector<webshell::PluginPtr> plugins;
  plugins.push_back(webshell::make_opener_plugin());
  plugins.push_back(webshell::make_fs_plugin());
  plugins.push_back(webshell::make_dialog_plugin());
  plugins.push_back(webshell::sql::make_sql_plugin(vantrel_migrations()));

  webshell::AppContext context = build_context_on_thread(&EMBEDDED_ASSETS);
  return webshell::run_application(std::move(context), std::move(plugins));
}

}  // namespace vantrel
