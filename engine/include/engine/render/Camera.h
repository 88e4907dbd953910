// A camera on a scene object: perspective or orthographic, what it clears and draws (culling mask,
// per-layer cull distances), where it draws (a viewport rectangle of the screen, or a render texture
// for mirrors and the minimap), its draw order and its post-processing. It works without a window:
// screen points are measured on its target texture or on the Screen size.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/CameraView.h"
#include "engine/render/RenderReflection.h"
#include "engine/render/RenderTexture.h"

namespace engine {

class Camera : public Component {
    RV_COMPONENT(Camera)
  public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view height, m
    int cullingMask = -1;           // bit per layer; -1 = every layer
    // Per layer: farther objects are not drawn; 0 = the far clip plane.
    std::array<float, 32> layerCullDistances{};
    bool layerCullSpherical = false;
    Rect rect{0, 0, 1, 1};  // normalized viewport, from the bottom-left
    // A render texture by name (materials show it by the same name); empty = the screen. It is created
    // at targetTextureWidth × targetTextureHeight.
    std::string targetTexture;
    int targetTextureWidth = 256;
    int targetTextureHeight = 256;
    float depth = 0.0f;  // cameras draw in increasing depth
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 0.0f};
    PostProcessSettings postProcessing;
    // Off for cameras that look at a map or a panel rather than the world (the minimap from high above
    // would sink into the night's fog).
    bool fog = true;

    // The first enabled camera tagged "MainCamera" on an active object, or null.
    static Camera* main();
    // Every enabled camera on an active object, in creation order.
    static std::vector<Camera*> allCameras();

    // The texture this camera draws into (null = the screen).
    const std::shared_ptr<RenderTexture>& renderTarget() const { return target_; }
    // Set by code: draws into `texture` (null = the screen) whatever `targetTexture` says.
    void setTargetTexture(std::shared_ptr<RenderTexture> texture);

    // The pose and settings as the renderer takes them this frame.
    CameraView view() const;
    // Size of what the camera draws on (its target texture or the screen), and its own pixel part.
    int targetWidth() const;
    int targetHeight() const;
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    // Pixels from the bottom-left of the target; z = metres in front of the camera.
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Ray ScreenPointToRay(const Vector3& screen) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;

    void onCreate() override;

  private:
    void resolveTarget();
    std::shared_ptr<RenderTexture> target_;
    bool targetSetByCode_ = false;
};

RV_DESCRIBE(Camera) {
    RV_BASE(Component);
    RV_FIELD(fieldOfView);
    RV_FIELD(nearClipPlane);
    RV_FIELD(farClipPlane);
    RV_FIELD(orthographic);
    RV_FIELD(orthographicSize);
    RV_FIELD(cullingMask);
    RV_FIELD(layerCullDistances);
    RV_FIELD(layerCullSpherical);
    RV_FIELD(rect);
    RV_FIELD(targetTexture);
    RV_FIELD(targetTextureWidth);
    RV_FIELD(targetTextureHeight);
    RV_FIELD(depth);
    RV_FIELD(clearFlags);
    RV_FIELD(backgroundColor);
    RV_FIELD(postProcessing);
    RV_FIELD(fog);
}

}  // namespace engine

RV_EXTERN_TYPE(engine::Camera)
