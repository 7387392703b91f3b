// The platform's settings: the backend's settings source, else every default.

#include "platform/settings.h"
#include "engine/engine.h"

namespace zv::Settings {

namespace {
// Looked up at each call and allowed to find no engine, so settings can be read before one exists.
// Null then, or when the backend has no settings source.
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

// The bounds are handed to the source; with no source the default is returned as given, without
// being held to them.
double number(std::string_view key, double defaultValue, double least, double most) {
    engine::SettingsSource* s = source();
    return s ? s->number(key, defaultValue, least, most) : defaultValue;
}

}  // namespace zv::Settings
