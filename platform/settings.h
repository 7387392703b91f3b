#pragma once
// Settings of the installation: values from the settings file
// ($XDG_CONFIG_HOME/zarvella/settings.ini) or `--option KEY=VALUE`, else the default.

#include <string>
#include <string_view>

namespace zv::Settings {

std::string text(std::string_view key, std::string_view defaultValue);
double number(std::string_view key, double defaultValue);
// The number held within least..most; a value outside is reported once and held at the
// nearer end.
double number(std::string_view key, double defaultValue, double least, double most);
// A setting the player changed in the game (the reminders switch), kept for later runs;
// false, with the reason, when it lasts for this run only.
bool keep(std::string_view key, std::string_view value, std::string* why);

}  // namespace zv::Settings
