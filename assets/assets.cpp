/*
 * Fills engine::Resources with the game's textures and clips, once per run. makeAll() and
 * makeAllInSlices() share the flag in registerOnce(), so whichever runs first decides how the art
 * is made and the other then does nothing. makeAll() goes through art(), which reads the kept file
 * or draws everything and writes it. The sliced path hands over makers instead and touches no
 * file. keepArtIn() must run before makeAll(), since the path is read only there.
 */
#include "assets/assets.h"

#include <utility>

#include "assets/art_cache.h"
#include "assets/generate.h"
#include "engine/resources.h"

namespace zv::assets {

namespace {

// An empty `file` turns keeping off; an empty `tell` drops the messages.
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
    // A missing file or another version's art leaves `why` empty, so an ordinary first start
    // redraws without a message.
    if (auto kept = readArtCache(k.file, artVersion(), &why)) return std::move(*kept);
    if (!why.empty() && k.tell)
        k.tell("the art kept in " + k.file.string() + " is damaged (" + why +
               "); it is drawn again");
    std::vector<engine::TextureData> drawn = drawArt();
    // A failed write costs only the next start: the drawn art is returned all the same.
    if (!writeArtCache(k.file, artVersion(), drawn, &why) && k.tell)
        k.tell("the art cannot be kept for the next start: " + why);
    return drawn;
}

}  // namespace

void keepArtIn(std::filesystem::path file, std::function<void(const std::string&)> tell) {
    keeping() = {std::move(file), std::move(tell)};
}

namespace {

// The art in the order drawArt() makes it, for Resources to make a piece at a time.
std::vector<std::function<void()>> artMakers() {
    auto add = [](engine::TextureData tex) { engine::Resources::get().addTexture(std::move(tex)); };
    std::vector<std::function<void()>> makers;
    // All the sprites form one piece, while each backdrop and interface texture is a piece of its
    // own.
    makers.push_back([add] {
        for (auto& tex : makeSprites()) add(std::move(tex));
    });
    for (auto* kind : {backdropMakers, interfaceArtMakers})
        for (TextureMaker& make : kind())
            makers.push_back([add, make = std::move(make)] { add(make()); });
    return makers;
}

bool registerOnce() {
    static bool made = false;
    // The flag is set before any work starts, so a later call returns at once.
    return !std::exchange(made, true);
}

// The sounds are made when first played: a run that plays none makes none.
void registerSounds() {
    auto& resources = engine::Resources::get();
    for (auto* recipes : {soundRecipes, musicRecipes}) {
        for (auto& clip : recipes()) resources.addClip(std::move(clip));
    }
}

}  // namespace

void makeAll() {
    if (!registerOnce()) return;
    auto& resources = engine::Resources::get();
    for (auto& tex : art()) resources.addTexture(std::move(tex));
    registerSounds();
}

void makeAllInSlices() {
    if (!registerOnce()) return;
    engine::Resources::get().addTextureMakers(artMakers());
    registerSounds();
}

std::string dragonTexture(int skin, int frame) {
    std::string name = "dragon_";
    name += std::to_string(skin);
    name += '_';
    name += std::to_string(frame);
    return name;
}

}  // namespace zv::assets
