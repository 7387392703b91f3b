#pragma once
// A language's catalogue: the compiled form of a translator's po/*.po (GNU .mo), read into
// a table from English source text to the language's words.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

namespace zv::engine {

class Catalogue {
  public:
    // Reads a .mo file's bytes; nothing, with the reason in `why`, when they are not one.
    static std::optional<Catalogue> fromMo(std::span<const unsigned char> bytes, std::string* why);
    // The words for `english`; null where the catalogue has none.
    const std::string* find(std::string_view english) const;
    std::size_t size() const { return words_.size(); }

  private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };
    std::unordered_map<std::string, std::string, Hash, std::equal_to<>> words_;
};

// The catalogues compiled into the game, by code ("de", "pt_BR"), read once and kept for the
// program's life; null for a code the game has no catalogue for.
const Catalogue* compiledCatalogue(std::string_view code);

// The .mo bytes the build compiled in, by code; empty for a code it has none of.
std::span<const unsigned char> compiledCatalogueBytes(std::string_view code);

}  // namespace zv::engine
