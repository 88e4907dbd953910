/*
 * Lays tyre marks as one strip mesh per wheel, used as a ring: each new mark writes two vertices
 * and, when it continues a strip, two triangles joining them to the pair before, so a full ring
 * overwrites its oldest marks. Buffers must be set up before the meshes, which take their size
 * from CacheSize. On each pass slip, speed and surface decide whether a wheel marks, and its
 * generateSkidBool remembers whether its strip is still open. The vertex and index buffers on the
 * vehicle are scratch space shared by the wheels, refilled for the wheel in hand before each
 * write.
 */
#include "game/presentation/VehicleSkidMarks.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/MaterialAsset.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "game/presentation/SurfaceMatch.h"
#include "game/vehicle/VehicleSceneLink.h"

namespace game {

using engine::Color;
using engine::Mesh;
using engine::Vector2;
using engine::Vector3;
using engine::Mathf::Clamp;

VehicleSkidMarks::VehicleSkidMarks()
    : VehiclePresentationPart("VehicleSkidMarks", Seat::NextToVehicle, "no tyre marks.") {}

void VehicleSkidMarks::setUpSkidMarkBuffers(RodoVehicleController& v) {
    if (&v != vehicle_) return;
    v.CacheSize = CacheSizeFor(v._skidMarks.maxTrailLength, v.CacheSize);
    const size_t n = static_cast<size_t>(v.CacheSize);
    // Created once at full size; every wheel's write reuses them.
    v.vertices.clear();
    v.vertices.reserve(n);
    v.normals.clear();
    v.normals.reserve(n);
    v.colors.clear();
    v.colors.reserve(n);
    v.uv.clear();
    v.uv.reserve(n);
    v.tris.clear();
    // Each pair of vertices owns one quad of six indices, hence three indices per vertex.
    v.tris.reserve(3 * n);
    triScratch_.reserve(3 * n);
    // One last point per wheel: 0 to 3 for the main wheels in the order used by
    // CheckGroundForSKidMarks, then the extra wheels from 4. GenerateSkidMarks refuses an index
    // beyond this size.
    v.lastPoint.assign(4 + v._wheels.extraWheels.size(), Vector3{});
}

void VehicleSkidMarks::setUpSkidMarks(RodoVehicleController& v) {
    if (&v == vehicle_) SetSkidMarksValues();
}

void VehicleSkidMarks::skidMarks(RodoVehicleController& v) {
    if (&v != vehicle_) return;
    // The vehicle asks every frame whether or not this component is on. Switched off (a truck carried by
    // the ferry, braked while the deck moves it) it lays nothing, and each wheel's next mark starts a
    // strip of its own instead of joining the last one across the gap.
    if (!enabled()) {
        for (WheelClass* w : wheels()) w->generateSkidBool = false;
        return;
    }
    CheckGroundForSKidMarks();
}

// The size counts vertices, so 1200 holds 600 pairs across the trail. A value outside the enum
// keeps the current size.
int VehicleSkidMarks::CacheSizeFor(VehicleSkidMarksClass::SizeEnum size, int current) {
    switch (size) {
        case VehicleSkidMarksClass::SizeEnum::_600:
            return 600;
        case VehicleSkidMarksClass::SizeEnum::_1200:
            return 1200;
        case VehicleSkidMarksClass::SizeEnum::_2400:
            return 2400;
        case VehicleSkidMarksClass::SizeEnum::_4800:
            return 4800;
        case VehicleSkidMarksClass::SizeEnum::_7200:
            return 7200;
        case VehicleSkidMarksClass::SizeEnum::_9600:
            return 9600;
    }
    return current;
}

std::vector<WheelClass*> VehicleSkidMarks::wheels() const {
    std::vector<WheelClass*> out;
    VehicleWheelsClass& w = vehicle_->_wheels;
    for (WheelClass* m : {&w.rightFrontWheel, &w.leftFrontWheel, &w.rightRearWheel, &w.leftRearWheel})
        out.push_back(m);
    for (WheelClass& e : w.extraWheels) out.push_back(&e);
    return out;
}

engine::Mesh* VehicleSkidMarks::meshOf(const WheelClass& wheel) const {
    engine::GameObject* o = wheel.rendSKDmarks;
    if (!o || !runtime().isAlive(o)) return nullptr;
    auto* f = o->GetComponent<engine::MeshFilter>();
    return f ? f->mesh() : nullptr;
}

// The pattern varies only by row, and the rows run across the tyre because a mark's two vertices
// have v at 0 and 1. Edge rows are faint and groove rows stronger; with no variation along x,
// stretching along the trail does not show.
std::shared_ptr<engine::Texture2D> VehicleSkidMarks::GenerateTextureAndNormalMap(bool isTexture) {
    auto tex = std::make_shared<engine::Texture2D>(32, 32, false);
    tex->fill(Color{1, 1, 1, 1});
    const Color edge = isTexture ? Color{1, 1, 1, 0.15f} : Color{0, 0, 0, 0.5f};
    const Color groove = isTexture ? Color{1, 1, 1, 0.6f} : Color{0, 0, 0, 1};
    for (int x = 0; x < 32; ++x) {
        for (int y : {0, 1, 30, 31}) tex->setPixel(x, y, edge);
        for (int y : {6, 7, 15, 16, 24, 25}) tex->setPixel(x, y, groove);
    }
    tex->apply();
    return tex;
}

void VehicleSkidMarks::SetSkidMarksValues() {
    if (!vehicle_) return;
    RodoVehicleController& v = *vehicle_;
    const VehicleSkidMarksClass& S = v._skidMarks;
    material_.reset();
    if (engine::GameObject* custom = S.customMaterial; custom && runtime().isAlive(custom)) {
        if (auto* asset = custom->GetComponent<engine::MaterialAsset>())
            material_ = asset->sharedMaterial();
        else
            runtime().log().warning(gameObject()->path() + ": '_skidMarks.customMaterial' (" +
                                    custom->path() +
                                    ") has no MaterialAsset; the generated mark material is used.");
    }
    // Reached with no custom material, or with one that could not be obtained. The wheels all
    // share the resulting material, so per-mark differences have to go into the vertex colours.
    if (!material_) {
        material_ = std::make_shared<engine::Material>(engine::Shader::Find(v.skidMarksShader));
        material_->name = "SkidMarks " + gameObject()->name;
        material_->mainTexture = GenerateTextureAndNormalMap(true);
        material_->setTexture("_NormalMap", GenerateTextureAndNormalMap(false));
        material_->setFloat("_NormFactor", S.normalMapIntensity);
        material_->setFloat("_Glossiness", S.smoothness);
        material_->setFloat("_Metallic", S.metallic);
    }
    material_->color = Color{S.standardColor.r, S.standardColor.g, S.standardColor.b, S.standardOpacity};
    for (WheelClass* w : wheels()) {
        if (!w->wheelCollider) continue;
        GerarRendRef(material_, w->wheelCollider->gameObject()->name);
        // GerarRendRef returns the mesh, so the object that carries it is collected through
        // lastMade_.
        w->rendSKDmarks = lastMade_;
    }
}

engine::Mesh* VehicleSkidMarks::GerarRendRef(const std::shared_ptr<engine::Material>& skdMaterial,
                                             const std::string& wheelName) {
    RodoVehicleController& v = *vehicle_;
    // The strips hang under the scene controller, or under nothing, rather than under the vehicle,
    // so laid marks do not travel with it.
    engine::Transform* parent =
        v._sceneController && !v._sceneController->isDestroyed() ? &v._sceneController->transform() : nullptr;
    engine::GameObject* o =
        runtime().CreateGameObject("SkidMesh " + wheelName + " " + gameObject()->name, parent);
    auto mesh = std::make_shared<Mesh>();
    mesh->name = o->name;
    // The ring starts at full size with every index on vertex 0 and clear colours, so it draws
    // nothing until marks are laid. GenerateSkidMarks replaces entries in place and relies on
    // these sizes.
    const size_t n = static_cast<size_t>(v.CacheSize);
    (void)mesh->setVertices(std::vector<Vector3>(n));
    (void)mesh->setNormals(std::vector<Vector3>(n));
    (void)mesh->setUV(std::vector<Vector2>(n));
    (void)mesh->setColors(std::vector<Color>(n, Color{0, 0, 0, 0}));
    (void)mesh->setTriangles(std::vector<int>(3 * n, 0));
    mesh->markDynamic();
    auto* filter = o->AddComponent<engine::MeshFilter>();
    filter->dynamic = true;
    filter->setMesh(mesh);
    auto* renderer = o->AddComponent<engine::MeshRenderer>();
    renderer->castShadows = false;
    renderer->setSharedMaterial(skdMaterial);
    lastMade_ = o;
    return mesh.get();
}

// Advances the mesh's write position by one pair, so it must be called once per mark. Adding V
// keeps the result at V or above, so looking back four vertices never goes negative: with 1200
// vertices the first call gives 1202, the second 1204, and after 2398 it returns to 1200.
int VehicleSkidMarks::GetCurrentVerticeIndexForMesh(Mesh* mesh) {
    const int V = mesh ? mesh->vertexCount() : 0;
    if (V <= 0) return 0;
    int& stored = currentIndexes_[mesh];
    stored = (stored + 2) % V + V;
    return stored;
}

void VehicleSkidMarks::CheckGroundForSKidMarks() {
    if (!vehicle_) return;
    RodoVehicleController& v = *vehicle_;
    VehicleWheelsClass& W = v._wheels;
    WheelClass* main[4] = {&W.rightFrontWheel, &W.leftFrontWheel, &W.rightRearWheel, &W.leftRearWheel};
    const bool grounded[4] = {v.wheelFDIsGrounded, v.wheelFEIsGrounded, v.wheelTDIsGrounded,
                              v.wheelTEIsGrounded};
    const auto mark = [&](WheelClass& w, bool isGrounded, int index) {
        if (!w.wheelCollider) return;
        // A wheel off the ground skips the call and gets false, which closes its strip; the next
        // contact then starts a new one.
        w.generateSkidBool = isGrounded && GenerateSkidMarks(w.wheelCollider, w.wheelWorldPosition, meshOf(w),
                                                             w.generateSkidBool, w.skidMarkShift, index,
                                                             w.useCustomBrandWidth, w.customBrandWidth);
    };
    for (int i = 0; i < 4; ++i) mark(*main[i], grounded[i], i);
    for (size_t i = 0; i < W.extraWheels.size(); ++i) {
        WheelClass& w = W.extraWheels[i];
        if (w.wheelCollider) mark(w, w.wheelCollider->isGrounded(), 4 + static_cast<int>(i));
    }
}

// Returns whether the wheel's strip is open after this call, not whether anything was written. The
// caller passes the result back as generateBool next time, and false makes the next mark start a
// separate strip.
bool VehicleSkidMarks::GenerateSkidMarks(engine::WheelCollider* wheelCollider, const Vector3& wheelPos,
                                         Mesh* wheelSkidMesh, bool generateBool, float lateralDisplacement,
                                         int indexLastMark, bool customWidthBool, float customWidthFloat) {
    RodoVehicleController& v = *vehicle_;
    const VehicleSkidMarksClass& S = v._skidMarks;
    engine::WheelHit hit;
    if (!wheelCollider || !wheelSkidMesh || !wheelCollider->isGrounded() || !wheelCollider->GetGroundHit(hit))
        return false;
    if (indexLastMark < 0 || static_cast<size_t>(indexLastMark) >= v.lastPoint.size()) return false;
    const float s = S.sensibility > 0 ? S.sensibility : 2.8f;
    const float fs = S.forwordSensibility;

    const Vector3 up = wheelCollider->transform().TransformDirection(Vector3::up());
    const Vector3 p = wheelPos - up * (wheelCollider->radius * v.vehicleScale);
    const Vector3 n = hit.normal;
    const Vector3 f = hit.forwardDir;
    const Vector3 d = hit.sidewaysDir;
    float c = std::max(std::fabs(hit.sidewaysSlip), std::fabs(hit.forwardSlip * fs));

    const float w = customWidthBool ? customWidthFloat : S.standardBrandWidth;
    engine::Rigidbody* body = wheelCollider->attachedRigidbody();
    const Vector3 vel = body ? body->velocity().normalized() : Vector3{};
    // Half the mark's width as a vector. Rolling straight with width 0.3 and scale 1 gives 0.15 to
    // each side; sliding fully sideways gives 0.03 along the wheel's forward axis instead. Without
    // a body it is zero and both vertices coincide.
    const Vector3 e = d * (w * v.vehicleScale / 2 * Vector3::Dot(vel, f)) -
                      f * (w * v.vehicleScale * 0.1f * Vector3::Dot(vel, d));

    // Locked at speed, spinning while pulling away, or locked outright: a full mark whatever the slip.
    const float rpm = wheelCollider->rpm();
    // The value 10 passes the slip threshold below for ordinary sensibilities and clamps to full
    // strength. With s at 2.8 this case needs more than about 26.8 km/h and under about 1.07 rpm.
    if (v.KMh > 75.0f / s && std::fabs(rpm) < 3.0f / s) c = 10;
    if (v.KMh < Clamp(s, 1.0f, 3.0f) * 20.0f && std::fabs(hit.forwardSlip * fs) > 1.2f / s) c = 10;
    if (std::fabs(rpm) < 5 && v.KMh > 5) c = 10;

    const OtherGroundClass* special = nullptr;
    // The first matching surface wins, so the order of otherGround matters. Its continuousMarking
    // lets a wheel leave marks without slipping.
    for (const OtherGroundClass& g : S.otherGround)
        if (SurfaceMatches(v, hit, g.groundTag, g.physicMaterial, g.terrainTextureIndices)) {
            special = &g;
            break;
        }
    if (special && special->continuousMarking) c = 10;
    // At s of 2.8, slip below about 0.36 leaves no mark and closes the strip.
    if (c < 1.0f / s) return false;

    const Vector3 L = v.lastPoint[static_cast<size_t>(indexLastMark)];
    const float q = (L - p - e).sqrMagnitude();
    // q is a squared distance, so 0.1 means about 0.32 units. Too close to the last mark, nothing
    // is written, but true keeps the strip open for the next pair.
    if (generateBool && q < 0.1f) return true;

    wheelSkidMesh->getVertices(v.vertices);
    wheelSkidMesh->getNormals(v.normals);
    // A mesh met for the first time holds its whole ring (made so, or handed in by the caller).
    std::vector<int>& ring = rings_[wheelSkidMesh->id()];
    if (ring.empty()) wheelSkidMesh->getTriangles(ring, 0);
    v.tris.assign(ring.begin(), ring.end());
    wheelSkidMesh->getColors(v.colors);
    wheelSkidMesh->getUVs(v.uv);
    const int nv = static_cast<int>(v.vertices.size());
    const int nt = static_cast<int>(v.tris.size());
    // The write below reaches back four vertices and touches twelve indices ahead, so smaller or
    // mismatched buffers are refused before the write position advances.
    if (nv < 4 || nt < 12 || static_cast<int>(v.normals.size()) != nv ||
        static_cast<int>(v.colors.size()) != nv || static_cast<int>(v.uv.size()) != nv)
        return false;
    const auto wv = [nv](int i) { return static_cast<size_t>(GetRepeatedArrayIndex(nv, i)); };
    const auto wt = [nt](int i) { return static_cast<size_t>(GetRepeatedArrayIndex(nt, i % nt)); };

    const int k = GetCurrentVerticeIndexForMesh(wheelSkidMesh);
    const size_t a = wv(k - 1);
    const size_t b = wv(k - 2);
    // Raises the mark off the ground along its normal, so the two surfaces do not fight for the
    // same depth, and shifts it sideways by the wheel's own offset.
    const Vector3 lift = n * S.groundDistance + d * lateralDisplacement;
    v.vertices[a] = p + lift - e;
    v.vertices[b] = p + lift + e;
    v.normals[a] = v.normals[b] = n;

    // Slip between the threshold and 1 fades the mark: 0.5 with an opacity of 0.8 gives an alpha
    // of 0.4.
    const float i = Clamp(c, 0.0f, 1.0f);
    const Color col = special ? Color{special->color.r, special->color.g, special->color.b,
                                      Clamp(i * special->opacity, 0.01f, 1.0f)}
                              : Color{S.standardColor.r, S.standardColor.g, S.standardColor.b,
                                      Clamp(i * S.standardOpacity, 0.01f, 1.0f)};
    v.colors[a] = v.colors[b] = col;

    // Cut the trail just ahead of the write position, so the newest quad never joins the oldest.
    const int cut = v.tris[wt(3 * k + 11)];
    // With 1200 vertices and k at 1202 the new quad owns slots 0 to 5 and this empties slots 6 to
    // 17, the next two quads. Twelve equal indices make four triangles without area.
    for (int j = 0; j < 12; ++j) v.tris[wt(3 * k + j)] = cut;

    // A continued strip fills its six slots with two triangles between the previous pair and this
    // one. A new strip leaves them as the previous mark's cut left them, empty, and that is the
    // gap between strips.
    if (generateBool) {
        v.tris[wt(3 * k - 6)] = static_cast<int>(wv(k - 2));
        v.tris[wt(3 * k - 5)] = static_cast<int>(wv(k - 4));
        v.tris[wt(3 * k - 4)] = static_cast<int>(wv(k - 3));
        v.tris[wt(3 * k - 3)] = static_cast<int>(wv(k - 3));
        v.tris[wt(3 * k - 2)] = static_cast<int>(wv(k - 1));
        v.tris[wt(3 * k - 1)] = static_cast<int>(wv(k - 2));
        // Only u grows along the trail; v is inherited from the previous pair, so each side keeps
        // its 0 or 1.
        v.uv[a] = v.uv[wv(k - 3)] + Vector2{0.01f * q, 0};
        v.uv[b] = v.uv[wv(k - 4)] + Vector2{0.01f * q, 0};
    } else {
        v.uv[a] = {0, 0};
        v.uv[b] = {0, 1};
    }
    v.lastPoint[static_cast<size_t>(indexLastMark)] = v.vertices[a];

    (void)wheelSkidMesh->setVertices(v.vertices);
    (void)wheelSkidMesh->setNormals(v.normals);
    ring.assign(v.tris.begin(), v.tris.end());
    // The mesh draws the laid trail only: a triangle with two corners on one vertex fills no pixel.
    triScratch_.clear();
    for (size_t t = 0; t + 2 < v.tris.size(); t += 3) {
        const int x = v.tris[t], y = v.tris[t + 1], z = v.tris[t + 2];
        if (x != y && y != z && x != z) triScratch_.insert(triScratch_.end(), {x, y, z});
    }
    (void)wheelSkidMesh->setTriangles(triScratch_, 0, false);
    (void)wheelSkidMesh->setColors(v.colors);
    (void)wheelSkidMesh->setUV(v.uv);
    // Marks spread over the ground as the vehicle drives, and outdated bounds could get a visible
    // trail culled.
    wheelSkidMesh->recalculateBounds();
    return true;
}

}  // namespace game
