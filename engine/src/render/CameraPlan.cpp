/*
 * Decides which cameras are drawn in a frame and in what order. Screen cameras wholly hidden under
 * a later opaque one are dropped. Texture cameras are kept only if a camera already found to be in
 * use shows their picture large enough, and the texture's redraw interval has passed. The caller's
 * lastDrawn map carries redraw times between frames, so make both reads and updates it.
 */
#include "engine/render/CameraPlan.h"

#include <algorithm>
#include <cmath>

#include "engine/render/FrameCuller.h"
#include "engine/render/RenderTexture.h"

namespace engine {

namespace {

struct PixelRect {
    float x0, y0, x1, y1;
    float area() const { return std::max(0.0f, x1 - x0) * std::max(0.0f, y1 - y0); }
    bool covers(const PixelRect& o) const { return x0 <= o.x0 && y0 <= o.y0 && x1 >= o.x1 && y1 >= o.y1; }
};

// Rounds the edges, not the size, so neighbouring viewports agree on a shared edge: x 0.4 with
// width 10.3 becomes 0 to 11.
PixelRect pixels(const CameraView& c, int width, int height) {
    Rect r = c.pixelRect(width, height);
    return {std::round(r.x), std::round(r.y), std::round(r.x + r.width), std::round(r.y + r.height)};
}

bool opaque(const CameraView& c) {
    return c.clearFlags == CameraClearFlags::Skybox || c.clearFlags == CameraClearFlags::SolidColor;
}

int targetWidth(const CameraView& c, int width) {
    return c.targetTexture ? c.targetTexture->width() : width;
}
int targetHeight(const CameraView& c, int height) {
    return c.targetTexture ? c.targetTexture->height() : height;
}

// How tall (pixels) the box shows in the camera's viewport, or 0 when the camera does not draw it.
float shownHeight(const CameraView& c, const Frustum& fr, float viewportHeight, const Bounds& wb, int layer,
                  float drawDistance) {
    if (!FrameCuller::withinDistance(c, wb, layer, drawDistance) || !fr.intersects(wb)) return 0;
    // Uses the box's full diagonal, so the result does not depend on how the box is turned and
    // tends to overstate its height. With orthographicSize 5, a diagonal of 2 in a 600 pixel
    // viewport gives 2 / 10 * 600 = 120.
    float size = 2.0f * wb.extents.magnitude();
    if (c.orthographic) return size / (2.0f * std::max(c.orthographicSize, 1e-4f)) * viewportHeight;
    // A box can be in view while its centre is behind the camera; clamping to the near plane keeps
    // the depth from going negative.
    float depth = std::max(Vector3::Dot(wb.center - c.position, c.forward()), c.nearClipPlane);
    float halfHeight = depth * std::tan(c.fieldOfView * 0.5f * Mathf::Deg2Rad);
    if (!(halfHeight > 0)) return 0;
    return size / (2.0f * halfHeight) * viewportHeight;
}

}  // namespace

// The plan holds pointers into frame.cameras, so the frame must outlive it and that list must not
// change meanwhile.
CameraPlan CameraPlan::make(const RenderFrame& frame, int width, int height, int64_t frameNumber,
                            std::unordered_map<const RenderTexture*, int64_t>& lastDrawn) {
    CameraPlan plan;
    std::vector<const CameraView*> cams;
    for (const auto& c : frame.cameras) cams.push_back(&c);
    // Texture cameras come first so their pictures are drawn before the screen cameras that show
    // them. The stable sort keeps the frame's order among equal depths.
    std::stable_sort(cams.begin(), cams.end(), [](const CameraView* a, const CameraView* b) {
        bool ta = a->targetTexture != nullptr, tb = b->targetTexture != nullptr;
        if (ta != tb) return ta;
        return a->depth < b->depth;
    });

    // Screen cameras that stay visible, and among them the one the player looks through.
    std::vector<const CameraView*> screen, textured;
    for (size_t i = 0; i < cams.size(); ++i) {
        const CameraView* c = cams[i];
        if (c->targetTexture) {
            textured.push_back(c);
            continue;
        }
        PixelRect r = pixels(*c, width, height);
        bool hidden = false;
        // Only cameras later in the order can paint over this one, so the search starts at i + 1.
        // The area test stops an empty viewport from hiding anything.
        for (size_t j = i + 1; j < cams.size() && !hidden; ++j)
            hidden = !cams[j]->targetTexture && opaque(*cams[j]) &&
                     pixels(*cams[j], width, height).area() > 0 && pixels(*cams[j], width, height).covers(r);
        if (hidden) {
            ++plan.covered;
            continue;
        }
        screen.push_back(c);
        // Picks the largest visible viewport; on equal areas the camera drawn later wins.
        if (!plan.shadowCamera || pixels(*plan.shadowCamera, width, height).area() <= r.area())
            plan.shadowCamera = c;
    }

    // Texture cameras whose image a drawn camera shows, found outwards from the screen (a mirror seen in
    // another mirror counts too).
    std::vector<const CameraView*> seeing = screen;
    std::vector<const CameraView*> needed;
    std::vector<bool> taken(textured.size(), false);
    const float drawDistance = frame.quality.drawDistance;
    // The list grows while it is walked, so this must go by index. It ends because taken lets each
    // texture camera be added only once.
    for (size_t k = 0; k < seeing.size(); ++k) {
        const CameraView& c = *seeing[k];
        int tw = targetWidth(c, width), th = targetHeight(c, height);
        Rect pr = c.pixelRect(tw, th);
        if (!(pr.width > 0) || !(pr.height > 0)) continue;
        Frustum fr = Frustum::fromMatrix(c.projectionMatrix(pr.width / pr.height) * c.viewMatrix());
        for (size_t t = 0; t < textured.size(); ++t) {
            if (taken[t]) continue;
            const RenderTexture* target = textured[t]->targetTexture;
            // A picture never drawn is drawn the first time it shows at all, so a small mirror is not
            // left blank; after that it is kept up only while it shows big enough to matter.
            const bool drawnBefore = lastDrawn.count(target) > 0;
            // A 256 pixel high texture that was drawn before needs an object at least 64 pixels
            // tall showing it; a new one needs just more than nothing.
            float least = drawnBefore ? 0.25f * static_cast<float>(target->height()) : 1e-6f;
            for (const DrawItem& d : frame.draws) {
                if (!d.material || !d.mesh) continue;
                if (d.material->mainTexture.get() != target && d.material->normalMap.get() != target)
                    continue;
                if (shownHeight(c, fr, pr.height, d.mesh->bounds().transformed(d.world), d.layer,
                                drawDistance) < least)
                    continue;
                taken[t] = true;
                break;
            }
            if (!taken[t]) continue;
            // Every camera drawing into that texture is needed; each also sees the scene.
            for (size_t u = t; u < textured.size(); ++u)
                if (textured[u]->targetTexture == target) {
                    taken[u] = true;
                    seeing.push_back(textured[u]);
                }
        }
    }
    const int interval = std::max(1, frame.quality.renderTextureInterval);
    std::vector<const RenderTexture*> due;
    for (size_t t = 0; t < textured.size(); ++t) {
        const RenderTexture* target = textured[t]->targetTexture;
        bool isDue = false;
        if (taken[t]) {
            // Cameras sharing a texture follow the decision made for the first of them, so they
            // are redrawn together.
            if (std::find(due.begin(), due.end(), target) != due.end()) {
                isDue = true;
            } else {
                auto it = lastDrawn.find(target);
                // With an interval of 3, a texture drawn at frame 10 is due again at 13. A frame
                // number below the stored one also counts as due, so a restarted counter cannot
                // freeze the picture.
                isDue =
                    it == lastDrawn.end() || frameNumber - it->second >= interval || frameNumber < it->second;
                if (isDue) due.push_back(target);
            }
        }
        // unseen counts texture cameras skipped for either reason: not shown large enough, or
        // still waiting for their interval.
        if (isDue)
            needed.push_back(textured[t]);
        else
            ++plan.unseen;
    }
    // Textures that were not due keep their old frame number, so the interval runs from the last
    // planned drawing.
    for (const RenderTexture* t : due) lastDrawn[t] = frameNumber;

    plan.cameras = needed;
    plan.cameras.insert(plan.cameras.end(), screen.begin(), screen.end());
    // With no screen camera left, the first texture camera stands in; shadowCamera stays null only
    // when nothing is drawn.
    if (!plan.shadowCamera && !plan.cameras.empty()) plan.shadowCamera = plan.cameras.front();
    return plan;
}

}  // namespace engine
