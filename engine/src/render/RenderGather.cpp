/*
 * Takes a snapshot of the scene for one frame: it copies the global settings and then turns the
 * cameras, lights, meshes, lines, particles and flares it finds into plain items. Everything goes
 * into the caller's RenderFrame, which is emptied first, so one frame object can be reused.
 * Components that have nothing to draw are skipped here and add no item.
 */
#include "engine/render/RenderGather.h"

#include "engine/render/Camera.h"
#include "engine/render/LensFlare.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderGlobals.h"

namespace engine {

void RenderGather::gather(Runtime& runtime, RenderFrame& frame) {
    frame.clear();
    frame.settings = RenderGlobals::settings();
    frame.quality = RenderGlobals::quality().current();
    frame.time = static_cast<float>(runtime.time().time);

    for (Camera* c : runtime.FindObjectsOfType<Camera>()) frame.cameras.push_back(c->view());

    // Must come after the settings are copied, or the copy would overwrite it. -1 means that no
    // light in this frame is the sun.
    frame.settings.sun = -1;
    const uint64_t sunObject = RenderGlobals::sunObject();
    for (Light* l : runtime.FindObjectsOfType<Light>()) {
        // The index is taken before the push, so it is the place this light is about to get. If
        // the sun object carries several lights, the last one found wins.
        if (sunObject != 0 && l->gameObject()->id() == sunObject)
            frame.settings.sun = static_cast<int>(frame.lights.size());
        frame.lights.push_back(l->item());
    }

    for (MeshRenderer* r : runtime.FindObjectsOfType<MeshRenderer>()) {
        const MeshFilter* f = r->GetComponent<MeshFilter>();
        const Mesh* mesh = f ? f->sharedMesh() : nullptr;
        if (!mesh || mesh->vertexCount() == 0) continue;
        const auto& materials = r->getMaterials();
        DrawItem d;
        // The frame keeps raw mesh and material pointers, so both must stay alive until the frame
        // has been used.
        d.mesh = mesh;
        d.world = r->transform().localToWorldMatrix();
        d.layer = r->gameObject()->layer();
        d.castShadows = r->castShadows;
        d.receiveShadows = r->receiveShadows;
        const int submeshes = std::max(mesh->subMeshCount(), 1);
        // Each submesh needs a material slot: a mesh with 3 submeshes and 2 materials draws
        // submeshes 0 and 1. The shared fields of d are set once and copied with each push.
        for (int i = 0; i < submeshes && i < static_cast<int>(materials.size()); ++i) {
            if (mesh->triangles(i).empty()) continue;
            d.submesh = i;
            d.material = materials[static_cast<size_t>(i)].get();
            frame.draws.push_back(d);
        }
    }

    for (LineRenderer* l : runtime.FindObjectsOfType<LineRenderer>()) {
        // One point makes no segment.
        if (l->positionCount() < 2) continue;
        frame.lines.emplace_back();
        l->fill(frame.lines.back());
    }

    for (ParticleSystem* p : runtime.FindObjectsOfType<ParticleSystem>()) {
        if (p->particleCount() == 0) continue;
        frame.particles.emplace_back();
        p->fill(frame.particles.back());
    }

    for (LensFlare* f : runtime.FindObjectsOfType<LensFlare>()) {
        // A flare on the same object as a disabled light is hidden with it; a flare without a
        // light is kept.
        if (const Light* l = f->GetComponent<Light>(); l && !l->isActiveAndEnabled()) continue;
        frame.flares.push_back(f->item());
    }
}

}  // namespace engine
