#pragma once
// Textures and clips made at start-up, registered by name. Process-wide: the art is
// made once and every engine instance shares it. A clip can be registered as a recipe
// whose length is known at once and whose samples are made on first use.

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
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

// A clip made a little at a time: each more() does a slice of the work, a few milliseconds at
// most, and says whether there is more to do; take() then gives the samples.
class ClipMaking {
  public:
    virtual ~ClipMaking() = default;
    virtual bool more() = 0;
    virtual std::vector<float> take() = 0;
};

// A clip to be made when it is first needed: its name and length are known at once.
struct ClipRecipe {
    std::string name;
    int sampleRate = 44100;
    std::size_t length = 0;                    // the samples `make` returns
    std::function<std::vector<float>()> make;  // mono, −1..1
    // In place of `make`, for a clip too long to make between two frames: its making, a slice
    // at a time.
    std::function<std::unique_ptr<ClipMaking>()> begin;
};

class Resources {
  public:
    static Resources& get();
    // Registering a name twice replaces the earlier data under the same id.
    TextureId addTexture(TextureData data);
    ClipId addClip(ClipData data);
    ClipId addClip(ClipRecipe recipe);
    const TextureData* texture(TextureId id) const;
    // The whole clip; a recipe's samples are made here the first time.
    const ClipData* clip(ClipId id) const;
    // The clip's name, whether or not its samples are made yet (empty for none).
    std::string clipName(ClipId id) const;
    // The clip's length, whether or not its samples are made yet (0 for none).
    double clipSeconds(ClipId id) const;
    bool clipMade(ClipId id) const;
    TextureId textureNamed(std::string_view name) const;
    ClipId clipNamed(std::string_view name) const;
    // The clip a device voices for a short sound of `clip` given `pitch` by its variation: one
    // of the clip's family (the clips named "<name>/2", "<name>/3" and on, registered beside
    // it), chosen by that pitch, so the trace and whatever renders it agree; else the clip.
    ClipId voiceOf(ClipId clip, float pitch) const;
    std::size_t textureCount() const {
        finishTextures();
        return textures_.size();
    }
    std::size_t clipCount() const { return clips_.size(); }

    // One maker for each clip registered now whose samples are not made yet: those of `first`
    // first, then the rest by id. Each call of a maker does a slice of its clip's work and says
    // whether the clip is made. A maker may run on another thread while the game plays: a
    // clip the game asks for meanwhile is finished by the game, and the maker then finds it
    // made.
    std::vector<std::function<bool()>> clipMakers(const std::vector<ClipId>& first = {});

    // Art to be made a texture at a time, each maker registering its textures in turn: a
    // start-up without a thread draws its first frames meanwhile. Whatever looks a texture up
    // before they are all made has the rest made first, so the ids and the pixels are those of
    // art made at once. Not for other threads.
    void addTextureMakers(std::vector<std::function<void()>> makers);
    bool texturesPending() const { return nextTextureMaker_ < textureMakers_.size(); }
    // Runs the next texture maker; false when none was left.
    bool makeNextTextures();

  private:
    struct Clip {
        ClipData data;
        std::size_t length = 0;
        std::function<std::vector<float>()> make;
        std::function<std::unique_ptr<ClipMaking>()> begin;
        std::unique_ptr<ClipMaking> making;
        std::mutex mutex;
        std::atomic<bool> made{false};
        const ClipData& ready();
        // A slice of the work; true once made.
        bool makeSome();
    };
    ClipId add(std::unique_ptr<Clip> clip);
    void finishTextures() const;
    TextureId findTexture(std::string_view name) const;

    std::vector<TextureData> textures_;  // id = index + 1
    mutable std::vector<std::function<void()>> textureMakers_;
    mutable std::size_t nextTextureMaker_ = 0;
    std::vector<std::unique_ptr<Clip>> clips_;
    // Each clip's family, itself first, found at its first short sound.
    mutable std::map<ClipId, std::vector<ClipId>> families_;
    // Replaced clips stay alive: a maker on another thread may still be at work on them.
    std::vector<std::unique_ptr<Clip>> replaced_;
};

}  // namespace zv::engine
