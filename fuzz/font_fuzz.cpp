// The font loader on any bytes: a file it accepts must also lay out and draw text.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/font.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    auto font = zv::engine::Font::fromMemory(std::vector<unsigned char>(data, data + size), &error);
    if (!font) return 0;
    const zv::Color white[4] = {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}};
    zv::engine::DrawList list;
    (void)font->measure("LEVEL 12 COMPLETED\n\xe2\x80\xa6 \xc3\xa9", 48);
    font->draw(list, "Need 250", zv::Rect{0, 0, 400, 100}, 48, zv::TextAlign::MiddleCenter, white);
    return 0;
}
