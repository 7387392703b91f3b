#include "engine/resources.h"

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

ClipId Resources::addClip(ClipData data) {
    if (ClipId existing = clipNamed(data.name)) {
        clips_[existing - 1] = std::move(data);
        return existing;
    }
    clips_.push_back(std::move(data));
    return static_cast<ClipId>(clips_.size());
}

const TextureData* Resources::texture(TextureId id) const {
    return id >= 1 && id <= textures_.size() ? &textures_[id - 1] : nullptr;
}

const ClipData* Resources::clip(ClipId id) const {
    return id >= 1 && id <= clips_.size() ? &clips_[id - 1] : nullptr;
}

TextureId Resources::textureNamed(std::string_view name) const {
    for (std::size_t i = 0; i < textures_.size(); ++i)
        if (textures_[i].name == name) return static_cast<TextureId>(i + 1);
    return 0;
}

ClipId Resources::clipNamed(std::string_view name) const {
    for (std::size_t i = 0; i < clips_.size(); ++i)
        if (clips_[i].name == name) return static_cast<ClipId>(i + 1);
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
