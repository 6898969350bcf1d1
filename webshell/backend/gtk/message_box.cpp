// The message box: a GTK message dialog whose answer is the pressed button's name.
#include "dialog_window.h"
#include "gtk_host.h"

namespace webshell::gtk {

namespace {

// Heap state for one open message box: the button set, needed to name a dismissal, and the
// caller's callback. The signal's destroy notify frees it when the dialog is destroyed.
struct MessageBoxState {
  MessageButtons buttons;
  std::function<void(std::string)> done;
};

// Maps a GTK response to the button name sent back. A response from no button falls to the mildest
// answer of the set, e.g. YesNo closed by Escape gives "No" and Ok gives "Ok".
std::string button_name(MessageButtons buttons, int response) {
  switch (response) {
    case GTK_RESPONSE_YES: return "Yes";
    case GTK_RESPONSE_NO: return "No";
    case GTK_RESPONSE_OK: return "Ok";
    case GTK_RESPONSE_CANCEL: return "Cancel";
    default: break;  // closed by Escape or the window manager
  }
  switch (buttons) {
    case MessageButtons::Ok: return "Ok";
    case MessageButtons::YesNo: return "No";
    case MessageButtons::OkCancel:
    case MessageButtons::YesNoCancel: return "Cancel";
  }
  // Reached only for a value outside the enumerators named above.
  return "Cancel";
}

void on_message_response(GtkDialog* dialog, int response, gpointer data) {
  auto* state = static_cast<MessageBoxState*>(data);
  // Moved out first, because destroying the dialog below deletes `state` and `done` must still be
  // callable.
  auto done = std::move(state->done);
  std::string name = button_name(state->buttons, response);
  gtk_widget_destroy(GTK_WIDGET(dialog));  // frees `state` through its destroy notify
  if (done) done(name);
}

void free_message_state(gpointer data, GClosure*) { delete static_cast<MessageBoxState*>(data); }

}  // namespace

void GtkHost::show_message_box(MessageBoxOptions options, std::function<void(std::string)> done) {
  // Warning and Error keep their icons. Otherwise a lone Ok button is information and any choice
  // is a question.
  GtkMessageType type = options.kind == MessageKind::Warning ? GTK_MESSAGE_WARNING
                        : options.kind == MessageKind::Error ? GTK_MESSAGE_ERROR
                        : options.buttons == MessageButtons::Ok ? GTK_MESSAGE_INFO
                                                                : GTK_MESSAGE_QUESTION;
  // GTK has no Yes/No/Cancel preset, so that set starts with no buttons and gets them added below.
  GtkButtonsType gtk_buttons = options.buttons == MessageButtons::Ok         ? GTK_BUTTONS_OK
                               : options.buttons == MessageButtons::OkCancel ? GTK_BUTTONS_OK_CANCEL
                               : options.buttons == MessageButtons::YesNo    ? GTK_BUTTONS_YES_NO
                                                                             : GTK_BUTTONS_NONE;
  // The message goes through "%s" so that a percent sign in it is not read as a format directive.
  GtkWidget* dialog = gtk_message_dialog_new(parent_, GTK_DIALOG_DESTROY_WITH_PARENT, type, gtk_buttons, "%s",
                                             options.message.c_str());
  if (options.buttons == MessageButtons::YesNoCancel)
    gtk_dialog_add_buttons(GTK_DIALOG(dialog), "_Cancel", GTK_RESPONSE_CANCEL, "_No", GTK_RESPONSE_NO, "_Yes",
                           GTK_RESPONSE_YES, nullptr);
  // An empty title falls back to the application's name.
  const std::string& title = options.title.empty() ? identity_.name : options.title;
  gtk_window_set_title(GTK_WINDOW(dialog), title.c_str());
  mark_dialog_window(dialog, "webshell-message");
  auto* state = new MessageBoxState{options.buttons, std::move(done)};
  // free_message_state runs when this handler goes away with the destroyed dialog, so the state
  // lives until then.
  g_signal_connect_data(dialog, "response", G_CALLBACK(on_message_response), state, free_message_state,
                        GConnectFlags(0));
  // Returns at once; the answer arrives later through the "response" signal, with no nested main
  // loop.
  gtk_widget_show_all(dialog);
}

}  // namespace webshell::gtk
