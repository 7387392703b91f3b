#pragma once
// The languages the game speaks, and which one a player gets: the one chosen in the settings
// (kept with the progress under "language"), else the first the device prefers that the game
// speaks, else English.

#include <span>
#include <string>
#include <string_view>

namespace zv::Languages {

struct Language {
    int stored;        // its number under the "language" key; numbers are never reused
    const char* code;  // its catalogue, po/<code>.po
    const char* name;  // its name in its own words, as the language menu lists it
};

// "language" 0 follows the device.
inline constexpr int kFollowDevice = 0;

inline constexpr Language kAll[] = {
    {1, "en", "English"},
    {2, "de", "Deutsch"},
    {3, "fr", "Français"},
    {4, "es", "Español"},
    {5, "pt_BR", "Português (BR)"},
    {6, "it", "Italiano"},
    {7, "ru", "Русский"},
    {8, "tr", "Türkçe"},
    {9, "pl", "Polski"},
    {10, "ja", "日本語"},
};

// The language stored as `stored`; null for 0 and for a number no language has.
inline const Language* byStored(int stored) {
    for (const Language& l : kAll)
        if (l.stored == stored) return &l;
    return nullptr;
}

// The first language of a device's list ("de_AT.UTF-8:fr", "pt-BR,en") that the game speaks:
// its language and region first ("pt_BR"), else its language alone ("de" for de_AT, "pt"
// for pt_PT); English where none is spoken. "C" and "POSIX" are English.
inline const Language& fromDevice(std::string_view preferred) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    auto same = [&](std::string_view a, std::string_view b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (lower(a[i]) != lower(b[i])) return false;
        return true;
    };
    while (!preferred.empty()) {
        std::size_t end = preferred.find_first_of(":,");
        std::string_view tag = preferred.substr(0, end);
        preferred = end == std::string_view::npos ? "" : preferred.substr(end + 1);
        // "de_DE.UTF-8@euro": the encoding and the variant say nothing of the language.
        tag = tag.substr(0, tag.find_first_of(".@"));
        while (!tag.empty() && tag.front() == ' ') tag.remove_prefix(1);
        while (!tag.empty() && tag.back() == ' ') tag.remove_suffix(1);
        const std::size_t cut = tag.find_first_of("_-");
        const std::string_view language = tag.substr(0, cut);
        const std::string_view region =
            cut == std::string_view::npos ? std::string_view() : tag.substr(cut + 1);
        if (language.empty() || same(language, "c") || same(language, "posix")) continue;
        const Language* sameLanguage = nullptr;
        for (const Language& l : kAll) {
            std::string_view code = l.code;
            const std::size_t lcut = code.find('_');
            if (!same(code.substr(0, lcut), language)) continue;
            if (lcut != std::string_view::npos && same(code.substr(lcut + 1), region)) return l;
            if (!sameLanguage) sameLanguage = &l;
        }
        if (sameLanguage) return *sameLanguage;
    }
    return kAll[0];
}

// The language the player gets now: the stored choice, else the device's.
const Language& chosen();
// Speaks the chosen language from now on.
void speakChosen();

}  // namespace zv::Languages
