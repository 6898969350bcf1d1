#include "app/app_context.h"

#include <charconv>
#include <stdexcept>
#include <string_view>

#include "app/permission_grant.h"

namespace vantrel {

namespace {

// The same pixels as the first image of icons/icon.ico.
constexpr std::uint8_t kWindowIcon[] = {
#include "window-icon-32x32.rgba.inc"
};
static_assert(sizeof kWindowIcon == 32 * 32 * 4);

webshell::SemanticVersion parse_version(std::string_view text) {
  webshell::SemanticVersion v;
  int* parts[] = {&v.major, &v.minor, &v.patch};
  const char* p = text.data();
  const char* end = text.data() + text.size();
  for (int i = 0; i < 3; ++i) {
    auto [next, ec] = std::from_chars(p, end, *parts[i]);
    if (ec != std::errc() || (i < 2 && (next == end || *next != '.'))) throw std::runtime_error("bad version text");
    p = i < 2 ? next + 1 : next;
  }
  if (p != end) throw std::runtime_error("bad version text");
  return v;
}

}  // namespace

webshell::AppContext build_app_context(const webshell::EmbeddedAssets* assets) {
  webshell::AppContext ctx;
  auto& cfg = ctx.config;
  cfg.identity = {kProductName, kVersion, kIdentifier};

  webshell::WindowConfig main;
  main.label = "main";
  main.create = true;
  main.url = "index.html";
  main.title = "Vantrel";
  main.width = 1280;
  main.height = 800;
  // Forms and lists gain nothing from compositing layers, and the layers cost memory,
  // start-up time and every form's first visit, while long forms scroll nearly as
  // smoothly without them (the figures: bench/README.md, "Accelerated compositing").
  // WEBSHELL_HARDWARE_ACCELERATION=always turns them back on.
  main.hardware_acceleration = webshell::HardwareAcceleration::Never;
  cfg.windows.push_back(main);

  cfg.dev_url = "http://localhost:1421";
  cfg.frontend_dist = "../dist";
  cfg.bundle_icons = {"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png", "icons/icon.icns",
                      "icons/icon.ico"};
  cfg.plugins = webshell::Json::object();  // the SQL plugin preloads no database

  ctx.package = {"Vantrel", parse_version(kVersion), "you", "Invoices and quotes for a small business",
                 "vantrelo"};
  ctx.grant = permission_grant();
  ctx.assets = assets;
  ctx.default_window_icon = {32, 32, std::span<const std::uint8_t>(kWindowIcon, sizeof kWindowIcon)};
  return ctx;
}

}  // namespace vantrel
