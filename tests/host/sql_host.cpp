// Serves the real SQL plugin on standard input and output, one JSON object per line,
// so the front end's tests run their SQL against the same code as the program.
//
//   request:  {"id": 7, "cmd": "plugin:sql|select", "args": {"db": "...", ...}}
//   answer:   {"id": 7, "ok": true, "value": ...}  or  {"id": 7, "ok": false, "error": "..."}
//
// Answers come in completion order, not request order. The database folder is
// $XDG_DATA_HOME/com.oskerfield.vantrel (default ~/.local/share/...), as in the program.
// End of input ends the host once every pending call has been answered.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <string>

#include "schema/schema.h"
#include "webshell/sql/sql_plugin.h"

namespace {

using webshell::Json;

constexpr std::size_t kMaxDepth = 512;
constexpr const char* kPrefix = "plugin:sql|";

class Output {
 public:
  void write(const Json& message) {
    std::string line = message.dump(-1, ' ', false, Json::error_handler_t::replace);
    line.push_back('\n');
    std::lock_guard lock(mutex_);
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
  }

 private:
  std::mutex mutex_;
};

class LineReply final : public webshell::Reply {
 public:
  LineReply(Json id, Output& out) : id_(std::move(id)), out_(out) {}
  ~LineReply() override {
    if (!settled_) reject("command dropped its reply");
  }
  void resolve(Json value) override {
    settled_ = true;
    out_.write(Json{{"id", id_}, {"ok", true}, {"value", std::move(value)}});
  }
  void reject(std::string message) override {
    settled_ = true;
    out_.write(Json{{"id", id_}, {"ok", false}, {"error", std::move(message)}});
  }

 private:
  Json id_;
  Output& out_;
  bool settled_ = false;
};

std::filesystem::path data_dir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  std::filesystem::path base;
  if (xdg && *xdg) {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    base = std::filesystem::path(home ? home : ".") / ".local" / "share";
  }
  return base / "com.oskerfield.vantrel";
}

}  // namespace

int main() {
  std::ios::sync_with_stdio(false);
  Output out;
  auto plugin = webshell::sql::make_sql_plugin(vantrel::vantrel_migrations(), data_dir());
  std::string line;
  while (std::getline(std::cin, line)) {
    if (line.empty()) continue;
    Json request;
    try {
      request = Json::parse(line, [](int depth, Json::parse_event_t, Json&) {
        if (static_cast<std::size_t>(depth) > kMaxDepth) throw std::runtime_error("input nested too deeply");
        return true;
      });
    } catch (const std::exception& e) {
      out.write(Json{{"id", nullptr}, {"ok", false}, {"error", std::string("malformed request: ") + e.what()}});
      continue;
    }
    Json id = request.is_object() && request.contains("id") ? request["id"] : Json(nullptr);
    webshell::ReplyPtr reply = std::make_unique<LineReply>(id, out);
    if (!request.is_object() || !request.contains("cmd") || !request["cmd"].is_string()) {
      reply->reject("malformed request: expected {\"id\", \"cmd\", \"args\"}");
      continue;
    }
    webshell::Invocation call;
    call.command = request["cmd"].get<std::string>();
    if (request.contains("args")) call.args = request["args"];
    call.origin = {"main", "main", "webshell://localhost/", true};
    if (call.command.rfind(kPrefix, 0) != 0) {
      reply->reject("Command " + call.command + " not found");
      continue;
    }
    call.name = call.command.substr(std::string(kPrefix).size());
    if (!plugin->handle(call, reply)) reply->reject("Command " + call.command + " not found");
  }
  plugin.reset();  // waits for pending calls; their answers are written first
  return 0;
}
