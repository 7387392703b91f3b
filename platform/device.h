#pragma once
// Facts about the device and the few things it does for the game.

#include <string>
#include <string_view>

namespace zv {

struct LocalDateTime {
    int year = 2000, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

namespace Device {
std::string graphicsVersion();  // e.g. "OpenGL ES 3.0"
std::string model();
std::string operatingSystem();
std::string appVersion();  // the build's version text
LocalDateTime now();
void openURL(std::string_view url);
// Where the screen has no keys of its own (a phone's page), a text field with the device's
// keyboard is shown while asked for; what is typed there reaches the game as keys.
void showTextField(bool shown);
void quit();
// Percent-encoding of the UTF-8 bytes of `text`; a space becomes "+".
std::string escapeURL(std::string_view text);
}  // namespace Device

}  // namespace zv
