// libFuzzer target: the page's calls through the real bridge, grant and SQL plugin, on a
// migrated database. The first byte picks the command (below 224 one of the SQL plugin's,
// by steps of 64; otherwise the text up to the first newline); the rest is the arguments' JSON text as the page sends it.
// Every call must be answered (resolved or rejected) and nothing may crash or leak.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <unistd.h>

#include "app/permission_grant.h"
#include "schema/schema.h"
#include "webshell/bridge.h"
#include "webshell/sql/sql_plugin.h"

namespace {

using webshell::Json;

class WaitReply final : public webshell::Reply {
 public:
  explicit WaitReply(std::shared_ptr<std::promise<void>> done) : done_(std::move(done)) {}
  ~WaitReply() override {
    if (!settled_) done_->set_value();
  }
  void resolve(Json) override { settle(); }
  void reject(std::string) override { settle(); }

 private:
  void settle() {
    if (settled_) std::abort();  // a promise settled twice
    settled_ = true;
    done_->set_value();
  }
  std::shared_ptr<std::promise<void>> done_;
  bool settled_ = false;
};

struct World {
  webshell::PermissionGrant grant = vantrel::permission_grant();
  std::filesystem::path dir;
  std::unique_ptr<webshell::Bridge> bridge;

  World() {
    // Under $TMPDIR, which scripts/fuzz.sh points at a folder of its own run.
    std::string pattern = (std::filesystem::temp_directory_path() / "vantrel-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    dir = pattern;
    webshell::sql::PoolOptions options;
    options.statement_time_limit = std::chrono::milliseconds(500);
    options.acquire_timeout = std::chrono::seconds(5);
    // The fuzzer loads many made-up databases; their idle connections must not pile up.
    options.idle_timeout = std::chrono::seconds(1);
    bridge = std::make_unique<webshell::Bridge>(grant, webshell::make_invocation_key());
    bridge->add_plugin(webshell::sql::make_sql_plugin(vantrel::vantrel_migrations(), dir, options));
    call("plugin:sql|load", R"({"db":"sqlite:zell.db"})");
  }

  void call(std::string command, std::string_view args) {
    auto done = std::make_shared<std::promise<void>>();
    auto answered = done->get_future();
    webshell::Invocation invocation;
    invocation.command = std::move(command);
    invocation.origin = {"main", "main", "app://localhost/", true};
    bridge->dispatch(std::move(invocation), args, std::make_unique<WaitReply>(done));
    if (answered.wait_for(std::chrono::seconds(30)) != std::future_status::ready) std::abort();  // unanswered
  }
};

World& world() {
  static World* w = new World();  // never destroyed: the fuzzer ends with _exit
  return *w;
}

constexpr const char* kCommands[] = {"plugin:sql|select", "plugin:sql|execute", "plugin:sql|execute_batch",
                                     "plugin:sql|load"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::string command;
  if (data[0] < 224) {
    command = kCommands[data[0] / 64];  // 192..223: load
  } else {
    std::size_t line = text.find('\n');
    command = std::string(text.substr(0, line));
    text = line == std::string_view::npos ? std::string_view() : text.substr(line + 1);
  }
  world().call(std::move(command), text);
  return 0;
}
