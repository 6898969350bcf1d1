// The application's compiled-in description, and the entry into the event loop.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "webshell/assets.h"
#include "webshell/grant.h"
#include "webshell/host.h"
#include "webshell/plugin.h"

namespace webshell {

// How a window's web view draws its page. With accelerated compositing the page is
// split into layers, each painted into a buffer of its own and composited (by the GPU,
// or without one by a software rasteriser); without it the page is painted into one
// surface. EngineDefault leaves the web engine's own choice (compositing on).
enum class HardwareAcceleration { EngineDefault, Always, Never };

// The variable that overrides every window's setting at run time, for diagnosis:
// "always", "never" or "default" (the engine's choice); anything else is ignored.
inline constexpr const char* kHardwareAccelerationVariable = "WEBSHELL_HARDWARE_ACCELERATION";

// The policy a window runs with: the variable's value when it names one, else the
// window's own setting.
HardwareAcceleration effective_hardware_acceleration(HardwareAcceleration configured, const char* variable);

struct WindowConfig {
  std::string label = "main";
  bool create = true;
  std::string url = "index.html";  // an application page, served from the embedded files
  std::string title;
  int width = 800;   // the shell's default when a window entry gives no size
  int height = 600;
  bool resizable = true;
  bool closable = true;
  bool fullscreen = false;
  bool maximized = false;
  bool decorations = true;
  bool visible = true;
  bool focus = true;
  HardwareAcceleration hardware_acceleration = HardwareAcceleration::EngineDefault;
};

struct SemanticVersion {
  int major = 0, minor = 0, patch = 0;
};

struct PackageInfo {
  std::string name;
  SemanticVersion version;
  std::string authors;
  std::string description;
  std::string package_name;
};

struct AppConfig {
  AppIdentity identity;
  std::vector<WindowConfig> windows;
  std::string dev_url;         // build settings only; the running program ignores them
  std::string frontend_dist;
  std::vector<std::string> bundle_icons;
  Json plugins = Json::object();
};

struct WindowIcon {
  int width = 0, height = 0;
  std::span<const std::uint8_t> rgba;  // rows from the top, 4 bytes a pixel
};

struct AppContext {
  AppConfig config;
  const EmbeddedAssets* assets = nullptr;
  WindowIcon default_window_icon;
  PackageInfo package;
  PermissionGrant grant;
};

// The built-in modules that answer the page without a plugin of their own
// ("app": name, version, identifier, ...). Registered by the shell after the plugins.
PluginPtr make_app_module(AppIdentity identity);

// Version of the shell itself, as the app module reports it.
inline constexpr const char* kWebshellVersion = "1.0.0";

// Builds the application (GTK event loop, windows, web views) and runs it. Returns 0
// once the last window has closed; a launch that cannot start never returns but ends
// the process through fail_startup (webshell/startup.h).
int run_application(AppContext context, std::vector<PluginPtr> plugins);

}  // namespace webshell
