// The platform's settings: the backend's settings source, else every default.

#include "platform/settings.h"
#include "engine/engine.h"

namespace zv::Settings {

namespace {
// Null both when no engine exists and when its backend has no settings, so settings can be read
// before the engine is there.
engine::SettingsSource* source() {
    engine::Engine* e = engine::Engine::currentOrNull();
    return e ? e->backend().settings : nullptr;
}
}  // namespace

std::string text(std::string_view key, std::string_view defaultValue) {
    engine::SettingsSource* s = source();
    return s ? s->text(key, defaultValue) : std::string(defaultValue);
}

double number(std::string_view key, double defaultValue) {
    engine::SettingsSource* s = source();
    return s ? s->number(key, defaultValue) : defaultValue;
}

// The limits are applied by the source; without one the default is returned as it stands, so
// callers should pass a default within them.
double number(std::string_view key, double defaultValue, double least, double most) {
    engine::SettingsSource* s = source();
    return s ? s->number(key, defaultValue, least, most) : defaultValue;
}

// On failure without a source the reason is written to why, which must therefore not be null.
bool keep(std::string_view key, std::string_view value, std::string* why) {
    engine::SettingsSource* s = source();
    if (s) return s->keep(key, value, why);
    *why = "no settings";
    return false;
}

}  // namespace zv::Settings
