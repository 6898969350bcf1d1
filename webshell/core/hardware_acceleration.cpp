/*
 * Lets an environment value override a window's acceleration setting: only exactly "always",
 * "never" or "default" count; null or anything else, such as "Always", keeps the configured one.
 */
#include <string_view>

#include "webshell/app.h"

namespace webshell {

HardwareAcceleration effective_hardware_acceleration(HardwareAcceleration configured, const char* variable) {
  if (!variable) return configured;
  const std::string_view value(variable);
  if (value == "always") return HardwareAcceleration::Always;
  if (value == "never") return HardwareAcceleration::Never;
  if (value == "default") return HardwareAcceleration::EngineDefault;
  return configured;
}

}  // namespace webshell
