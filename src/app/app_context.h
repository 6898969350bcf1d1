// Vantrel's compiled-in description: identity, the window "main", icons, package
// information and the permission grant.
#pragma once

#include "webshell/app.h"

namespace vantrel {

inline constexpr const char* kProductName = "Vantrel";
inline constexpr const char* kVersion = "1.0.0";
inline constexpr const char* kIdentifier = "com.oskerfield.vantrel";

// Built once, on the context thread; throws when a compiled-in value does not parse.
webshell::AppContext build_app_context(const webshell::EmbeddedAssets* assets);

// The embedded front end (generated from web/dist at build time).
extern const webshell::EmbeddedAssets EMBEDDED_ASSETS;

}  // namespace vantrel
