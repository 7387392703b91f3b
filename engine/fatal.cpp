// The end of the program on a programming fault: the message says what the engine was
// delivering when it happened, and the trace is written whole before the abort, so that a
// fault report can be acted on.

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

#if defined(__GLIBC__) || defined(__EMSCRIPTEN__)
#include <malloc.h>
#define ZV_HAVE_USABLE_SIZE 1
#endif

#include "engine/delivery.h"
#include "engine/engine.h"

namespace zv {

namespace engine {

const Delivery* gDelivery = nullptr;

namespace {

// A class's name from its mangled one (Itanium), for a class nested in namespaces or
// classes, without the game's namespace and anonymous ones: "N2zv12_GLOBAL__N_14DemoE" is
// "Demo". Empty for any other name (a template's, for one), which the full demangler reads.
std::string plainName(std::string_view mangled) {
    const bool nested = !mangled.empty() && mangled.front() == 'N';
    if (nested) mangled.remove_prefix(1);
    std::string out;
    while (!mangled.empty() && mangled.front() >= '1' && mangled.front() <= '9') {
        std::size_t length = 0, digits = 0;
        while (digits < mangled.size() && mangled[digits] >= '0' && mangled[digits] <= '9')
            length = length * 10 + std::size_t(mangled[digits++] - '0');
        if (length > mangled.size() - digits) return {};
        const std::string_view part = mangled.substr(digits, length);
        mangled.remove_prefix(digits + length);
        if (part == "zv" || part == "_GLOBAL__N_1") continue;
        if (!out.empty()) out += "::";
        out += part;
    }
    const bool whole = nested ? mangled == "E" : mangled.empty();
    return whole ? out : std::string();
}

std::string readable(const std::type_info& type) {
    if (std::string plain = plainName(type.name()); !plain.empty()) return plain;
#if defined(__EMSCRIPTEN__)
    // The page leaves the full demangler out of its download.
    return type.name();
#else
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string out = status == 0 && name ? name.get() : type.name();
    for (std::string_view noise : {"(anonymous namespace)::", "zv::"})
        for (std::size_t at; (at = out.find(noise)) != std::string::npos;)
            out.erase(at, noise.size());
    return out;
#endif
}

std::string pathOf(const GameObject& g) {
    std::string path = "'" + g.name() + "'";
    for (GameObject* p = g.parent().get(); p; p = p->parent().get())
        path = "'" + p->name() + "' / " + path;
    return path;
}

// Where the delivery was going, as "Script.call on object 'a' / 'b'".
std::string where() {
    static const Delivery none;
    const Delivery& d = gDelivery ? *gDelivery : none;
    if (d.script) {
        std::string out = readable(typeid(*d.script)) + "." + d.call;
        if (GameObject* g = d.script->object().get()) out += " on object " + pathOf(*g);
        return out;
    }
    if (GameObject* b = d.button.get()) return "the press of the button " + pathOf(*b);
    return "the engine, outside any script";
}

// A handle inside the delivering script is one of its fields: say which byte it starts at.
std::string fieldOf(const void* handle) {
#ifdef ZV_HAVE_USABLE_SIZE
    const Script* s = gDelivery ? gDelivery->script : nullptr;
    if (!s || !handle) return {};
    auto* base = reinterpret_cast<const char*>(dynamic_cast<const void*>(s));
    auto* at = static_cast<const char*>(handle);
    const std::size_t size = malloc_usable_size(const_cast<char*>(base));
    if (at < base || at >= base + size) return {};
    return ", the field at byte " + std::to_string(at - base) + " of " + readable(typeid(*s));
#else
    (void)handle;
    return {};
#endif
}

void onTerminate() {
    std::string what = "an uncaught exception";
    if (std::exception_ptr e = std::current_exception()) {
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& ex) {
            what += ": " + std::string(ex.what());
        } catch (...) {
        }
    }
    fatal(what + ", in " + where());
}
}  // namespace

void fatal(const std::string& message) {
    std::fprintf(stderr, "zarvella: fatal: %s\n", message.c_str());
    if (Engine* e = Engine::currentOrNull()) {
        e->trace().event("fatal", [&](JsonObject& o) { o.add("message", message); });
        e->trace().flush();
    }
    std::fflush(nullptr);
    std::abort();
}

void installTerminateHandler() {
    std::set_terminate(onTerminate);
}

}  // namespace engine

namespace detail {
void abortOnEmpty(std::string_view what, const void* handle, const std::type_info* target) {
    std::string message = engine::where() + " used an empty " + std::string(what);
    if (target) message += " to a " + engine::readable(*target);
    message += engine::fieldOf(handle);
    message += ": a reference that the scene layout or the script's start should set is missing";
    engine::fatal(message);
}
}  // namespace detail

}  // namespace zv
