// The window's drawing policy and the variable that overrides it for diagnosis.
#include <gtest/gtest.h>

#include <tuple>

#include "webshell/app.h"

namespace {

using webshell::HardwareAcceleration;

// Table-driven check of effective_hardware_acceleration, which combines the configured drawing
// policy with the text of an override variable. A null variable keeps the configured value. Only
// the exact lowercase words "always", "never" and "default" select Always, Never and
// EngineDefault. Any other text keeps the configured value, whether it is empty, capitalised or
// followed by a space. Each tuple holds the configured policy, the variable's text and the
// expected result.
class EffectiveHardwareAcceleration
    : public ::testing::TestWithParam<std::tuple<HardwareAcceleration, const char*, HardwareAcceleration>> {};

TEST_P(EffectiveHardwareAcceleration, VariableOverridesOnlyWithAKnownValue) {
  const auto& [configured, variable, expected] = GetParam();
  EXPECT_EQ(webshell::effective_hardware_acceleration(configured, variable), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EffectiveHardwareAcceleration,
    ::testing::Values(
        std::tuple{HardwareAcceleration::Never, nullptr, HardwareAcceleration::Never},
        std::tuple{HardwareAcceleration::Always, nullptr, HardwareAcceleration::Always},
        std::tuple{HardwareAcceleration::Never, "always", HardwareAcceleration::Always},
        std::tuple{HardwareAcceleration::Always, "never", HardwareAcceleration::Never},
        std::tuple{HardwareAcceleration::Never, "default", HardwareAcceleration::EngineDefault},
        // Unknown, empty or differently spelt values leave the program's own choice.
        std::tuple{HardwareAcceleration::Never, "", HardwareAcceleration::Never},
        std::tuple{HardwareAcceleration::Never, "ALWAYS", HardwareAcceleration::Never},
        std::tuple{HardwareAcceleration::Always, "on", HardwareAcceleration::Always},
        std::tuple{HardwareAcceleration::EngineDefault, "never ", HardwareAcceleration::EngineDefault}));

}  // namespace
