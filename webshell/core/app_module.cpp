// The "app" built-in module: what the application is called and which version runs.
#include "webshell/app.h"

namespace webshell {

namespace {

class AppModule final : public Plugin {
 public:
  explicit AppModule(AppIdentity identity) : identity_(std::move(identity)) {}
  std::string name() const override { return "app"; }

  bool handle(Invocation& call, ReplyPtr& reply) override {
    const std::string& c = call.name;
    if (c == "name") reply->resolve(identity_.name);
    else if (c == "version") reply->resolve(identity_.version);
    else if (c == "identifier") reply->resolve(identity_.identifier);
    else if (c == "webshell_version") reply->resolve(kWebshellVersion);
    else if (c == "bundle_type") reply->resolve(nullptr);  // not installed from a package bundle
    else if (c == "supports_multiple_windows") reply->resolve(false);
    else return false;
    return true;
  }

 private:
  AppIdentity identity_;
};

}  // namespace

PluginPtr make_app_module(AppIdentity identity) { return std::make_unique<AppModule>(std::move(identity)); }

}  // namespace webshell
