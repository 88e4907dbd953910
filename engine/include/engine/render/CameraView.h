// One camera as the renderer sees it for one frame: pose, projection, what it clears, which layers
// it draws and how far, where on its target it draws and its post-processing. Also the camera maths
// the game needs without a renderer (world↔screen points, rays).
#pragma once

#include <array>
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

class RenderTexture;

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

struct PostProcessSettings {
    bool enabled = false;
    bool colorGrading = true;
    float postExposure = 0.0f;  // stops
    float contrast = 1.0f;      // 1 = unchanged
    float saturation = 1.0f;    // 0 = grey, 1 = unchanged
    Color colorFilter = Color::white();
    bool bloom = true;
    float bloomThreshold = 0.8f;  // brightness where glow starts, 0…1
    float bloomIntensity = 0.6f;
};

struct Ray {
    Vector3 origin;
    Vector3 direction;  // unit length
};

struct CameraView {
    Vector3 position;
    Quaternion rotation;
    bool orthographic = false;
    float fieldOfView = 60.0f;      // vertical, degrees
    float orthographicSize = 5.0f;  // half the view height, m
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 0.0f};
    uint32_t cullingMask = 0xFFFFFFFFu;
    // Per layer: objects farther than this are not drawn; 0 = the far clip plane.
    std::array<float, 32> layerCullDistances{};
    // Distances measured from the camera position instead of along its view direction.
    bool layerCullSpherical = false;
    // Normalized part of the target drawn into (x, y from the bottom-left).
    Rect rect{0, 0, 1, 1};
    // Null = the screen.
    const RenderTexture* targetTexture = nullptr;
    // Cameras draw in increasing depth (those with a target texture first).
    float depth = 0.0f;
    PostProcessSettings postProcess;
    bool fog = true;  // the scene's fog applies to what this camera draws

    Vector3 forward() const { return rotation * Vector3::forward(); }
    Matrix4x4 viewMatrix() const;
    Matrix4x4 projectionMatrix(float aspect) const;
    // Pixel rectangle on a target of that size (the rect clipped to the target).
    Rect pixelRect(int targetWidth, int targetHeight) const;
    float aspect(int targetWidth, int targetHeight) const;
    // Screen pixels from the bottom-left of the target; z = distance in front of the camera (m).
    Vector3 worldToScreenPoint(const Vector3& world, int targetWidth, int targetHeight) const;
    // Inverse of the above; z = distance in front of the camera.
    Vector3 screenToWorldPoint(const Vector3& screen, int targetWidth, int targetHeight) const;
    Ray screenPointToRay(const Vector2& screen, int targetWidth, int targetHeight) const;
};

}  // namespace engine
