// Platform services the shell offers its plugins. The GTK backend implements them;
// no toolkit type appears here, so plugins and their tests stay toolkit-free.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "webshell/grant.h"
#include "webshell/scope.h"

namespace webshell {

struct AppIdentity {
  std::string name;        // product name, "Vantrel"
  std::string version;     // "1.0.0"
  std::string identifier;  // "com.oskerfield.vantrel"
};

// The running user's folders; empty when the system has none.
struct UserDirs {
  std::string home;
  std::string desktop;
  std::string download;
  std::string data;  // the application's data folder ($XDG_DATA_HOME/<identifier>): the SQL plugin's databases
};

struct FileFilter {
  std::string name;
  std::vector<std::string> extensions;
};

struct SaveDialogOptions {
  std::string title;
  std::string default_path;
  std::vector<FileFilter> filters;
};

enum class MessageKind { Info, Warning, Error };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };

struct MessageBoxOptions {
  std::string message;
  std::string title;  // empty: the application's name
  MessageKind kind = MessageKind::Info;
  MessageButtons buttons = MessageButtons::Ok;
};

// An error text, or nothing on success.
using Failure = std::optional<std::string>;

class PluginHost {
 public:
  virtual ~PluginHost() = default;

  virtual const AppIdentity& identity() const = 0;
  virtual const PermissionGrant& grant() const = 0;
  virtual const UserDirs& user_dirs() const = 0;
  // The fs plugin's list of files picked in save dialogs (locked inside).
  virtual AddedPaths& added_paths() = 0;

  // Runs `task` on the UI thread, soon; safe from any thread.
  virtual void run_on_ui(std::function<void()> task) = 0;
  // Runs `task` off the UI thread (file writes and other blocking work).
  virtual void run_in_background(std::function<void()> task) = 0;

  // Dialogs never block the event loop: `done` runs on the UI thread once the user
  // has answered. The save dialog gives the chosen absolute path or nothing.
  virtual void show_save_dialog(SaveDialogOptions options, std::function<void(std::optional<std::string>)> done) = 0;
  // Gives the chosen button's name: "Ok", "Cancel", "Yes" or "No".
  virtual void show_message_box(MessageBoxOptions options, std::function<void(std::string)> done) = 0;

  // The desktop's default handler for an address; `done` on the UI thread.
  virtual void open_uri(std::string uri, std::function<void(Failure)> done) = 0;
  // Shows a file selected in its folder in the file manager.
  virtual void reveal_in_folder(std::string path, std::function<void(Failure)> done) = 0;
};

}  // namespace webshell
