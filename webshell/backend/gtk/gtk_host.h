// PluginHost on GTK 3: native dialogs answered from their "response" signal (no
// nested loop), GIO for the desktop's handlers. One part a file: gtk_host.cpp (UI-thread
// and background work), message_box.cpp, save_dialog.cpp, opener.cpp, reveal_in_folder.cpp.
#pragma once

#include <gtk/gtk.h>

#include "webshell/background.h"
#include "webshell/host.h"

namespace webshell::gtk {

class GtkHost final : public PluginHost {
 public:
  GtkHost(AppIdentity identity, const PermissionGrant& grant, UserDirs dirs);

  // Dialogs are made transient for this window once it exists.
  void set_parent_window(GtkWindow* window) { parent_ = window; }

  const AppIdentity& identity() const override { return identity_; }
  const PermissionGrant& grant() const override { return grant_; }
  const UserDirs& user_dirs() const override { return dirs_; }
  AddedPaths& added_paths() override { return added_; }

  void run_on_ui(std::function<void()> task) override;
  void run_in_background(std::function<void()> task) override;
  void show_save_dialog(SaveDialogOptions options, std::function<void(std::optional<std::string>)> done) override;
  void show_message_box(MessageBoxOptions options, std::function<void(std::string)> done) override;
  void open_uri(std::string uri, std::function<void(Failure)> done) override;
  void reveal_in_folder(std::string path, std::function<void(Failure)> done) override;
  // Before the process exits: file writes still running get up to `limit` to end.
  bool wait_for_background(std::chrono::milliseconds limit) { return background_.wait_idle(limit); }

 private:
  AppIdentity identity_;
  const PermissionGrant& grant_;
  UserDirs dirs_;
  AddedPaths added_;
  GtkWindow* parent_ = nullptr;
  BackgroundTasks background_;
};

}  // namespace webshell::gtk
