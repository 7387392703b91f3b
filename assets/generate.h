#pragma once
// The generators behind makeAll(), one per kind of art or sound. Each returns finished data
// without registering it, so it can be measured and checked on its own.

#include <functional>
#include <vector>

#include "engine/resources.h"

namespace zv::assets {

// One texture's generator.
using TextureMaker = std::function<engine::TextureData()>;

std::vector<engine::TextureData> makeSprites();
std::vector<engine::TextureData> makeBackdrops();
std::vector<engine::TextureData> makeInterfaceArt();
// The same art a texture at a time, in the same order.
std::vector<TextureMaker> backdropMakers();
std::vector<TextureMaker> interfaceArtMakers();
std::vector<engine::ClipData> makeSounds();
std::vector<engine::ClipData> makeMusic();
// The same clips as recipes, made when first needed (at the rendering current here).
std::vector<engine::ClipRecipe> soundRecipes();
std::vector<engine::ClipRecipe> musicRecipes();

}  // namespace zv::assets
