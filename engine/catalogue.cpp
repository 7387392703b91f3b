// GNU .mo files: a header, then two tables of (length, offset) pairs, one for the source
// texts and one for their translations, in the byte order the header's magic number says.

#include "engine/catalogue.h"

#include <cstdint>
#include <map>
#include <memory>

#include "engine/delivery.h"

namespace zv::engine {

std::optional<Catalogue> Catalogue::fromMo(std::span<const unsigned char> bytes, std::string* why) {
    auto fail = [why](const char* reason) -> std::optional<Catalogue> {
        if (why) *why = reason;
        return std::nullopt;
    };
    if (bytes.size() < 28) return fail("too short for a catalogue");
    auto word = [&](std::size_t at, bool swapped) {
        std::uint32_t v = 0;
        for (int k = 0; k < 4; ++k)
            v |= std::uint32_t(bytes[at + k]) << (swapped ? 8 * (3 - k) : 8 * k);
        return v;
    };
    const std::uint32_t magic = word(0, false);
    bool swapped = false;
    if (magic == 0xde120495u)
        swapped = true;
    else if (magic != 0x950412deu)
        return fail("not a compiled catalogue");
    auto u32 = [&](std::size_t at) { return word(at, swapped); };
    if ((u32(4) >> 16) != 0) return fail("a catalogue revision this game cannot read");
    const std::uint64_t count = u32(8), sources = u32(12), targets = u32(16);
    if (sources + count * 8 > bytes.size() || targets + count * 8 > bytes.size())
        return fail("its tables run past its end");
    auto text = [&](std::uint64_t entry, std::string_view* out) {
        const std::uint64_t length = u32(entry), offset = u32(entry + 4);
        if (offset + length >= bytes.size()) return false;
        *out = {reinterpret_cast<const char*>(bytes.data()) + offset, std::size_t(length)};
        return true;
    };
    Catalogue c;
    for (std::uint64_t i = 0; i < count; ++i) {
        std::string_view source, target;
        if (!text(sources + 8 * i, &source) || !text(targets + 8 * i, &target))
            return fail("a text runs past its end");
        // The header (the empty source) describes the file; a plural form keeps its singular.
        if (source.empty()) continue;
        source = source.substr(0, source.find('\0'));
        target = target.substr(0, target.find('\0'));
        c.words_.emplace(source, target);
    }
    return c;
}

const std::string* Catalogue::find(std::string_view english) const {
    auto it = words_.find(english);
    return it == words_.end() ? nullptr : &it->second;
}

const Catalogue* compiledCatalogue(std::string_view code) {
    // Read once each: the game's texts point into them for the rest of the run.
    static std::map<std::string, std::unique_ptr<Catalogue>, std::less<>> read;
    if (auto it = read.find(code); it != read.end()) return it->second.get();
    std::span<const unsigned char> bytes = compiledCatalogueBytes(code);
    std::unique_ptr<Catalogue> made;
    if (!bytes.empty()) {
        std::string why;
        if (std::optional<Catalogue> c = Catalogue::fromMo(bytes, &why))
            made = std::make_unique<Catalogue>(std::move(*c));
        else
            fatal("the compiled catalogue " + std::string(code) + " is damaged: " + why);
    }
    return read.emplace(std::string(code), std::move(made)).first->second.get();
}

}  // namespace zv::engine
