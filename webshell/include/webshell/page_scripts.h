// The bridge's own page script: publishes `window.__webshell.invoke` and nothing else.
#pragma once

#include <string>
#include <string_view>

namespace webshell {

// The key is written into the script's closure and never reaches the page. Calls
// with raw bytes are POSTed to `origin` + `body_call_path`.
std::string bridge_page_script(std::string_view invocation_key, std::string_view origin,
                               std::string_view body_call_path);

}  // namespace webshell
