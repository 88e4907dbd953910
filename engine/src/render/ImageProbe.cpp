/*
 * Finds the pixel size of a PNG or JPEG from its header bytes without decoding the picture. The
 * leading signature selects the parser, and a recognised image whose size cannot be read keeps its
 * format with the size left at its default. The big-endian readers do no bounds checks, so each
 * caller tests the length first.
 */
#include "engine/render/ImageProbe.h"

#include <cstddef>

namespace engine {

namespace {

uint32_t be32(const std::vector<uint8_t>& b, size_t i) {
    return (uint32_t{b[i]} << 24) | (uint32_t{b[i + 1]} << 16) | (uint32_t{b[i + 2]} << 8) | b[i + 3];
}

int be16(const std::vector<uint8_t>& b, size_t i) {
    return (b[i] << 8) | b[i + 1];
}

ImageProbe png(const std::vector<uint8_t>& b) {
    ImageProbe p;
    p.format = ImageFormat::Png;
    // The first chunk is IHDR: length, type, then width and height.
    if (b.size() >= 24 && b[12] == 'I' && b[13] == 'H' && b[14] == 'D' && b[15] == 'R') {
        uint32_t w = be32(b, 16), h = be32(b, 20);
        if (w > 0 && h > 0 && w <= 0x7fffffff && h <= 0x7fffffff) {
            p.width = static_cast<int>(w);
            p.height = static_cast<int>(h);
        }
    }
    return p;
}

ImageProbe jpeg(const std::vector<uint8_t>& b) {
    ImageProbe p;
    p.format = ImageFormat::Jpeg;
    size_t i = 2;
    while (i + 1 < b.size()) {
        if (b[i] != 0xFF) return p;  // lost sync: no size
        uint8_t m = b[i + 1];
        if (m == 0xFF) {  // fill byte
            ++i;
            continue;
        }
        if (m == 0xD8 || m == 0x01 || (m >= 0xD0 && m <= 0xD7)) {  // markers without a length
            i += 2;
            continue;
        }
        if (m == 0xD9 || m == 0xDA) return p;  // end, or the image data before any frame header
        if (i + 3 >= b.size()) return p;
        // The length counts its own two bytes but not the marker, so anything below 2 is damaged.
        // A segment at offset 2 with length 16 is followed by the next marker at 20.
        int length = be16(b, i + 2);
        if (length < 2) return p;
        // C0 to CF are frame headers except C4 (Huffman tables), C8 (reserved) and CC (arithmetic
        // coding setup).
        bool frame = m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
        if (frame) {
            if (i + 8 >= b.size()) return p;
            // After the marker and length comes one precision byte, then height before width.
            p.height = be16(b, i + 5);
            p.width = be16(b, i + 7);
            return p;
        }
        i += 2 + static_cast<size_t>(length);
    }
    return p;
}

}  // namespace

ImageProbe probeImage(const std::vector<uint8_t>& bytes) {
    static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (bytes.size() >= 8) {
        bool isPng = true;
        for (int i = 0; i < 8; ++i) isPng = isPng && bytes[static_cast<size_t>(i)] == kPng[i];
        if (isPng) return png(bytes);
    }
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) return jpeg(bytes);
    return {};
}

}  // namespace engine
