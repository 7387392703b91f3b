#pragma once
// Textures and clips made at start-up, registered by name. Process-wide: the art is
// made once and every engine instance shares it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio.h"
#include "platform/sprite.h"

namespace zv::engine {

struct TextureData {
    std::string name;
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // width × height × 4 bytes, rows from the top
    bool smooth = false;             // filtered when scaled (false: crisp pixel art)
    // Texels kept at their size at each edge when the image is stretched (nine-slice);
    // 0 stretches the whole image.
    int border = 0;
    // Grows when the pixels change in place, so that a renderer uploads them again.
    std::uint32_t revision = 0;
};

struct ClipData {
    std::string name;
    int sampleRate = 44100;
    std::vector<float> samples;  // mono, −1..1
    double seconds() const { return sampleRate ? double(samples.size()) / sampleRate : 0; }
};

class Resources {
  public:
    static Resources& get();
    // Registering a name twice replaces the earlier data under the same id.
    TextureId addTexture(TextureData data);
    ClipId addClip(ClipData data);
    const TextureData* texture(TextureId id) const;
    const ClipData* clip(ClipId id) const;
    TextureId textureNamed(std::string_view name) const;
    ClipId clipNamed(std::string_view name) const;
    std::size_t textureCount() const { return textures_.size(); }
    std::size_t clipCount() const { return clips_.size(); }
    const std::vector<ClipData>& clips() const { return clips_; }

  private:
    std::vector<TextureData> textures_;  // id = index + 1
    std::vector<ClipData> clips_;
};

}  // namespace zv::engine
