#pragma once
// QR codes, for an address a phone's camera opens.

#include <optional>
#include <string_view>
#include <vector>

namespace zv::QrCode {

// The square of modules, row by row from the top, true for dark. A reader needs a light
// margin of four modules around it.
struct Matrix {
    int size = 0;
    std::vector<bool> dark;
    bool at(int x, int y) const { return dark[static_cast<std::size_t>(y * size + x)]; }
};

// The QR code of `text` (byte mode, medium error correction), or nothing when it does not fit.
std::optional<Matrix> encode(std::string_view text);

}  // namespace zv::QrCode
