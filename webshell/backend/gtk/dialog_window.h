// What every native dialog of the shell shares: modal, and named for desktop automation.
#pragma once

#include <gtk/gtk.h>

namespace webshell::gtk {

// Makes `dialog` modal and gives it `name` as its window role and its own WM_CLASS name,
// so that desktop automation (xdotool --classname) can tell it from the main window,
// whose title it may share.
void mark_dialog_window(GtkWidget* dialog, const char* name);

}  // namespace webshell::gtk
