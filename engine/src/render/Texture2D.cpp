/*
 * Stores an image as rows of 8-bit RGBA pixels, bottom row first, and reads, writes, samples or
 * decodes it. Pixel coordinates pass through the wrap mode, so reads and writes outside the image
 * land on a valid pixel. The pixel array always holds width times height entries, and code that
 * changes the size must change the array with it. The pixel setters change just that array;
 * reinitialize and loadImage, which may change the size, also call touch(). Failures are reported
 * as a RenderResult and sent to the warning sink.
 */
#include "engine/render/Texture2D.h"

#include <stb_image.h>

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/FileAccess.h"

namespace engine {

namespace {
int clampSize(int v, const char* what) {
    if (v < 1 || v > Texture2D::kMaxSize) {
        int c = std::clamp(v, 1, Texture2D::kMaxSize);
        renderWarning(std::string("Texture2D: ") + what + " " + std::to_string(v) + " is outside 1…" +
                      std::to_string(Texture2D::kMaxSize) + "; using " + std::to_string(c));
        return c;
    }
    return v;
}

// Maps any coordinate into 0 to size - 1; size must be at least 1, which clampSize ensures.
int wrap(int v, int size, TextureWrapMode mode) {
    switch (mode) {
        case TextureWrapMode::Clamp:
            return std::clamp(v, 0, size - 1);
        case TextureWrapMode::Mirror: {
            // The image is followed by its mirror image, giving a period of twice the size. With
            // size 4, v = 5 gives m = 5 and returns 2, and v = -1 gives m = 7 and returns 0.
            int period = size * 2;
            int m = ((v % period) + period) % period;
            return m < size ? m : period - 1 - m;
        }
        case TextureWrapMode::Repeat:
        default:
            // The remainder of a negative number is negative in C++, so the size is added before
            // the second one: with size 4, -1 becomes 3.
            return ((v % size) + size) % size;
    }
}

uint8_t toByte(float f) {
    return static_cast<uint8_t>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255.0f));
}
}  // namespace

Color32 Color32::fromColor(const Color& c) {
    return {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)};
}

Texture2D::Texture2D(int width, int height, bool mipChain)
    : Texture(clampSize(width, "width"), clampSize(height, "height")), mipChain_(mipChain) {
    // Uses the clamped members and not the arguments, so that the array matches the stored size.
    // New pixels are transparent black.
    pixels_.assign(static_cast<size_t>(width_) * height_, Color32{0, 0, 0, 0});
}

// Rows are stored one after another. In an image 4 wide, pixel (1, 2) is at 2 * 4 + 1 = 9.
size_t Texture2D::index(int x, int y) const {
    return static_cast<size_t>(wrap(y, height_, wrapMode)) * width_ + wrap(x, width_, wrapMode);
}

void Texture2D::setPixel(int x, int y, const Color& c) {
    pixels_[index(x, y)] = Color32::fromColor(c);
}
Color Texture2D::getPixel(int x, int y) const {
    return pixels_[index(x, y)].toColor();
}
void Texture2D::setPixel32(int x, int y, Color32 c) {
    pixels_[index(x, y)] = c;
}
Color32 Texture2D::getPixel32(int x, int y) const {
    return pixels_[index(x, y)];
}

// The count must match exactly; otherwise no pixel is changed.
RenderResult Texture2D::setPixels(const std::vector<Color>& colors) {
    if (colors.size() != pixels_.size()) {
        return renderFailure("Texture2D '" + name + "': " + std::to_string(colors.size()) +
                             " colours given for " + std::to_string(width_) + "×" + std::to_string(height_) +
                             " pixels");
    }
    std::transform(colors.begin(), colors.end(), pixels_.begin(), Color32::fromColor);
    return {};
}

RenderResult Texture2D::setPixels32(const std::vector<Color32>& colors) {
    if (colors.size() != pixels_.size()) {
        return renderFailure("Texture2D '" + name + "': " + std::to_string(colors.size()) +
                             " colours given for " + std::to_string(width_) + "×" + std::to_string(height_) +
                             " pixels");
    }
    pixels_ = colors;
    return {};
}

std::vector<Color> Texture2D::getPixels() const {
    std::vector<Color> out(pixels_.size());
    std::transform(pixels_.begin(), pixels_.end(), out.begin(), [](Color32 c) { return c.toColor(); });
    return out;
}

void Texture2D::fill(const Color& c) {
    std::fill(pixels_.begin(), pixels_.end(), Color32::fromColor(c));
}

// Blends the four pixels around a point, with u and v running from 0 to 1 across the image.
Color Texture2D::getPixelBilinear(float u, float v) const {
    // Pixel centres lie at half steps, hence the 0.5. With width 4, u = 0.5 gives x = 1.5, an even
    // blend of columns 1 and 2.
    float x = u * width_ - 0.5f, y = v * height_ - 0.5f;
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float fx = x - x0, fy = y - y0;
    // At the borders a neighbour may lie outside and goes through the wrap mode: at u = 0, x0 is
    // -1, which is the last column under Repeat and column 0 under Clamp.
    Color a = getPixel(x0, y0), b = getPixel(x0 + 1, y0), c = getPixel(x0, y0 + 1),
          d = getPixel(x0 + 1, y0 + 1);
    return Color::Lerp(Color::Lerp(a, b, fx), Color::Lerp(c, d, fx), fy);
}

// The old pixels are discarded, not scaled; the new image is transparent black.
void Texture2D::reinitialize(int width, int height) {
    width_ = clampSize(width, "width");
    height_ = clampSize(height, "height");
    pixels_.assign(static_cast<size_t>(width_) * height_, Color32{0, 0, 0, 0});
    touch();
}

// Decodes an image file held in memory and takes over its size. The object is changed only after
// decoding has succeeded, so a failure leaves the earlier image in place.
RenderResult Texture2D::loadImage(const std::vector<uint8_t>& bytes) {
    if (bytes.empty()) return renderFailure("Texture2D '" + name + "': no image bytes to decode");
    // The decoder takes the length as an int, so a larger size could not be passed to it.
    if (bytes.size() > static_cast<size_t>(INT_MAX))
        return renderFailure("Texture2D '" + name + "': image file too large");
    int w = 0, h = 0, channels = 0;
    // The size is read from the header first, so an image too large to use is never decoded.
    if (stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels) &&
        (w > kMaxSize || h > kMaxSize)) {
        return renderFailure("Texture2D '" + name + "': image of " + std::to_string(w) + "×" +
                             std::to_string(h) + " is larger than " + std::to_string(kMaxSize));
    }
    // The flag belongs to the calling thread and stays set after this call.
    stbi_set_flip_vertically_on_load_thread(1);  // rows from the bottom, like the pixel calls
    // The final 4 asks for four channels whatever the file holds, so the copy below can treat the
    // data as RGBA.
    unsigned char* data =
        stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!data) {
        return renderFailure("Texture2D '" + name + "': the image could not be decoded (" +
                             std::string(stbi_failure_reason() ? stbi_failure_reason() : "unknown format") +
                             ")");
    }
    // Checked again because the header query may have failed, in which case the first check was
    // skipped. The decoded data must be freed before returning.
    if (w > kMaxSize || h > kMaxSize) {
        stbi_image_free(data);
        return renderFailure("Texture2D '" + name + "': image of " + std::to_string(w) + "×" +
                             std::to_string(h) + " is larger than " + std::to_string(kMaxSize));
    }
    width_ = w;
    height_ = h;
    pixels_.resize(static_cast<size_t>(w) * h);
    // Relies on Color32 being exactly four bytes in the order red, green, blue, alpha.
    std::copy_n(reinterpret_cast<const Color32*>(data), pixels_.size(), pixels_.data());
    stbi_image_free(data);
    touch();
    return {};
}

RenderResult Texture2D::loadImageFile(const std::string& path) {
    std::string text, why;
    if (!readRegularFile(path, kMaxDataFileBytes, text, why))
        return renderFailure("Texture2D: image file '" + path + "' " + why);
    std::vector<uint8_t> bytes(text.begin(), text.end());
    auto r = loadImage(bytes);
    // Adds the path to the returned message, since loadImage knows only the texture's name.
    if (!r) r.message = "'" + path + "': " + r.message;
    return r;
}

}  // namespace engine
