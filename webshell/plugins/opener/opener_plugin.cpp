/*
 * Serves two commands. "open_url" sends an address to the desktop's handler only when the grant's
 * "opener" scope admits it. "reveal_item_in_dir" gathers paths from "path" and "paths", requires
 * each one to resolve and exist, and then shows only the first in the file manager. Both settle
 * the reply from the host's callback. The page script routes new-window link clicks into
 * "open_url".
 */
#include "webshell/opener_plugin.h"

#include <filesystem>
#include <memory>

#include "webshell/host.h"
#include "webshell/scope.h"

namespace webshell {

namespace {

// A plain primary click on a link that opens a new window (target _blank, or Ctrl/Shift
// held) to an http, https, mailto or tel address goes to the desktop's handler.
constexpr const char* kPageScript = R"JS((function () {
  var invoke = window.__webshell.invoke;
  window.addEventListener("click", function (e) {
    if (e.defaultPrevented || e.button !== 0 || e.metaKey || e.altKey) return;
    var a = e.composedPath().find(function (el) { return el.nodeName && el.nodeName.toUpperCase() === "A"; });
    if (!a || !a.href || (a.target !== "_blank" && !e.ctrlKey && !e.shiftKey)) return;
    var url;
    try { url = new URL(a.href); } catch (_) { return; }
    if (["http:", "https:", "mailto:", "tel:"].indexOf(url.protocol) === -1) return;
    e.preventDefault();
    invoke("plugin:opener|open_url", { url: url.toString() });
  });
})();
)JS";

class OpenerPlugin final : public Plugin {
 public:
  std::string name() const override { return "opener"; }
  std::string page_script() const override { return kPageScript; }

  void setup(PluginHost& host) override {
    host_ = &host;
    // handle reads both members, so setup must run before any call.
    scope_ = std::make_unique<UrlScope>(host.grant().global_scope("opener"));
  }

  bool handle(Invocation& call, ReplyPtr& reply) override {
    if (call.name == "open_url") {
      // A missing "url" becomes a null value, which the string check below rejects.
      const Json& u = call.args.contains("url") ? call.args["url"] : Json();
      if (!u.is_string()) {
        reply->reject("invalid args `url` for command `open_url`: expected a string");
        return true;
      }
      std::string url = u.get<std::string>();
      // Without a scope (setup not run) every address is refused.
      if (!scope_ || !scope_->admits(url)) {
        reply->reject(url_not_allowed_message(url));
        return true;
      }
      std::shared_ptr<Reply> r(std::move(reply));
      host_->open_uri(url, [r](Failure f) {
        if (f) r->reject(*f);
        else r->resolve(nullptr);
      });
      return true;
    }
    if (call.name == "reveal_item_in_dir") {
      std::vector<std::string> paths;
      // A lone "path" comes first, ahead of any entries from "paths"; non-string entries are
      // skipped.
      if (call.args.contains("path") && call.args["path"].is_string()) paths.push_back(call.args["path"]);
      if (call.args.contains("paths") && call.args["paths"].is_array())
        for (const auto& p : call.args["paths"])
          if (p.is_string()) paths.push_back(p);
      if (paths.empty()) {
        reply->reject("invalid args `path` for command `reveal_item_in_dir`: expected a string");
        return true;
      }
      for (const auto& p : paths) {
        auto resolved = resolve_path(p);
        std::error_code ec;
        // Passing `ec` keeps exists from throwing; an error counts as not existing, and the first
        // failing path names the refusal.
        if (!resolved || !std::filesystem::exists(*resolved, ec)) {
          reply->reject("path does not exist: " + p);
          return true;
        }
      }
      std::shared_ptr<Reply> r(std::move(reply));
      // Resolved again here because the loop above kept no results; only the first path is
      // revealed.
      host_->reveal_in_folder(*resolve_path(paths.front()), [r](Failure f) {
        if (f) r->reject(*f);
        else r->resolve(nullptr);
      });
      return true;
    }
    return false;
  }

 private:
  PluginHost* host_ = nullptr;
  std::unique_ptr<UrlScope> scope_;
};

}  // namespace

PluginPtr make_opener_plugin() { return std::make_unique<OpenerPlugin>(); }

}  // namespace webshell
