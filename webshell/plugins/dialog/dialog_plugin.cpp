/*
 * Serves the "message" and "save" commands. Both hand their options to the host's non-blocking
 * dialogs and settle the reply from the dialog's callback: a message box resolves with the chosen
 * button's name, and a save dialog resolves with the chosen path or null. A saved path is also
 * added to the host's added paths, so the fs plugin's later write to it passes. The page script
 * swaps alert and confirm for native boxes.
 */
#include "webshell/dialog_plugin.h"

#include <memory>

#include "webshell/host.h"

namespace webshell {

namespace {

// alert does not wait for the box; confirm is a promise of the Yes/No answer.
constexpr const char* kPageScript = R"JS((function () {
  var invoke = window.__webshell.invoke;
  window.alert = function (message) {
    invoke("plugin:dialog|message", { message: String(message) });
  };
  window.confirm = function (message) {
    return invoke("plugin:dialog|message", { message: String(message), buttons: "YesNo" })
      .then(function (answer) { return answer === "Yes"; });
  };
})();
)JS";

// Missing or null gives empty text. Any other non-string is dumped as JSON text, so 42 becomes
// "42"; invalid UTF-8 is replaced instead of throwing.
std::string text_field(const Json& args, const char* name) {
  if (!args.contains(name)) return {};
  const Json& v = args[name];
  if (v.is_string()) return v.get<std::string>();
  if (v.is_null()) return {};
  return v.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Any other text, including empty, gives Info.
MessageKind parse_kind(const std::string& kind) {
  if (kind == "warning") return MessageKind::Warning;
  if (kind == "error") return MessageKind::Error;
  return MessageKind::Info;
}

// A missing, non-string or unknown value gives a single Ok button.
MessageButtons parse_buttons(const Json& args) {
  if (!args.contains("buttons") || !args["buttons"].is_string()) return MessageButtons::Ok;
  std::string b = args["buttons"].get<std::string>();
  if (b == "OkCancel") return MessageButtons::OkCancel;
  if (b == "YesNo") return MessageButtons::YesNo;
  if (b == "YesNoCancel") return MessageButtons::YesNoCancel;
  return MessageButtons::Ok;
}

SaveDialogOptions parse_save_options(const Json& args) {
  SaveDialogOptions o;
  // The options may sit under "options" or directly in the arguments.
  const Json& opts = args.contains("options") && args["options"].is_object() ? args["options"] : args;
  o.title = text_field(opts, "title");
  o.default_path = text_field(opts, "defaultPath");
  if (opts.contains("filters") && opts["filters"].is_array()) {
    for (const auto& f : opts["filters"]) {
      if (!f.is_object()) continue;
      FileFilter filter;
      filter.name = text_field(f, "name");
      if (f.contains("extensions") && f["extensions"].is_array())
        for (const auto& e : f["extensions"])
          if (e.is_string()) filter.extensions.push_back(e.get<std::string>());
      // A filter with no string extensions is dropped, not kept as an empty filter.
      if (!filter.extensions.empty()) o.filters.push_back(std::move(filter));
    }
  }
  return o;
}

class DialogPlugin final : public Plugin {
 public:
  std::string name() const override { return "dialog"; }
  std::string page_script() const override { return kPageScript; }
  void setup(PluginHost& host) override { host_ = &host; }

  bool handle(Invocation& call, ReplyPtr& reply) override {
    if (call.name == "message") {
      MessageBoxOptions o;
      o.message = text_field(call.args, "message");
      o.title = text_field(call.args, "title");
      o.kind = parse_kind(text_field(call.args, "kind"));
      o.buttons = parse_buttons(call.args);
      // The dialog callback is a std::function and must be copyable, which a unique_ptr capture is
      // not.
      std::shared_ptr<Reply> r(std::move(reply));
      host_->show_message_box(std::move(o), [r](std::string button) { r->resolve(button); });
      return true;
    }
    if (call.name == "save") {
      std::shared_ptr<Reply> r(std::move(reply));
      // Copies the pointer so the callback does not capture `this`.
      PluginHost* host = host_;
      host_->show_save_dialog(parse_save_options(call.args), [r, host](std::optional<std::string> path) {
        if (!path) {
          r->resolve(nullptr);
          return;
        }
        // The write that follows must pass wherever the user chose to save.
        host->added_paths().add(*path);
        r->resolve(*path);
      });
      return true;
    }
    // Tells the bridge to reject the call as "not found".
    return false;
  }

 private:
  PluginHost* host_ = nullptr;
};

}  // namespace

PluginPtr make_dialog_plugin() { return std::make_unique<DialogPlugin>(); }

}  // namespace webshell
