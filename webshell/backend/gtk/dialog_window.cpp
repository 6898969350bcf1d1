/*
 * Gives a dialog its window role, its own WM_CLASS name and modality.
 */
#include "dialog_window.h"

namespace webshell::gtk {

void mark_dialog_window(GtkWidget* dialog, const char* name) {
  gtk_window_set_role(GTK_WINDOW(dialog), name);
  // The WM_CLASS setter is deprecated in GTK 3, so its warning is silenced here.
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  gtk_window_set_wmclass(GTK_WINDOW(dialog), name, gdk_get_program_class());
  G_GNUC_END_IGNORE_DEPRECATIONS
  gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
}

}  // namespace webshell::gtk
