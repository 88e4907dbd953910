/*
 * Gathers a camera's fields, transform and optional PostProcessEffect into a CameraView snapshot,
 * and answers size, aspect and coordinate queries through that snapshot. The render target is
 * either handed over by code or looked up from the targetTexture name, and view() resolves it on
 * every call, so a changed name or size shows up in the next snapshot. With no target, the
 * screen's size is used.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/render/PostProcessEffect.h"
#include "engine/render/RenderGlobals.h"
#include "engine/render/Screen.h"

namespace engine {

Camera* Camera::main() {
    Runtime* rt = Runtime::currentOrNull();
    if (!rt) return nullptr;
    for (Camera* c : rt->FindObjectsOfType<Camera>())
        if (c->CompareTag("MainCamera")) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    Runtime* rt = Runtime::currentOrNull();
    return rt ? rt->FindObjectsOfType<Camera>() : std::vector<Camera*>{};
}

// Even a null texture sets the flag, so from then on resolveTarget leaves target_ alone and the
// targetTexture name no longer counts.
void Camera::setTargetTexture(std::shared_ptr<RenderTexture> texture) {
    target_ = std::move(texture);
    targetSetByCode_ = true;
}

void Camera::resolveTarget() {
    if (targetSetByCode_) return;
    if (targetTexture.empty()) {
        target_.reset();
        return;
    }
    if (!target_ || target_->name != targetTexture || target_->width() != targetTextureWidth ||
        target_->height() != targetTextureHeight) {
        if (targetTextureWidth < 1 || targetTextureHeight < 1) {
            runtime().log().error(
                gameObject()->path() +
                ": Camera.targetTextureWidth/Height: " + std::to_string(targetTextureWidth) + "x" +
                std::to_string(targetTextureHeight) + " is not a texture size (using 256x256)");
            // Writing 256 back into both fields means later calls find a valid size, so the error
            // is not logged again on every view().
            targetTextureWidth = targetTextureHeight = 256;
        }
        target_ = RenderGlobals::renderTexture(targetTexture, targetTextureWidth, targetTextureHeight, true);
    }
}

void Camera::onCreate() {
    resolveTarget();
}

CameraView Camera::view() const {
    // The cast lets a const query refresh target_, which must happen before target_ is copied into
    // the view below.
    const_cast<Camera*>(this)->resolveTarget();
    CameraView v;
    const Transform& t = transform();
    v.position = t.position();
    v.rotation = t.rotation();
    v.orthographic = orthographic;
    v.fieldOfView = fieldOfView;
    v.orthographicSize = orthographicSize;
    v.nearClipPlane = nearClipPlane;
    v.farClipPlane = farClipPlane;
    v.clearFlags = clearFlags;
    v.backgroundColor = backgroundColor;
    v.cullingMask = static_cast<uint32_t>(cullingMask);
    v.layerCullDistances = layerCullDistances;
    v.layerCullSpherical = layerCullSpherical;
    v.rect = rect;
    // The view only borrows this pointer; it does not keep the texture alive.
    v.targetTexture = target_.get();
    v.depth = depth;
    v.postProcess = postProcessing;
    v.fog = fog;
    // The component's settings replace the camera's own postProcessing even while the component is
    // disabled; enabled is then false, so there is no fall back to the camera's settings.
    if (const PostProcessEffect* effect = GetComponent<PostProcessEffect>()) {
        v.postProcess = effect->settings;
        v.postProcess.enabled = effect->isActiveAndEnabled();
    }
    return v;
}

int Camera::targetWidth() const {
    return target_ ? target_->width() : Screen::width();
}
int Camera::targetHeight() const {
    return target_ ? target_->height() : Screen::height();
}
int Camera::pixelWidth() const {
    return static_cast<int>(view().pixelRect(targetWidth(), targetHeight()).width);
}
int Camera::pixelHeight() const {
    return static_cast<int>(view().pixelRect(targetWidth(), targetHeight()).height);
}
float Camera::aspect() const {
    return view().aspect(targetWidth(), targetHeight());
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return view().worldToScreenPoint(world, targetWidth(), targetHeight());
}
Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return view().screenToWorldPoint(screen, targetWidth(), targetHeight());
}
Ray Camera::ScreenPointToRay(const Vector3& screen) const {
    return view().screenPointToRay({screen.x, screen.y}, targetWidth(), targetHeight());
}
Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    CameraView v = view();
    Rect r = v.pixelRect(targetWidth(), targetHeight());
    Vector3 s = v.worldToScreenPoint(world, targetWidth(), targetHeight());
    // Maps the viewport to 0..1: with r.x 100 and r.width 200, a screen x of 150 gives 0.25. An
    // empty viewport gives 0 instead of dividing by zero; z passes through unchanged.
    return {r.width > 0 ? (s.x - r.x) / r.width : 0.0f, r.height > 0 ? (s.y - r.y) / r.height : 0.0f, s.z};
}

}  // namespace engine

RV_DEFINE_TYPE(engine::Camera)
