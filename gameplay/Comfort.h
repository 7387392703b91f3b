#pragma once
// The comfort settings: ways to play that suit more players, each off unless a player
// turns it on. Read once at boot, changed in the comfort panel; the game reads them where
// the behaviour they change lives.
//
// Where a setting is said: the player's own choice in the comfort panel, kept with the
// progress, comes first (it is the latest word, and the one the player can see and undo);
// a player who never chose gets what settings.ini or the page's address says, and then the
// system's wish (the page's prefers-reduced-motion).

#include <cstddef>
#include <string_view>

namespace zv {

struct Comfort {
    // No camera shake, no pulsing buttons, calmer confetti.
    static inline bool reducedMotion = false;
    // Nothing on screen flashes more than three times a second.
    static inline bool noFlashing = false;
    // A tap starts the dragon rising and the next tap stops it, instead of holding.
    static inline bool toggleFlying = false;
    // Aliens fire spiked stars, told from the dragon's round flames by shape as well as colour.
    static inline bool shapedShots = false;
    // Buttons and texts drawn larger, in per cent: 100 (as designed), 125 or 150.
    static inline int interfaceScale = 100;
    static constexpr int kInterfaceScales[] = {100, 125, 150};
    // The next size after `percent`, round again after the largest.
    static int nextInterfaceScale(int percent);
    // The player's choice of size, kept with the progress; a size the game does not offer
    // is taken as 100.
    static void setInterfaceScale(int percent);

    // Each setting by its store key, for the panel and for boot.
    struct Entry {
        const char* key;
        bool* value;
    };
    static const Entry* entries(std::size_t& count);

    // Every setting from the store, else from the settings, else off.
    static void load();
    // The player's choice, kept with the progress.
    static void set(std::string_view key, bool on);
    // Everything off, and the interface at 100 %, as a fresh installation has it.
    static void reset();
};

// The confetti's liveliness: its pieces, their speed and their spin, as a share of the
// full celebration.
inline float confettiLiveliness() {
    return Comfort::reducedMotion ? 0.4f : 1.0f;
}

}  // namespace zv
