// The shell's own origin, app://localhost/: the embedded files, and the endpoint that
// takes calls carrying raw bytes.
#pragma once

#include <string>

#include <webkit2/webkit2.h>

namespace webshell::gtk {

struct Shell;

inline constexpr const char* kScheme = "app";
inline constexpr const char* kHost = "localhost";
// Calls that carry raw bytes (file writes) come as a POST here, since the script
// message channel has no binary type.
inline constexpr const char* kBodyCallPath = "/__webshell__/invoke";

// "app://localhost"
std::string app_origin();
// The address of an application page ("index.html" is the root).
std::string app_url(const std::string& page);
// Whether a page address lies on the shell's own origin (the only pages with a grant).
bool is_local_page(const char* uri);

// Serves the scheme on `context` to `shell`'s windows, as a secure origin whose module
// scripts load with CORS.
void register_asset_scheme(WebKitWebContext* context, Shell& shell);

}  // namespace webshell::gtk
