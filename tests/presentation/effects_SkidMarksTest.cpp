// Skid marks: the mark meshes and material made at start, the ring-buffer write index, strips that
// start without a quad and join on the next cross-section, the spacing rule, the trail cut ahead of the
// write position as the buffer wraps (the mesh drawing only the laid trail), and the colours of normal and
// special surfaces.
#include <gtest/gtest.h>

#include "effects_Fixture.h"
#include "engine/render/MaterialAsset.h"
#include "engine/render/MeshFilter.h"

namespace {

using effects_test::EffectsFixture;
using engine::Vector3;
using game::RodoVehicleController;
using game::VehicleSkidMarks;

class SkidMarksTest : public ::testing::Test, public EffectsFixture {
  protected:
    RodoVehicleController* car = nullptr;
    engine::GameObject* dirt = nullptr;

    void SetUp() override {
        ground();
        dirt = wall("Dirt", {30, -0.45f, 0}, {10, 1, 10});
        dirt->tag = "dirt";
        car = effectsVehicle([&](RodoVehicleController& v) {
            v.skidMarksShader = "Particles/Alpha Blended";
            v._skidMarks.maxTrailLength = game::VehicleSkidMarksClass::SizeEnum::_600;
            game::OtherGroundClass mud;
            mud.groundTag = "dirt";
            mud.continuousMarking = true;
            v._skidMarks.otherGround = {mud};
        });
        frames(0.5f);  // settled
        // Landing may have laid a few marks; the strip tests write into a clean buffer of the same size.
        (void)fresh.setVertices(std::vector<Vector3>(600));
        (void)fresh.setNormals(std::vector<Vector3>(600));
        (void)fresh.setUV(std::vector<engine::Vector2>(600));
        (void)fresh.setColors(std::vector<engine::Color>(600));
        (void)fresh.setTriangles(std::vector<int>(1800, 0));
    }
    engine::Mesh fresh;
    VehicleSkidMarks& m() { return marks(*car); }
    game::WheelClass& rf() { return car->_wheels.rightFrontWheel; }
    engine::Mesh& mesh() { return fresh; }
    int quads() {
        const auto& t = mesh().triangles(0);
        int n = 0;
        for (size_t i = 0; i + 2 < t.size(); i += 3) n += !(t[i] == t[i + 1] && t[i + 1] == t[i + 2]);
        return n / 2;
    }
    // Lays a cross-section under the right front wheel as if it had moved `along` metres forward.
    bool lay(float along, bool continuing) {
        Vector3 pos = rf().wheelWorldPosition + Vector3{0, 0, along};
        return m().GenerateSkidMarks(rf().wheelCollider, pos, &mesh(), continuing, 0, 0, false, 0);
    }
};

TEST_F(SkidMarksTest, StartMakesOneHiddenMarkMeshPerWheelInTheWorld) {
    EXPECT_TRUE(car->enableSkidMarksOnStart);
    EXPECT_EQ(car->CacheSize, 600);
    for (game::WheelClass* w : {&car->_wheels.rightFrontWheel, &car->_wheels.leftFrontWheel,
                                &car->_wheels.rightRearWheel, &car->_wheels.leftRearWheel}) {
        ASSERT_NE(w->rendSKDmarks, nullptr);
        EXPECT_EQ(w->rendSKDmarks->transform().parent(), &scene->transform());
        EXPECT_EQ(m().meshOf(*w)->vertexCount(), 600);
        // 600 triangle places in the ring; the mesh holds those of the trail laid while landing.
        EXPECT_LE(m().meshOf(*w)->indexCount(), 1800u);
        EXPECT_TRUE(m().meshOf(*w)->isDynamic());
    }
    EXPECT_EQ(rf().rendSKDmarks->name, "SkidMesh RF Car");
    const engine::Material& mat = *m().material();
    EXPECT_FLOAT_EQ(mat.color.a, 0.9f);
    EXPECT_FLOAT_EQ(mat.getFloat("_NormFactor"), 0.7f);
    ASSERT_NE(mat.getTexture("_NormalMap"), nullptr);
}

TEST(SkidMarkTexture, EdgesAndThreeGroovesAcrossTheMark) {
    auto tex = VehicleSkidMarks::GenerateTextureAndNormalMap(true);
    auto normal = VehicleSkidMarks::GenerateTextureAndNormalMap(false);
    EXPECT_EQ(tex->width(), 32);
    for (int y : {0, 1, 30, 31}) EXPECT_NEAR(tex->getPixel(5, y).a, 0.15f, 0.01f);
    for (int y : {6, 7, 15, 16, 24, 25}) EXPECT_NEAR(tex->getPixel(9, y).a, 0.6f, 0.01f);
    EXPECT_FLOAT_EQ(tex->getPixel(3, 10).a, 1);
    EXPECT_NEAR(normal->getPixel(0, 16).r, 0, 0.01f);
    EXPECT_FLOAT_EQ(normal->getPixel(0, 12).r, 1);
}

TEST_F(SkidMarksTest, WriteIndexAdvancesByTwoAndWrapsAfterHalfTheVertices) {
    engine::Mesh probe;
    (void)probe.setVertices(std::vector<Vector3>(10));
    const int expected[] = {12, 14, 16, 18, 10, 12};
    for (int e : expected) EXPECT_EQ(m().GetCurrentVerticeIndexForMesh(&probe), e);
    EXPECT_EQ(VehicleSkidMarks::GetRepeatedArrayIndex(10, -10), 0);
    EXPECT_EQ(VehicleSkidMarks::GetRepeatedArrayIndex(10, 13), 3);
    EXPECT_EQ(VehicleSkidMarks::GetRepeatedArrayIndex(0, 4), 4);
}

TEST_F(SkidMarksTest, StripStartsWithoutAQuadJoinsAfterwardsAndWaitsForSpacing) {
    car->KMh = 20;  // a standing wheel at speed is a locked wheel: a full mark
    ASSERT_TRUE(lay(0, false));
    EXPECT_EQ(quads(), 0);
    EXPECT_TRUE(lay(0.1f, true));  // too close to the last cross-section: nothing written
    EXPECT_EQ(quads(), 0);
    ASSERT_TRUE(lay(0.5f, true));
    EXPECT_EQ(quads(), 1);
    EXPECT_EQ(mesh().indexCount(), 6u) << "the mesh draws the laid trail only";
    const Vector3 a = mesh().vertices()[3];
    EXPECT_NEAR(a.y, rf().wheelWorldPosition.y - rf().wheelCollider->radius + 0.04f, 0.05f);
    const engine::Color c = mesh().colors()[3];
    EXPECT_FLOAT_EQ(c.r, 0.15f);
    EXPECT_FLOAT_EQ(c.a, 0.9f);
    EXPECT_NEAR(mesh().uv()[3].x, 0.01f * 0.25f, 1e-4f);  // 0.01 per unit of squared spacing
}

TEST_F(SkidMarksTest, WrappingTheRingNeverJoinsTheNewestToTheOldest) {
    car->KMh = 20;
    ASSERT_TRUE(lay(0, false));
    for (int i = 1; i < 400; ++i) ASSERT_TRUE(lay(0.5f * static_cast<float>(i), true));
    // 300 cross-sections fit; the two quads ahead of the write position are cut.
    EXPECT_LE(quads(), 298);
    EXPECT_GE(quads(), 296);
    EXPECT_EQ(mesh().indexCount(), 6u * static_cast<size_t>(quads())) << "empty ring places are drawn";
    // No quad spans more than the spacing of neighbouring cross-sections.
    const auto& v = mesh().vertices();
    const auto& t = mesh().triangles(0);
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        if (t[i] == t[i + 1] && t[i + 1] == t[i + 2]) continue;
        EXPECT_LT(Vector3::Distance(v[t[i]], v[t[i + 1]]), 1.0f);
        EXPECT_LT(Vector3::Distance(v[t[i + 1]], v[t[i + 2]]), 1.0f);
    }
}

TEST_F(SkidMarksTest, RollingTyresMarkAContinuousSurfaceInItsColour) {
    car->KMh = 0;  // rolling gently: no slip mark on ordinary ground
    EXPECT_FALSE(lay(0, false));
    RodoVehicleController* muddy = effectsVehicle(
        [&](RodoVehicleController& v) {
            v.skidMarksShader = "Particles/Alpha Blended";
            v._skidMarks.otherGround = car->_skidMarks.otherGround;
        },
        {30, 0.8f, 0});
    frames(0.5f);
    game::WheelClass& w = muddy->_wheels.rightFrontWheel;
    engine::Mesh* mm = marks(*muddy).meshOf(w);
    muddy->KMh = 0;
    ASSERT_TRUE(
        marks(*muddy).GenerateSkidMarks(w.wheelCollider, w.wheelWorldPosition, mm, false, 0, 0, false, 0));
    const engine::Color c = mm->colors()[1];
    EXPECT_FLOAT_EQ(c.r, 0.5f);
    EXPECT_FLOAT_EQ(c.g, 0.2f);
    EXPECT_FLOAT_EQ(c.a, 0.3f);
}

TEST_F(SkidMarksTest, SwitchedOffTheyLayNothingWhileTheVehicleMovesAndStartAfreshWhenBackOn) {
    RodoVehicleController* muddy = effectsVehicle(
        [&](RodoVehicleController& v) {
            v.skidMarksShader = "Particles/Alpha Blended";
            v._skidMarks.otherGround = car->_skidMarks.otherGround;
        },
        {30, 0.8f, -3});
    frames(0.5f);
    game::WheelClass& w = muddy->_wheels.rightFrontWheel;
    engine::Mesh* mm = marks(*muddy).meshOf(w);
    ASSERT_NE(mm, nullptr);
    auto roll = [&] {  // along the mud at 10 km/h
        const std::vector<Vector3> before = mm->vertices();
        for (int i = 0; i < 20; ++i) {
            muddy->rodo_Rigidbody->setVelocity({0, 0, 2.8f});
            frames(1.0f / 60.0f);
        }
        return mm->vertices() != before;
    };
    marks(*muddy).setEnabled(false);
    EXPECT_FALSE(roll()) << "marks laid while switched off";
    EXPECT_FALSE(w.generateSkidBool);
    marks(*muddy).setEnabled(true);
    EXPECT_TRUE(roll()) << "no marks once back on";
}

TEST_F(SkidMarksTest, CustomMaterialSkipsTheGeneratedTexturesButTakesTheColour) {
    engine::GameObject* matObj = rt.CreateGameObject("Marks");
    matObj->AddComponent<engine::MaterialAsset>()->material.shader = "Unlit/Transparent";
    RodoVehicleController* custom = effectsVehicle(
        [&](RodoVehicleController& v) {
            v.skidMarksShader = "Particles/Alpha Blended";
            v._skidMarks.customMaterial = matObj;
            v._skidMarks.standardOpacity = 0.5f;
        },
        {10, 0.8f, 0});
    rt.frame(kDt);
    const engine::Material& mat = *marks(*custom).material();
    EXPECT_EQ(&mat, matObj->GetComponent<engine::MaterialAsset>()->sharedMaterial().get());
    EXPECT_EQ(mat.getTexture("_NormalMap"), nullptr);
    EXPECT_FLOAT_EQ(mat.color.a, 0.5f);
}

TEST_F(SkidMarksTest, NoShaderNoMarks) {
    RodoVehicleController* plain = effectsVehicle({}, {-10, 0.8f, 0});
    rt.frame(kDt);
    EXPECT_FALSE(plain->enableSkidMarksOnStart);
    EXPECT_EQ(plain->_wheels.rightFrontWheel.rendSKDmarks, nullptr);
}

}  // namespace
