// Tells what a picture file is and how large it will be once decoded, from its first bytes alone, so
// bytes from outside (a download, a picked file) are checked before anything decodes them: a small file
// can declare an enormous picture.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

enum class ImageFormat { Unknown, Png, Jpeg };

struct ImageProbe {
    ImageFormat format = ImageFormat::Unknown;
    int width = 0;  // 0 when the header could not be read
    int height = 0;
};

ImageProbe probeImage(const std::vector<uint8_t>& bytes);

}  // namespace engine
