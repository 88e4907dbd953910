// What every texture has: size, sampling state, identity and a version the renderer compares to
// decide on re-uploads. Texture2D holds pixels in memory; RenderTexture is drawn into by cameras.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

enum class TextureWrapMode { Repeat, Clamp, Mirror };
enum class FilterMode { Point, Bilinear, Trilinear };
enum class TextureKind { Texture2D, RenderTexture };

class Texture {
  public:
    virtual ~Texture() = default;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    std::string name;
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;
    FilterMode filterMode = FilterMode::Bilinear;
    // 0 = no anisotropic filtering, 1…16 = level when the quality setting allows it.
    int anisoLevel = 1;

    int width() const { return width_; }
    int height() const { return height_; }
    virtual TextureKind kind() const = 0;
    uint64_t id() const { return id_; }
    uint64_t version() const { return version_; }

  protected:
    Texture(int width, int height);
    void touch() { ++version_; }
    int width_;
    int height_;

  private:
    uint64_t id_;
    uint64_t version_ = 1;
};

}  // namespace engine
