#pragma once
// The game's art and sound, made by code at start-up and registered by name with the
// engine's resources.

#include <filesystem>
#include <functional>
#include <string>

#include "engine/resources.h"

namespace zv::assets {

// Makes and registers every texture and clip. Idempotent: a second call does nothing. The
// clips are registered as recipes, made when first played.
void makeAll();
// The same with the art left to Resources::makeNextTextures(), a texture at a time, for a
// start-up without a thread: its first frames need none of it, and the art is all there before
// anything looks a texture up. Not kept between starts.
void makeAllInSlices();

// Where makeAll() keeps the art for the next start and finds it from the last; `tell` hears
// what the player should know (a damaged file, one that cannot be written). Set before the
// first makeAll(); without it the art is drawn at every start.
void keepArtIn(std::filesystem::path file, std::function<void(const std::string&)> tell);

constexpr int kSkinCount = 15;
// The name of a dragon skin's wing frame (0 or 1), e.g. "dragon_3_1".
std::string dragonTexture(int skin, int frame);

// The application icon, `size` pixels square (the window's icon and the installed ones).
engine::TextureData appIcon(int size);

}  // namespace zv::assets
