// The player's words: texts looked up in the catalogue of the language the engine speaks.

#include "platform/text.h"

#include <cstdarg>
#include <cstdio>

#include "engine/catalogue.h"
#include "engine/engine.h"

namespace zv {

const char* tr(const char* english) {
    const engine::Engine* e = engine::Engine::currentOrNull();
    if (!e || !e->catalogue()) return english;
    const std::string* words = e->catalogue()->find(english);
    return words ? words->c_str() : english;
}

std::string trf(const char* english, ...) {
    // The catalogues are checked at build time to keep every argument of their source.
    const char* format = tr(english);
    std::va_list args, again;
    va_start(args, english);
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string out(length > 0 ? std::size_t(length) : 0, '\0');
    if (length > 0) std::vsnprintf(out.data(), out.size() + 1, format, again);
    va_end(again);
    return out;
}

namespace Text {

std::string deviceLanguages() {
    engine::Engine* e = engine::Engine::currentOrNull();
    return e && e->backend().device ? e->backend().device->languages() : std::string();
}

bool speak(std::string_view code) {
    engine::Engine& e = engine::Engine::current();
    const engine::Catalogue* c = code == "en" ? nullptr : engine::compiledCatalogue(code);
    e.speak(c, c ? std::string(code) : "en");
    return c || code == "en";
}

std::string_view speaking() {
    const engine::Engine* e = engine::Engine::currentOrNull();
    return e ? std::string_view(e->speaking()) : std::string_view("en");
}

}  // namespace Text
}  // namespace zv
