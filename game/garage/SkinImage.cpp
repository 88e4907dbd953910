/*
 * Checks picture bytes from the cheapest test to the dearest: format and size from a probe, then
 * the side limit, then the full decode, and last a reduction to the size asked for. loadFile adds
 * opening the file and a limit on its length, then hands the bytes to decode. A failure returns
 * null with error set; a success leaves error as it was.
 */
#include "game/garage/SkinImage.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "engine/render/ImageProbe.h"

namespace game::skin {

namespace {

// Limits the file as stored, before decoding; only loadFile applies it, not a direct call to
// decode.
constexpr size_t kMaxFileBytes = 16u * 1024u * 1024u;

std::shared_ptr<engine::Texture2D> scaledDown(const std::shared_ptr<engine::Texture2D>& t, int maxSize) {
    int w = t->width(), h = t->height();
    // A picture that already fits, or a limit of 0 or less, returns the same texture without a
    // copy.
    if (maxSize <= 0 || (w <= maxSize && h <= maxSize)) return t;
    // One factor from the longer side keeps the proportions: 4000 × 1000 with a limit of 1024
    // gives 0.256, hence 1024 × 256. The lower bound of 1 keeps a very thin picture from rounding
    // to zero.
    float k = static_cast<float>(maxSize) / static_cast<float>(std::max(w, h));
    int nw = std::max(1, static_cast<int>(std::lround(w * k))),
        nh = std::max(1, static_cast<int>(std::lround(h * k)));
    auto out = std::make_shared<engine::Texture2D>(nw, nh, true);
    std::vector<engine::Color> pixels;
    pixels.reserve(static_cast<size_t>(nw) * static_cast<size_t>(nh));
    // Half a pixel is added so that samples fall on pixel centres: a width of 4 reads at 0.125,
    // 0.375, 0.625 and 0.875.
    for (int y = 0; y < nh; ++y)
        for (int x = 0; x < nw; ++x)
            pixels.push_back(t->getPixelBilinear((x + 0.5f) / static_cast<float>(nw),
                                                 (y + 0.5f) / static_cast<float>(nh)));
    (void)out->setPixels(pixels);
    out->apply();
    return out;
}

}  // namespace

std::shared_ptr<engine::Texture2D> decode(const std::vector<uint8_t>& bytes, int maxSize,
                                          std::string& error) {
    engine::ImageProbe probe = engine::probeImage(bytes);
    if (probe.format == engine::ImageFormat::Unknown) {
        error = "O arquivo não é uma imagem PNG ou JPEG.";
        return nullptr;
    }
    if (probe.width <= 0 || probe.height <= 0) {
        error = "A imagem está danificada e não pôde ser lida.";
        return nullptr;
    }
    // Tested on the probed size, so a small file that declares huge sides is refused before its
    // pixels are decoded.
    if (probe.width > kMaxSide || probe.height > kMaxSide) {
        error = "A imagem é grande demais (" + std::to_string(probe.width) + " × " +
                std::to_string(probe.height) + " pixels; o máximo é " + std::to_string(kMaxSide) + " × " +
                std::to_string(kMaxSide) + ").";
        return nullptr;
    }
    auto t = std::make_shared<engine::Texture2D>(1, 1, true);
    // The decoded size must match the probed one, because the side limit was checked only against
    // the probe.
    if (!t->loadImage(bytes).ok || t->width() != probe.width || t->height() != probe.height) {
        error = "A imagem está danificada e não pôde ser lida.";
        return nullptr;
    }
    t->apply();
    return scaledDown(t, maxSize);
}

std::shared_ptr<engine::Texture2D> loadFile(const std::string& path, int maxSize, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "O arquivo não pôde ser aberto.";
        return nullptr;
    }
    std::vector<uint8_t> bytes;
    char buf[65536];
    while (in) {
        in.read(buf, sizeof buf);
        // The last read usually fails at the end of the file but still delivers a partial block,
        // so gcount bytes are added before the stream is tested again.
        bytes.insert(bytes.end(), buf, buf + in.gcount());
        // Checking after each block stops a long file at most 64 KB past the limit; exactly 16 MB
        // still passes.
        if (bytes.size() > kMaxFileBytes) {
            error = "O arquivo passa de 16 MB.";
            return nullptr;
        }
    }
    return decode(bytes, maxSize, error);
}

}  // namespace game::skin
