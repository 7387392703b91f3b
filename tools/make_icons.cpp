// Writes the application icon made by the game's art code as DIR/zarvella-SIZE.png for
// each size given: `zarvella-icons DIR 16 32 48 …`. The build runs it for the install.

#include <stb_image_write.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "assets/assets.h"

// Sizes are handled one at a time, so icons written before a bad size stay on disk. Exit code 2
// means bad arguments, 1 a failed write.
int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: zarvella-icons DIR SIZE...\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    // With an error code passed in, a failure here does not throw; it shows up when the PNG cannot
    // be written.
    std::filesystem::create_directories(dir, ec);
    for (int i = 2; i < argc; ++i) {
        const std::string_view text = argv[i];
        int size = 0;
        auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), size);
        // The whole argument must be digits: "32px" stops at the p and is refused.
        if (err != std::errc() || end != text.data() + text.size() || size < 8 || size > 1024) {
            std::fprintf(stderr, "zarvella-icons: '%s' is not a size from 8 to 1024\n", argv[i]);
            return 2;
        }
        const zv::engine::TextureData icon = zv::assets::appIcon(size);
        const std::string path = (dir / ("zarvella-" + std::string(text) + ".png")).string();
        // The last argument is the bytes per row, four per pixel: 64 for a 16-pixel icon.
        if (!stbi_write_png(path.c_str(), icon.width, icon.height, 4, icon.rgba.data(),
                            icon.width * 4)) {
            std::fprintf(stderr, "zarvella-icons: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
