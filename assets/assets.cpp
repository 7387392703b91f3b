#include "assets/assets.h"

#include "assets/art_cache.h"
#include "assets/generate.h"
#include "engine/resources.h"

namespace zv::assets {

namespace {

struct Keeping {
    std::filesystem::path file;
    std::function<void(const std::string&)> tell;
};
Keeping& keeping() {
    static Keeping k;
    return k;
}

std::vector<engine::TextureData> drawArt() {
    std::vector<engine::TextureData> art;
    for (auto* make : {makeSprites, makeBackdrops, makeInterfaceArt})
        for (auto& tex : make()) art.push_back(std::move(tex));
    return art;
}

// The art kept from the last start when it is this version's, else drawn and kept.
std::vector<engine::TextureData> art() {
    const Keeping& k = keeping();
    if (k.file.empty()) return drawArt();
    std::string why;
    if (auto kept = readArtCache(k.file, artVersion(), &why)) return std::move(*kept);
    if (!why.empty() && k.tell)
        k.tell("the art kept in " + k.file.string() + " is damaged (" + why +
               "); it is drawn again");
    std::vector<engine::TextureData> drawn = drawArt();
    if (!writeArtCache(k.file, artVersion(), drawn, &why) && k.tell)
        k.tell("the art cannot be kept for the next start: " + why);
    return drawn;
}

}  // namespace

void keepArtIn(std::filesystem::path file, std::function<void(const std::string&)> tell) {
    keeping() = {std::move(file), std::move(tell)};
}

void makeAll() {
    static bool made = false;
    if (made) return;
    made = true;
    auto& resources = engine::Resources::get();
    for (auto& tex : art()) resources.addTexture(std::move(tex));
    // The sounds are made when first played: a run that plays none makes none.
    for (auto* recipes : {soundRecipes, musicRecipes}) {
        for (auto& clip : recipes()) resources.addClip(std::move(clip));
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
