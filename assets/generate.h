#pragma once
// The generators behind makeAll(), one per kind of art or sound. Each returns finished data
// without registering it, so it can be measured and checked on its own.

#include <vector>

#include "engine/resources.h"

namespace zv::assets {

std::vector<engine::TextureData> makeSprites();
std::vector<engine::TextureData> makeBackdrops();
std::vector<engine::TextureData> makeInterfaceArt();
std::vector<engine::ClipData> makeSounds();
std::vector<engine::ClipData> makeMusic();
// The same clips as recipes, made when first needed (at the rendering current here).
std::vector<engine::ClipRecipe> soundRecipes();
std::vector<engine::ClipRecipe> musicRecipes();

}  // namespace zv::assets
