/*
 * Turns a set of textures into one block of bytes and back, so that art made once can be loaded
 * from disk. Writing builds the whole file in memory, closes it with a checksum and swaps it into
 * place. Reading loads the whole file, proves the checksum and the version, and only then parses,
 * taking fields in exactly the order they were written. A change to the order or width of a field
 * must therefore be made on both sides.
 */
#include "assets/art_cache.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <system_error>

namespace zv::assets {

namespace {

// The layout of the file: the magic, the version, the textures, a checksum of all before it.
constexpr char kMagic[8] = {'Z', 'V', 'A', 'R', 'T', '\0', '\1', '\0'};
// Bounds that no real art passes: a damaged length is refused before anything is allocated.
constexpr std::uint32_t kMostTextures = 4096, kLongestName = 256, kWidest = 8192;

// With 20 bytes, two words go through the first loop and the last 4 bytes through the second.
// Words are taken in the machine's own byte order, so the sum depends on it.
std::uint64_t checksum(const std::uint8_t* data, std::size_t size) {
    // FNV-1a over 8-byte words, then the tail bytes: fast enough to check megabytes at a start.
    std::uint64_t h = 0xcbf29ce484222325ull;
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word;
        // Copied rather than cast, since the data need not be aligned for a 64-bit read.
        std::memcpy(&word, data + i, 8);
        h = (h ^ word) * 0x100000001b3ull;
        // Multiplying carries changes only towards the higher bits; the shift brings them back
        // down.
        h ^= h >> 29;
    }
    for (; i < size; ++i) h = (h ^ data[i]) * 0x100000001b3ull;
    return h;
}

// Numbers go out in the machine's byte order, and a text as its length followed by its bytes,
// without a terminator.
class Writer {
  public:
    void bytes(const void* p, std::size_t n) {
        const auto* b = static_cast<const std::uint8_t*>(p);
        out.insert(out.end(), b, b + n);
    }
    void u32(std::uint32_t v) { bytes(&v, 4); }
    void text(const std::string& s) {
        u32(std::uint32_t(s.size()));
        bytes(s.data(), s.size());
    }
    std::vector<std::uint8_t> out;
};

// Keeps at_ <= size_, so the subtraction giving what is left cannot wrap. A failed text() may
// already have consumed the length, so the caller has to give up after a failure.
class Reader {
  public:
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool bytes(void* p, std::size_t n) {
        if (n > size_ - at_) return false;
        std::memcpy(p, data_ + at_, n);
        at_ += n;
        return true;
    }
    bool u32(std::uint32_t& v) { return bytes(&v, 4); }
    bool text(std::string& s, std::uint32_t longest) {
        std::uint32_t n = 0;
        if (!u32(n) || n > longest || n > size_ - at_) return false;
        s.assign(reinterpret_cast<const char*>(data_ + at_), n);
        at_ += n;
        return true;
    }
    std::size_t left() const { return size_ - at_; }
    bool done() const { return at_ == size_; }

  private:
    const std::uint8_t* data_;
    std::size_t size_, at_ = 0;
};

}  // namespace

const std::string& artVersion() {
    // The build's digest of the art code, with the compiler that turned it into pixels.
    static const std::string version = std::string(ZV_ART_VERSION) + " " + __VERSION__;
    return version;
}

// An empty result with `why` untouched means there is nothing to use: no readable file, or one of
// another version. Damage also sets `why`.
std::optional<std::vector<engine::TextureData>> readArtCache(const std::filesystem::path& file,
                                                             const std::string& version,
                                                             std::string* why) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    // The file was opened at its end, so the position is its size; a failed tellg() gives -1,
    // taken as 0.
    std::vector<std::uint8_t> all(std::size_t(std::max<std::streamoff>(in.tellg(), 0)));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(all.data()), std::streamsize(all.size())))
        return std::nullopt;
    auto damaged = [&](const char* how) {
        *why = how;
        return std::nullopt;
    };
    // At least 16 bytes, magic and checksum, must be there, or the subtractions below would wrap.
    if (all.size() < sizeof kMagic + 8 || std::memcmp(all.data(), kMagic, sizeof kMagic) != 0)
        return damaged("not an art cache of this game");
    const std::size_t body = all.size() - 8;
    std::uint64_t sum = 0;
    std::memcpy(&sum, all.data() + body, 8);
    if (sum != checksum(all.data(), body)) return damaged("its checksum does not match");
    Reader r(all.data() + sizeof kMagic, body - sizeof kMagic);
    std::string kept;
    if (!r.text(kept, kLongestName)) return damaged("its version cannot be read");
    if (kept != version) return std::nullopt;
    std::uint32_t count = 0;
    if (!r.u32(count) || count > kMostTextures) return damaged("its texture count is wrong");
    std::vector<engine::TextureData> textures(count);
    for (engine::TextureData& t : textures) {
        std::uint32_t width = 0, height = 0, border = 0;
        std::uint8_t smooth = 0;
        if (!r.text(t.name, kLongestName) || !r.u32(width) || !r.u32(height) || !r.u32(border) ||
            !r.bytes(&smooth, 1) || width > kWidest || height > kWidest || smooth > 1)
            return damaged("a texture's header is wrong");
        t.width = int(width), t.height = int(height), t.border = int(border);
        t.smooth = smooth != 0;
        // At most 8192 * 8192 * 4 = 268435456 bytes, compared with what is left before the pixels
        // are allocated.
        const std::size_t size = std::size_t(width) * height * 4;
        if (size > r.left()) return damaged("it ends inside a texture");
        t.rgba.resize(size);
        r.bytes(t.rgba.data(), size);
    }
    if (!r.done()) return damaged("it goes on after its last texture");
    return textures;
}

// The pixel count is not stored: each `rgba` must hold exactly width * height * 4 bytes, or the
// reader loses its place.
bool writeArtCache(const std::filesystem::path& file, const std::string& version,
                   const std::vector<engine::TextureData>& textures, std::string* why) {
    Writer w;
    w.bytes(kMagic, sizeof kMagic);
    w.text(version);
    w.u32(std::uint32_t(textures.size()));
    for (const engine::TextureData& t : textures) {
        w.text(t.name);
        w.u32(std::uint32_t(t.width));
        w.u32(std::uint32_t(t.height));
        w.u32(std::uint32_t(t.border));
        const std::uint8_t smooth = t.smooth ? 1 : 0;
        w.bytes(&smooth, 1);
        w.bytes(t.rgba.data(), t.rgba.size());
    }
    const std::uint64_t sum = checksum(w.out.data(), w.out.size());
    w.bytes(&sum, 8);

    // Written beside and renamed over: a reader sees the old file or the new one, whole,
    // however many games start at once.
    std::error_code error;
    // A failure here goes unchecked because opening the part file then fails and reports it.
    std::filesystem::create_directories(file.parent_path(), error);
    std::filesystem::path part = file;
    // The process id keeps games starting together out of each other's part files.
    part += ".part" + std::to_string(::getpid());
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(w.out.data()), std::streamsize(w.out.size()));
        // Flushed while the failure can still be reported; the block's end closes the file before
        // the rename.
        if (!out.flush()) {
            *why = "cannot write " + part.string();
            std::filesystem::remove(part, error);
            return false;
        }
    }
    std::filesystem::rename(part, file, error);
    if (error) {
        *why = "cannot replace " + file.string() + ": " + error.message();
        std::filesystem::remove(part, error);
        return false;
    }
    return true;
}

}  // namespace zv::assets
