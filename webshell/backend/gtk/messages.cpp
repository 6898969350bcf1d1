/*
 * Turns each script message from a page into a bridge call and carries the bridge's answer back as
 * JSON text. For one window, receive_script_messages connects on_script_message, which reads
 * "key", "cmd" and "args" as strings, builds the Invocation with window_call and passes a reply
 * factory to the bridge. The reply it makes is an EnvelopeReply whose deliver function holds the
 * WebKit reply and JS context, and returns the text as a JS string on the UI thread. Messages the
 * bridge does not answer have their replies parked in the shell's bounded ignored list.
 */
#include "messages.h"

#include <memory>

#include "asset_scheme.h"
#include "glib_ptr.h"
#include "shell.h"

namespace webshell::gtk {

namespace {

// The answer is always delivered on the UI thread.
class EnvelopeReply final : public Reply {
 public:
  EnvelopeReply(GtkHost& host, DeliverEnvelope deliver) : host_(host), deliver_(std::move(deliver)) {}
  ~EnvelopeReply() override {
    if (deliver_) send(Json{{"ok", false}, {"error", "command dropped its reply"}});
  }
  void resolve(Json value) override { send(Json{{"ok", true}, {"value", std::move(value)}}); }
  void reject(std::string message) override { send(Json{{"ok", false}, {"error", std::move(message)}}); }

 private:
  void send(const Json& envelope) {
    // send clears deliver_, so a second resolve or reject, or the destructor after one, does
    // nothing: each reply settles once.
    if (!deliver_) return;
    // Dumped without ASCII escaping; invalid UTF-8 in the value is replaced instead of making dump
    // throw.
    auto text = std::make_shared<std::string>(envelope.dump(-1, ' ', false, Json::error_handler_t::replace));
    // The deliver function moves into the UI task; deliver_ is reset after it because a moved-from
    // std::function has no guaranteed state.
    host_.run_on_ui([deliver = std::move(deliver_), text] { deliver(*text); });
    deliver_ = nullptr;
  }

  GtkHost& host_;
  DeliverEnvelope deliver_;
};

// Answers a script message; the message's reply and context stay alive until then.
ReplyPtr script_reply(GtkHost& host, WebKitScriptMessageReply* reply, JSCContext* context) {
  struct Pending {
    ScriptReplyPtr reply;
    GObjectPtr<JSCContext> context;
  };
  auto pending = std::make_shared<Pending>(
      Pending{ScriptReplyPtr(webkit_script_message_reply_ref(reply)), take_ref(context)});
  return envelope_reply(host, [pending](const std::string& text) {
    GObjectPtr<JSCValue> value(jsc_value_new_string(pending->context.get(), text.c_str()));
    webkit_script_message_reply_return_value(pending->reply.get(), value.get());
  });
}

std::string string_property(JSCValue* object, const char* name) {
  GObjectPtr<JSCValue> v(jsc_value_object_get_property(object, name));
  // A missing or non-string property reads as an empty string.
  if (!v || !jsc_value_is_string(v.get())) return {};
  // As bytes, so that a NUL inside reaches the bridge's check instead of cutting the text.
  GBytesPtr bytes(jsc_value_to_string_as_bytes(v.get()));
  gsize size = 0;
  const char* data = bytes ? static_cast<const char*>(g_bytes_get_data(bytes.get(), &size)) : nullptr;
  return data ? std::string(data, size) : std::string();
}

gboolean on_script_message(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                           gpointer data) {
  auto& win = *static_cast<WindowState*>(data);
  Shell& shell = *win.shell;
  // A message that is not an object reaches no bridge call and gets no reply.
  if (!jsc_value_is_object(message)) return TRUE;
  // The factory runs only if the bridge decides to answer, so a reply reference is taken only
  // then.
  bool answered = shell.bridge->receive(string_property(message, "key"), window_call(win, string_property(message, "cmd")),
                                        string_property(message, "args"), [&] {
                                          return script_reply(*shell.host, reply, jsc_value_get_context(message));
                                        });
  if (!answered) {
    // Ignored: not answered, not checked. Hold the reply so WebKit does not settle it.
    shell.ignored.emplace_back(webkit_script_message_reply_ref(reply));
    // Capped at 64: past that, the oldest held reply is released first.
    if (shell.ignored.size() > 64) shell.ignored.erase(shell.ignored.begin());
  }
  return TRUE;
}

}  // namespace

ReplyPtr envelope_reply(GtkHost& host, DeliverEnvelope deliver) {
  return std::make_unique<EnvelopeReply>(host, std::move(deliver));
}

Invocation window_call(const WindowState& win, std::string command) {
  Invocation call;
  call.command = std::move(command);
  // A window has one view here, so its label serves as both the window and the webview label.
  call.origin.window_label = win.label;
  call.origin.webview_label = win.label;
  // The URI can be null before any load; page_url is then empty and is_local_page gets null.
  const char* uri = webkit_web_view_get_uri(win.view);
  call.origin.page_url = uri ? uri : "";
  call.origin.local = is_local_page(uri);
  return call;
}

bool receive_script_messages(WebKitUserContentManager* manager, WindowState& win) {
  // The detail after "::" limits the handler to messages posted under kHandlerName.
  const std::string signal = std::string("script-message-with-reply-received::") + kHandlerName;
  g_signal_connect(manager, signal.c_str(), G_CALLBACK(on_script_message), &win);
  return webkit_user_content_manager_register_script_message_handler_with_reply(manager, kHandlerName, nullptr);
}

}  // namespace webshell::gtk
