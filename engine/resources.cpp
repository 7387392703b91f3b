#include "engine/resources.h"

#include <algorithm>
#include <utility>

namespace zv::engine {

Resources& Resources::get() {
    static Resources resources;
    return resources;
}

TextureId Resources::addTexture(TextureData data) {
    if (TextureId existing = textureNamed(data.name)) {
        textures_[existing - 1] = std::move(data);
        return existing;
    }
    textures_.push_back(std::move(data));
    return static_cast<TextureId>(textures_.size());
}

const ClipData& Resources::Clip::ready() {
    std::call_once(once, [this] {
        if (make) data.samples = make();
        make = nullptr;
        made = true;
    });
    return data;
}

ClipId Resources::add(std::unique_ptr<Clip> clip) {
    if (ClipId existing = clipNamed(clip->data.name)) {
        replaced_.push_back(std::exchange(clips_[existing - 1], std::move(clip)));
        return existing;
    }
    clips_.push_back(std::move(clip));
    return static_cast<ClipId>(clips_.size());
}

ClipId Resources::addClip(ClipData data) {
    auto clip = std::make_unique<Clip>();
    clip->length = data.samples.size();
    clip->data = std::move(data);
    clip->made = true;
    return add(std::move(clip));
}

ClipId Resources::addClip(ClipRecipe recipe) {
    auto clip = std::make_unique<Clip>();
    clip->data.name = std::move(recipe.name);
    clip->data.sampleRate = recipe.sampleRate;
    clip->length = recipe.length;
    clip->make = std::move(recipe.make);
    return add(std::move(clip));
}

const TextureData* Resources::texture(TextureId id) const {
    return id >= 1 && id <= textures_.size() ? &textures_[id - 1] : nullptr;
}

const ClipData* Resources::clip(ClipId id) const {
    return id >= 1 && id <= clips_.size() ? &clips_[id - 1]->ready() : nullptr;
}

double Resources::clipSeconds(ClipId id) const {
    if (id < 1 || id > clips_.size()) return 0;
    const Clip& c = *clips_[id - 1];
    return c.data.sampleRate > 0 ? double(c.length) / c.data.sampleRate : 0;
}

bool Resources::clipMade(ClipId id) const {
    return id >= 1 && id <= clips_.size() && clips_[id - 1]->made;
}

std::vector<std::function<void()>> Resources::clipMakers(const std::vector<ClipId>& first) {
    std::vector<Clip*> order;
    auto take = [&](ClipId id) {
        if (id < 1 || id > clips_.size()) return;
        Clip* c = clips_[id - 1].get();
        if (!c->made && std::find(order.begin(), order.end(), c) == order.end()) order.push_back(c);
    };
    for (ClipId id : first) take(id);
    for (std::size_t i = 1; i <= clips_.size(); ++i) take(static_cast<ClipId>(i));
    std::vector<std::function<void()>> makers;
    for (Clip* c : order) makers.push_back([c] { c->ready(); });
    return makers;
}

TextureId Resources::textureNamed(std::string_view name) const {
    for (std::size_t i = 0; i < textures_.size(); ++i)
        if (textures_[i].name == name) return static_cast<TextureId>(i + 1);
    return 0;
}

ClipId Resources::clipNamed(std::string_view name) const {
    for (std::size_t i = 0; i < clips_.size(); ++i)
        if (clips_[i]->data.name == name) return static_cast<ClipId>(i + 1);
    return 0;
}

}  // namespace zv::engine

namespace zv {
TextureId textureNamed(std::string_view name) {
    return engine::Resources::get().textureNamed(name);
}
ClipId clipNamed(std::string_view name) {
    return engine::Resources::get().clipNamed(name);
}
}  // namespace zv
