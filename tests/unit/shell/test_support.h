// Shared test doubles: a grant, a recording Reply and a PluginHost that answers at once.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "webshell/grant.h"
#include "webshell/host.h"
#include "webshell/plugin.h"

namespace shell_test {

// The shell's tests' own grant: a few sql commands and the window's title for the
// window "main" and local pages; files below the user's three folders; web, mail and
// phone addresses.
inline webshell::PermissionGrant test_grant() {
  using webshell::Json;
  webshell::PermissionGrant grant;
  const webshell::CommandEntry entry{webshell::ExecutionContext::Local, {"main"}, {}};
  for (const char* key : {"plugin:sql|load", "plugin:sql|select", "plugin:sql|execute", "plugin:window|title"})
    grant.allowed[key] = {entry};
  grant.global_scopes["fs"].allow = {Json{{"path", "$HOME/**"}}, Json{{"path", "$DESKTOP/**"}},
                                     Json{{"path", "$DOWNLOAD/**"}}};
  grant.global_scopes["opener"].allow = {Json{{"url", "mailto:*"}}, Json{{"url", "tel:*"}},
                                         Json{{"url", "http://*"}}, Json{{"url", "https://*"}}};
  return grant;
}

struct Outcome {
  bool settled = false;
  bool ok = false;
  webshell::Json value;
  std::string error;
};

class RecordingReply final : public webshell::Reply {
 public:
  explicit RecordingReply(std::shared_ptr<Outcome> out) : out_(std::move(out)) {}
  void resolve(webshell::Json v) override {
    out_->settled = true;
    out_->ok = true;
    out_->value = std::move(v);
  }
  void reject(std::string m) override {
    out_->settled = true;
    out_->ok = false;
    out_->error = std::move(m);
  }

 private:
  std::shared_ptr<Outcome> out_;
};

inline webshell::ReplyPtr recording(std::shared_ptr<Outcome> out) {
  return std::make_unique<RecordingReply>(std::move(out));
}

// Background work and the UI thread both run inline; dialogs answer with what the
// test set up.
class FakeHost final : public webshell::PluginHost {
 public:
  FakeHost(const webshell::PermissionGrant& grant, webshell::UserDirs dirs) : grant_(grant), dirs_(std::move(dirs)) {}

  std::optional<std::string> save_answer;
  std::string message_answer = "Ok";
  webshell::MessageBoxOptions last_message;
  std::string last_opened;

  const webshell::AppIdentity& identity() const override { return identity_; }
  const webshell::PermissionGrant& grant() const override { return grant_; }
  const webshell::UserDirs& user_dirs() const override { return dirs_; }
  webshell::AddedPaths& added_paths() override { return added_; }
  void run_on_ui(std::function<void()> t) override { t(); }
  // Runs between a plugin's checks and its background work (to change the world
  // under a write that has already been admitted).
  std::function<void()> before_background;
  void run_in_background(std::function<void()> t) override {
    if (before_background) before_background();
    t();
  }
  void show_save_dialog(webshell::SaveDialogOptions, std::function<void(std::optional<std::string>)> done) override {
    done(save_answer);
  }
  void show_message_box(webshell::MessageBoxOptions o, std::function<void(std::string)> done) override {
    last_message = o;
    done(message_answer);
  }
  void open_uri(std::string uri, std::function<void(webshell::Failure)> done) override {
    last_opened = uri;
    done(std::nullopt);
  }
  void reveal_in_folder(std::string path, std::function<void(webshell::Failure)> done) override {
    last_opened = path;
    done(std::nullopt);
  }

 private:
  webshell::AppIdentity identity_{"Example", "1.0.0", "org.example.shell"};
  const webshell::PermissionGrant& grant_;
  webshell::UserDirs dirs_;
  webshell::AddedPaths added_;
};

}  // namespace shell_test
