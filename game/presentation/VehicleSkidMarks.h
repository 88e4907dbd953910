// Tyre marks of one vehicle. Each wheel owns one dynamic mesh in the world, used as a ring buffer of
// mark cross-sections: every frame a sliding, spinning or locked wheel (or any rolling wheel on a surface
// that marks continuously) writes two vertices across its track and two triangles joining them to the
// previous pair, overwriting the oldest part of its trail and cutting the trail just ahead. The meshes
// are children of the scene controller's object, so the marks stay where they were laid. The whole ring
// of triangles (cut and unused places included) is kept here; the mesh itself holds only the triangles
// of the laid trail, so the GL never sets up the thousands of empty ones of a short trail. It sits on the
// vehicle's root object next to `RodoVehicleController` and joins the vehicle's presentation when created.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture2D.h"
#include "game/presentation/VehiclePresentationPart.h"
#include "game/vehicle/RodoVehicleController.h"

namespace game {

class VehicleSkidMarks : public VehiclePresentationPart {
    RV_COMPONENT(VehicleSkidMarks)
  public:
    VehicleSkidMarks();

    // Vertices per wheel for a trail length setting, or `current` for a value outside the list.
    static int CacheSizeFor(VehicleSkidMarksClass::SizeEnum size, int current);
    // (i + n) mod n for a list of n > 0 elements (i itself for n = 0): any i ≥ −n lands in the list.
    static int GetRepeatedArrayIndex(int n, int i) { return n > 0 ? (i + n) % n : i; }

    void SetSkidMarksValues();
    engine::Mesh* GerarRendRef(const std::shared_ptr<engine::Material>& skdMaterial,
                               const std::string& wheelName);
    static std::shared_ptr<engine::Texture2D> GenerateTextureAndNormalMap(bool isTexture);
    void CheckGroundForSKidMarks();
    int GetCurrentVerticeIndexForMesh(engine::Mesh* mesh);
    bool GenerateSkidMarks(engine::WheelCollider* wheelCollider, const engine::Vector3& wheelPos,
                           engine::Mesh* wheelSkidMesh, bool generateBool, float lateralDisplacement,
                           int indexLastMark, bool customWidthBool, float customWidthFloat);

    const std::shared_ptr<engine::Material>& material() const { return material_; }
    // The mark mesh of a wheel (the mesh of its `rendSKDmarks` object), or null.
    engine::Mesh* meshOf(const WheelClass& wheel) const;

    // ---- the vehicle's seams
    void setUpSkidMarkBuffers(RodoVehicleController& v) override;
    void setUpSkidMarks(RodoVehicleController& v) override;
    void skidMarks(RodoVehicleController& v) override;

  private:
    std::vector<WheelClass*> wheels() const;
    std::shared_ptr<engine::Material> material_;
    std::map<const engine::Mesh*, int> currentIndexes_;
    std::map<uint64_t, std::vector<int>> rings_;  // by mesh id: every triangle place of the ring
    std::vector<int> triScratch_;
    engine::GameObject* lastMade_ = nullptr;  // the object GerarRendRef made last
};

RV_DESCRIBE(VehicleSkidMarks) {
    RV_BASE(engine::Component);
}

}  // namespace game
