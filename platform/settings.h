#pragma once
// Settings of the installation: values from the settings file
// ($XDG_CONFIG_HOME/zarvella/settings.ini) or `--option KEY=VALUE`, else the default.

#include <string>
#include <string_view>

namespace zv::Settings {

std::string text(std::string_view key, std::string_view defaultValue);
double number(std::string_view key, double defaultValue);

}  // namespace zv::Settings
