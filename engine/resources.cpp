#include "engine/resources.h"

#include "engine/audio_mix.h"

#include <algorithm>
#include <utility>

namespace zv::engine {

Resources& Resources::get() {
    static Resources resources;
    return resources;
}

TextureId Resources::addTexture(TextureData data) {
    // findTexture() is used because textureNamed() would run the pending makers, and a maker may
    // be what is registering this texture.
    if (TextureId existing = findTexture(data.name)) {
        textures_[existing - 1] = std::move(data);
        return existing;
    }
    textures_.push_back(std::move(data));
    return static_cast<TextureId>(textures_.size());
}

const ClipData& Resources::Clip::ready() {
    if (made) return data;
    std::lock_guard lock(mutex);
    // Tested again under the lock, since another thread may have finished the clip during the
    // wait.
    if (!made) {
        if (!making && begin) making = begin();
        if (making) {
            while (making->more()) {
            }
            data.samples = making->take();
        } else if (make) {
            data.samples = make();
        }
        // Drops the recipe and its captured data once the samples exist.
        making = nullptr, make = nullptr, begin = nullptr;
        made = true;
    }
    return data;
}

// Does one step and returns true once the clip is complete. A clip without `begin` is made whole
// in a single call.
bool Resources::Clip::makeSome() {
    if (made) return true;
    {
        std::lock_guard lock(mutex);
        if (!made && begin) {
            if (!making) making = begin();
            if (making->more()) return false;
        }
    }
    // The lock has been released by now, as ready() takes the same mutex. It calls more() once
    // again, so more() must accept a call after it has returned false.
    ready();
    return true;
}

ClipId Resources::add(std::unique_ptr<Clip> clip) {
    families_.clear();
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
    clip->begin = std::move(recipe.begin);
    return add(std::move(clip));
}

const TextureData* Resources::texture(TextureId id) const {
    finishTextures();
    return id >= 1 && id <= textures_.size() ? &textures_[id - 1] : nullptr;
}

const ClipData* Resources::clip(ClipId id) const {
    return id >= 1 && id <= clips_.size() ? &clips_[id - 1]->ready() : nullptr;
}

std::string Resources::clipName(ClipId id) const {
    return id >= 1 && id <= clips_.size() ? clips_[id - 1]->data.name : std::string();
}

double Resources::clipSeconds(ClipId id) const {
    if (id < 1 || id > clips_.size()) return 0;
    const Clip& c = *clips_[id - 1];
    // Uses the declared length, so asking for the duration does not make the clip: 44100 samples
    // at 22050 per second give 2 seconds.
    return c.data.sampleRate > 0 ? double(c.length) / c.data.sampleRate : 0;
}

bool Resources::clipMade(ClipId id) const {
    return id >= 1 && id <= clips_.size() && clips_[id - 1]->made;
}

std::vector<std::function<bool()>> Resources::clipMakers(const std::vector<ClipId>& first) {
    std::vector<Clip*> order;
    auto take = [&](ClipId id) {
        if (id < 1 || id > clips_.size()) return;
        Clip* c = clips_[id - 1].get();
        if (!c->made && std::find(order.begin(), order.end(), c) == order.end()) order.push_back(c);
    };
    // The requested clips go to the front and the rest follow in id order; take() drops unknown
    // ids, finished clips and repeats.
    for (ClipId id : first) take(id);
    for (std::size_t i = 1; i <= clips_.size(); ++i) take(static_cast<ClipId>(i));
    std::vector<std::function<bool()>> makers;
    for (Clip* c : order) makers.push_back([c] { return c->makeSome(); });
    return makers;
}

void Resources::addTextureMakers(std::vector<std::function<void()>> makers) {
    for (auto& make : makers) textureMakers_.push_back(std::move(make));
}

bool Resources::makeNextTextures() {
    if (!texturesPending()) return false;
    // Taken out first: a maker registers textures, and registering looks names up.
    std::function<void()> make = std::move(textureMakers_[nextTextureMaker_++]);
    // The queue is reset before the maker runs, so makers it adds itself are not lost.
    if (!texturesPending()) textureMakers_.clear(), nextTextureMaker_ = 0;
    make();
    return true;
}

// Lookups are const but must see the finished textures, so the constness is cast away to run what
// is queued.
void Resources::finishTextures() const {
    while (texturesPending()) const_cast<Resources*>(this)->makeNextTextures();
}

TextureId Resources::textureNamed(std::string_view name) const {
    if (!name.empty()) finishTextures();
    return findTexture(name);
}

TextureId Resources::findTexture(std::string_view name) const {
    for (std::size_t i = 0; i < textures_.size(); ++i)
        if (textures_[i].name == name) return static_cast<TextureId>(i + 1);
    return 0;
}

ClipId Resources::clipNamed(std::string_view name) const {
    for (std::size_t i = 0; i < clips_.size(); ++i)
        if (clips_[i]->data.name == name) return static_cast<ClipId>(i + 1);
    return 0;
}

ClipId Resources::voiceOf(ClipId clip, float pitch) const {
    if (clip == 0 || clip > clips_.size()) return clip;
    auto [it, inserted] = families_.try_emplace(clip);
    std::vector<ClipId>& family = it->second;
    if (inserted) {
        family.push_back(clip);
        const std::string& name = clips_[clip - 1]->data.name;
        while (ClipId member = clipNamed(name + "/" + std::to_string(family.size() + 1)))
            family.push_back(member);
    }
    return family[familyMember(pitch, int(family.size()))];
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
