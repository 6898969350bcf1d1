// The save dialog: a GTK file chooser that starts in the suggested folder with the
// suggested name, and answers with the chosen path or nothing.
#include "dialog_window.h"
#include "glib_ptr.h"
#include "gtk_host.h"

namespace webshell::gtk {

namespace {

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
      // Digits and other characters pass through, e.g. "mp3" gives "*.[mM][pP]3".
      p += c;
    }
  }
  return p;
}

struct SaveState {
  std::function<void(std::optional<std::string>)> done;
};

void on_save_response(GtkDialog* dialog, int response, gpointer data) {
  auto* state = static_cast<SaveState*>(data);
  // Taken before the destroy below, which frees `state` through its destroy notify.
  auto done = std::move(state->done);
  std::optional<std::string> chosen;
  // Any other response, including closing the window, answers with no path.
  if (response == GTK_RESPONSE_ACCEPT) {
    // A chooser that gives no filename also answers with no path.
    if (GCharPtr f{gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog))}) chosen = f.get();
  }
  gtk_widget_destroy(GTK_WIDGET(dialog));
  if (done) done(chosen);
}

void free_save_state(gpointer data, GClosure*) { delete static_cast<SaveState*>(data); }

}  // namespace

void GtkHost::show_save_dialog(SaveDialogOptions options, std::function<void(std::optional<std::string>)> done) {
  // An empty title falls back to "Save File".
  const char* title = options.title.empty() ? "Save File" : options.title.c_str();
  GtkWidget* dialog = gtk_file_chooser_dialog_new(title, parent_, GTK_FILE_CHOOSER_ACTION_SAVE, "_Cancel",
                                                  GTK_RESPONSE_CANCEL, "_Save", GTK_RESPONSE_ACCEPT, nullptr);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  // GTK asks before replacing an existing file, so an existing path it returns has been confirmed.
  gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
  mark_dialog_window(dialog, "webshell-save");

  const std::string& def = options.default_path;
  bool folder_set = false;
  // An absolute path to an existing folder opens that folder with no name. Any other path gives
  // its last part as the name and, when absolute with an existing parent, that parent as the
  // folder. E.g. "/home/u/report.pdf" opens /home/u named report.pdf, while "a/b.txt" only sets
  // the name b.txt.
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
  // Home is used when no default was given or its folder could not be set.
  if (!folder_set && !dirs_.home.empty()) gtk_file_chooser_set_current_folder(chooser, dirs_.home.c_str());

  for (const auto& f : options.filters) {
    GtkFileFilter* filter = gtk_file_filter_new();  // floating: the chooser takes it
    std::string label = f.name;
    for (const auto& ext : f.extensions) {
      // An empty or "*" extension adds a pattern matching every file.
      if (ext == "*" || ext.empty()) gtk_file_filter_add_pattern(filter, "*");
      else gtk_file_filter_add_pattern(filter, case_insensitive_pattern(ext).c_str());
    }
    gtk_file_filter_set_name(filter, label.c_str());
    gtk_file_chooser_add_filter(chooser, filter);
  }

  auto* state = new SaveState{std::move(done)};
  // free_save_state runs when the destroyed dialog drops this handler, so the state lives as long
  // as the dialog.
  g_signal_connect_data(dialog, "response", G_CALLBACK(on_save_response), state, free_save_state,
                        GConnectFlags(0));
  gtk_widget_show_all(dialog);
}

}  // namespace webshell::gtk
