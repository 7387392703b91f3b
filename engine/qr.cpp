// QR codes made with libqrencode.

#include <qrencode.h>

#include <string>

#include "platform/qr.h"

namespace zv::QrCode {

std::optional<Matrix> encode(std::string_view text) {
    const std::string data(text);
    // Medium correction: a code on a screen is read whole, and a smaller code is read from
    // further away.
    QRcode* code =
        QRcode_encodeData(static_cast<int>(data.size()),
                          reinterpret_cast<const unsigned char*>(data.data()), 0, QR_ECLEVEL_M);
    if (!code) return std::nullopt;
    Matrix m;
    m.size = code->width;
    m.dark.resize(static_cast<std::size_t>(m.size) * static_cast<std::size_t>(m.size));
    for (std::size_t i = 0; i < m.dark.size(); ++i) m.dark[i] = code->data[i] & 1;
    QRcode_free(code);
    return m;
}

}  // namespace zv::QrCode
