#include "app/run.h"

#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>
#include <string>

#include <glib.h>

#include "app/app_context.h"
#include "schema/schema.h"
#include "webshell/dialog_plugin.h"
#include "webshell/fs_plugin.h"
#include "webshell/opener_plugin.h"
#include "webshell/sql/sql_plugin.h"

namespace vantrel {

namespace {

constexpr std::size_t kContextStack = 8 * 1024 * 1024;
constexpr const char* kContextThreadName = "webshell-context";  // at most 15 characters
constexpr int kStartupFailure = 101;

struct ContextJob {
  const webshell::EmbeddedAssets* assets;
  std::optional<webshell::AppContext> result;
};

void* build_context_thread(void* arg) {
  auto* job = static_cast<ContextJob*>(arg);
  try {
    job->result = build_app_context(job->assets);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "thread '%s' panicked: %s\n", kContextThreadName, e.what());
  } catch (...) {
    std::fprintf(stderr, "thread '%s' panicked\n", kContextThreadName);
  }
  return nullptr;
}

[[noreturn]] void fail(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  std::exit(kStartupFailure);
}

webshell::AppContext build_context_on_thread(const webshell::EmbeddedAssets* assets) {
  ContextJob job{assets, std::nullopt};
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, kContextStack);
  pthread_t thread;
  int err = pthread_create(&thread, &attr, build_context_thread, &job);
  pthread_attr_destroy(&attr);
  if (err != 0) fail(std::string("unable to create thread with 8MiB stack: ") + std::strerror(err));
  pthread_setname_np(thread, kContextThreadName);
  pthread_join(thread, nullptr);
  if (!job.result) fail("webshell: creating the generated application context panicked");
  return std::move(*job.result);
}

// $XDG_DATA_HOME (default ~/.local/share) / the identifier: where zell.db lives.
std::string data_dir() {
  gchar* dir = g_build_filename(g_get_user_data_dir(), kIdentifier, nullptr);
  std::string out = dir;
  g_free(dir);
  return out;
}

}  // namespace

int run() {
  std::vector<webshell::PluginPtr> plugins;
  plugins.push_back(webshell::make_opener_plugin());
  plugins.push_back(webshell::make_fs_plugin());
  plugins.push_back(webshell::make_dialog_plugin());
  plugins.push_back(webshell::sql::make_sql_plugin(vantrel_migrations(), data_dir()));

  webshell::AppContext context = build_context_on_thread(&EMBEDDED_ASSETS);
  return webshell::run_application(std::move(context), std::move(plugins));
}

}  // namespace vantrel
