/*
 * Builds the palettes for the dragon grid from a table of four base colours per skin. paletteFor
 * derives the shades, the highlight and the outline, so a new look needs only a table row. The
 * rainbow palette takes the same path and then replaces some keys with fixed greys.
 */
#include "assets/skins.h"

#include <array>

#include "assets/assets.h"

namespace zv::assets {

namespace {

// The table fills these by position, so the order of the fields matters.
struct Skin {
    Rgba body, belly, wing, horn;
};

// Skin 0 is the classic green; the rest are ordered roughly by price, plainest first.
constexpr std::array<Skin, kSkinCount> kSkins{{
    {hex(0x48b548), hex(0xf2e48c), hex(0x9ada5a), hex(0xfff3c4)},  // green
    {hex(0xd8382e), hex(0xffd27a), hex(0xff8a4a), hex(0xfff0c0)},  // red
    {hex(0x3c78e0), hex(0xbfe6ff), hex(0x78c0ff), hex(0xffffff)},  // blue
    {hex(0xf08a1c), hex(0xffe9a8), hex(0xffc042), hex(0x7a3a12)},  // orange
    {hex(0x8a4ad8), hex(0xf0c8ff), hex(0xc28cff), hex(0xffe070)},  // violet
    {hex(0xf06aa8), hex(0xffe0ee), hex(0xffa8d0), hex(0xffffff)},  // pink
    {hex(0xe8c020), hex(0xfff6c0), hex(0xffe060), hex(0xb06a10)},  // gold
    {hex(0x1aa89a), hex(0xc8fff0), hex(0x5ee0c8), hex(0xf4f4d0)},  // teal
    {hex(0x3a3a48), hex(0x9a9ab0), hex(0x6a5a8a), hex(0xe04040)},  // shadow
    {hex(0xdce8f4), hex(0xffffff), hex(0xa8d8ff), hex(0x5aa0e0)},  // ice
    {hex(0x8a5a32), hex(0xe8c89a), hex(0xc08a52), hex(0xf4e0b0)},  // earth
    {hex(0x9ae03a), hex(0xf8ffc0), hex(0x48b8e0), hex(0x2a6a1a)},  // lime
    {hex(0x22346e), hex(0x5ae0f0), hex(0x2aa8d8), hex(0xffe070)},  // deep sea
    {hex(0x2a1a1a), hex(0xff9a2a), hex(0xe8481a), hex(0xffd040)},  // magma
    {hex(0x5a2a9a), hex(0xffd860), hex(0xe8b030), hex(0xffffff)},  // royal
}};

// For skin 0 the body's red of 72 becomes 52 in 'S' (x 0.72), 136 in 'H' (35% towards 255) and 20
// in 'o' (x 0.28).
Palette paletteFor(const Skin& skin) {
    Palette p;
    p.set('B', skin.body)
        .set('S', shade(skin.body, 0.72f))
        .set('H', shade(skin.body, 1.35f))
        .set('C', skin.belly)
        .set('W', skin.wing)
        .set('V', shade(skin.wing, 0.62f))
        .set('R', skin.horn)
        .set('E', hex(0xffffff))
        .set('P', hex(0x101018))
        .set('o', shade(skin.body, 0.28f));
    return p;
}

}  // namespace

Palette dragonPalette(int skin) {
    // The modulo keeps the index inside the table; a skin equal to its size gives skin 0 again.
    return paletteFor(kSkins[std::size_t(skin) % kSkins.size()]);
}

Palette rainbowDragonPalette() {
    Palette p = paletteFor({hex(0xe4e4e4), hex(0xffffff), hex(0xf0f0f0), hex(0xffffff)});
    // These must follow paletteFor, whose values they replace: 'o' would be 64 per channel and
    // becomes 48.
    p.set('o', hex(0x303030))
        .set('S', hex(0xb4b4b4))
        .set('V', hex(0xa0a0a0))
        .set('P', hex(0x101010));
    return p;
}

}  // namespace zv::assets
