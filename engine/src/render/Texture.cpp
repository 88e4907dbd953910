/*
 * Numbers textures from an atomic counter starting at 1, so construction on several threads gives
 * distinct ids.
 */
#include "engine/render/Texture.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<uint64_t> nextTextureId{1};
}

Texture::Texture(int width, int height) : width_(width), height_(height), id_(nextTextureId++) {}

}  // namespace engine
