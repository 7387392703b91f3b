#include "assets/assets.h"

#include "assets/generate.h"
#include "engine/resources.h"

namespace zv::assets {

void makeAll() {
    static bool made = false;
    if (made) return;
    made = true;
    auto& resources = engine::Resources::get();
    for (auto* make : {makeSprites, makeBackdrops, makeInterfaceArt}) {
        for (auto& tex : make()) resources.addTexture(std::move(tex));
    }
    for (auto* make : {makeSounds, makeMusic}) {
        for (auto& clip : make()) resources.addClip(std::move(clip));
    }
}

std::string dragonTexture(int skin, int frame) {
    std::string name = "dragon_";
    name += std::to_string(skin);
    name += '_';
    name += std::to_string(frame);
    return name;
}

}  // namespace zv::assets
