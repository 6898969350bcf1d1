#include "gtk_host.h"

#include "glib_ptr.h"

namespace webshell::gtk {

namespace {

std::string or_empty(const char* s) { return s ? s : ""; }

// Gives a dialog its own WM_CLASS name, so that desktop automation (xdotool
// --classname) can tell it from the main window, whose title it may share.
void set_class_name(GtkWidget* dialog, const char* name) {
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  gtk_window_set_wmclass(GTK_WINDOW(dialog), name, gdk_get_program_class());
  G_GNUC_END_IGNORE_DEPRECATIONS
}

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

// "pdf" -> "*.[pP][dD][fF]": GTK 3 patterns are case-sensitive.
std::string case_insensitive_pattern(const std::string& ext) {
  std::string p = "*.";
  for (char c : ext) {
    if (g_ascii_isalpha(c)) {
      p += '[';
      p += g_ascii_tolower(c);
      p += g_ascii_toupper(c);
      p += ']';
    } else if (c == '*' || c == '?' || c == '[' || c == ']') {
      p += '[';
      p += c;
      p += ']';
    } else {
      p += c;
    }
  }
  return p;
}

}  // namespace

UserDirs query_user_dirs(const std::string& identifier) {
  UserDirs d;
  d.home = or_empty(g_get_home_dir());
  d.desktop = or_empty(g_get_user_special_dir(G_USER_DIRECTORY_DESKTOP));
  d.download = or_empty(g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD));
  GCharPtr data(g_build_filename(g_get_user_data_dir(), identifier.c_str(), nullptr));
  d.data = data.get();
  return d;
}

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

namespace {

struct MessageBoxState {
  MessageButtons buttons;
  std::function<void(std::string)> done;
};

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
  return "Cancel";
}

void on_message_response(GtkDialog* dialog, int response, gpointer data) {
  auto* state = static_cast<MessageBoxState*>(data);
  auto done = std::move(state->done);
  std::string name = button_name(state->buttons, response);
  gtk_widget_destroy(GTK_WIDGET(dialog));  // frees `state` through its destroy notify
  if (done) done(name);
}

void free_message_state(gpointer data, GClosure*) { delete static_cast<MessageBoxState*>(data); }

struct SaveState {
  std::function<void(std::optional<std::string>)> done;
};

void on_save_response(GtkDialog* dialog, int response, gpointer data) {
  auto* state = static_cast<SaveState*>(data);
  auto done = std::move(state->done);
  std::optional<std::string> chosen;
  if (response == GTK_RESPONSE_ACCEPT) {
    if (GCharPtr f{gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog))}) chosen = f.get();
  }
  gtk_widget_destroy(GTK_WIDGET(dialog));
  if (done) done(chosen);
}

void free_save_state(gpointer data, GClosure*) { delete static_cast<SaveState*>(data); }

}  // namespace

void GtkHost::show_message_box(MessageBoxOptions options, std::function<void(std::string)> done) {
  GtkMessageType type = options.kind == MessageKind::Warning ? GTK_MESSAGE_WARNING
                        : options.kind == MessageKind::Error ? GTK_MESSAGE_ERROR
                        : options.buttons == MessageButtons::Ok ? GTK_MESSAGE_INFO
                                                                : GTK_MESSAGE_QUESTION;
  GtkButtonsType gtk_buttons = options.buttons == MessageButtons::Ok         ? GTK_BUTTONS_OK
                               : options.buttons == MessageButtons::OkCancel ? GTK_BUTTONS_OK_CANCEL
                               : options.buttons == MessageButtons::YesNo    ? GTK_BUTTONS_YES_NO
                                                                             : GTK_BUTTONS_NONE;
  GtkWidget* dialog = gtk_message_dialog_new(parent_, GTK_DIALOG_DESTROY_WITH_PARENT, type, gtk_buttons, "%s",
                                             options.message.c_str());
  if (options.buttons == MessageButtons::YesNoCancel)
    gtk_dialog_add_buttons(GTK_DIALOG(dialog), "_Cancel", GTK_RESPONSE_CANCEL, "_No", GTK_RESPONSE_NO, "_Yes",
                           GTK_RESPONSE_YES, nullptr);
  const std::string& title = options.title.empty() ? identity_.name : options.title;
  gtk_window_set_title(GTK_WINDOW(dialog), title.c_str());
  gtk_window_set_role(GTK_WINDOW(dialog), "webshell-message");
  set_class_name(dialog, "webshell-message");
  gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
  auto* state = new MessageBoxState{options.buttons, std::move(done)};
  g_signal_connect_data(dialog, "response", G_CALLBACK(on_message_response), state, free_message_state,
                        GConnectFlags(0));
  gtk_widget_show_all(dialog);
}

void GtkHost::show_save_dialog(SaveDialogOptions options, std::function<void(std::optional<std::string>)> done) {
  const char* title = options.title.empty() ? "Save File" : options.title.c_str();
  GtkWidget* dialog = gtk_file_chooser_dialog_new(title, parent_, GTK_FILE_CHOOSER_ACTION_SAVE, "_Cancel",
                                                  GTK_RESPONSE_CANCEL, "_Save", GTK_RESPONSE_ACCEPT, nullptr);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
  gtk_window_set_role(GTK_WINDOW(dialog), "webshell-save");
  set_class_name(dialog, "webshell-save");
  gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);

  const std::string& def = options.default_path;
  bool folder_set = false;
  if (!def.empty()) {
    if (g_path_is_absolute(def.c_str()) && g_file_test(def.c_str(), G_FILE_TEST_IS_DIR)) {
      folder_set = gtk_file_chooser_set_current_folder(chooser, def.c_str());
    } else {
      GCharPtr base(g_path_get_basename(def.c_str()));
      if (g_path_is_absolute(def.c_str())) {
        GCharPtr dir(g_path_get_dirname(def.c_str()));
        if (g_file_test(dir.get(), G_FILE_TEST_IS_DIR))
          folder_set = gtk_file_chooser_set_current_folder(chooser, dir.get());
      }
      gtk_file_chooser_set_current_name(chooser, base.get());
    }
  }
  if (!folder_set && !dirs_.home.empty()) gtk_file_chooser_set_current_folder(chooser, dirs_.home.c_str());

  for (const auto& f : options.filters) {
    GtkFileFilter* filter = gtk_file_filter_new();
    std::string label = f.name;
    for (const auto& ext : f.extensions) {
      if (ext == "*" || ext.empty()) gtk_file_filter_add_pattern(filter, "*");
      else gtk_file_filter_add_pattern(filter, case_insensitive_pattern(ext).c_str());
    }
    gtk_file_filter_set_name(filter, label.c_str());
    gtk_file_chooser_add_filter(chooser, filter);
  }

  auto* state = new SaveState{std::move(done)};
  g_signal_connect_data(dialog, "response", G_CALLBACK(on_save_response), state, free_save_state,
                        GConnectFlags(0));
  gtk_widget_show_all(dialog);
}

namespace {

struct LaunchState {
  std::function<void(Failure)> done;
};

void on_launched(GObject*, GAsyncResult* result, gpointer data) {
  std::unique_ptr<LaunchState> state(static_cast<LaunchState*>(data));
  GError* raw = nullptr;
  Failure failure;
  if (!g_app_info_launch_default_for_uri_finish(result, &raw)) {
    GErrorPtr error(raw);
    failure = error ? error->message : "no application to open it";
  }
  if (state->done) state->done(failure);
}

// The folder that holds `path`, as a file:// address (null when it has none).
GCharPtr folder_uri(const std::string& path) {
  GCharPtr dir(g_path_get_dirname(path.c_str()));
  return GCharPtr(g_filename_to_uri(dir.get(), nullptr, nullptr));
}

struct RevealState {
  std::string path;
  std::function<void(Failure)> done;
};

void on_reveal_reply(GObject* source, GAsyncResult* result, gpointer data) {
  std::unique_ptr<RevealState> state(static_cast<RevealState*>(data));
  GError* raw = nullptr;
  GVariantPtr ret(g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &raw));
  GErrorPtr error(raw);
  if (ret) {
    if (state->done) state->done(std::nullopt);
    return;
  }
  // No file manager service: open the folder itself instead.
  GCharPtr uri = folder_uri(state->path);
  if (!uri) {
    if (state->done) state->done("cannot reveal " + state->path);
    return;
  }
  g_app_info_launch_default_for_uri_async(uri.get(), nullptr, nullptr, on_launched,
                                          new LaunchState{std::move(state->done)});
}

}  // namespace

void GtkHost::open_uri(std::string uri, std::function<void(Failure)> done) {
  GObjectPtr<GdkAppLaunchContext> ctx(gdk_display_get_app_launch_context(gdk_display_get_default()));
  g_app_info_launch_default_for_uri_async(uri.c_str(), G_APP_LAUNCH_CONTEXT(ctx.get()), nullptr, on_launched,
                                          new LaunchState{std::move(done)});
}

void GtkHost::reveal_in_folder(std::string path, std::function<void(Failure)> done) {
  GError* raw = nullptr;
  GObjectPtr<GDBusConnection> bus(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &raw));
  GErrorPtr error(raw);
  GCharPtr uri(g_filename_to_uri(path.c_str(), nullptr, nullptr));
  if (!uri) {
    done("cannot reveal " + path);
    return;
  }
  if (!bus) {
    // Same fallback as a missing file manager service.
    GCharPtr dir_uri = folder_uri(path);
    g_app_info_launch_default_for_uri_async(dir_uri ? dir_uri.get() : uri.get(), nullptr, nullptr, on_launched,
                                            new LaunchState{std::move(done)});
    return;
  }
  const gchar* uris[] = {uri.get(), nullptr};
  g_dbus_connection_call(bus.get(), "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
                         "org.freedesktop.FileManager1", "ShowItems", g_variant_new("(^ass)", uris, ""), nullptr,
                         G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, on_reveal_reply, new RevealState{path, std::move(done)});
}

}  // namespace webshell::gtk
