/*
 * Exercises meshes on the CPU alone: index and attribute checks, the version counter, index
 * formats, bounds and normals, then the ready-made primitives. The mesh tests start from one valid
 * triangle or an empty mesh, and check both the result a setter returns and the state it leaves
 * behind. The primitive test reads finished meshes and compares their size and winding with their
 * stored normals.
 */
#include <gtest/gtest.h>

#include "engine/render/Mesh.h"
#include "engine/render/Primitives.h"

using namespace engine;

namespace {
Mesh triangle() {
    Mesh m;
    m.name = "tri";
    // Vertices must go in first, because setTriangles checks each index against the current vertex
    // count.
    EXPECT_TRUE(m.setVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}));
    EXPECT_TRUE(m.setTriangles(std::vector<int>{0, 1, 2}));
    return m;
}
}  // namespace

TEST(Mesh, RefusesBadIndicesAndAttributeLengthsWithoutChangingTheMesh) {
    Mesh m = triangle();
    uint64_t v = m.version();
    struct Case {
        std::vector<int> indices;
        const char* needle;
    };
    for (const Case& c :
         {Case{{0, 1, 3}, "out of range"}, Case{{0, 1}, "multiple of 3"}, Case{{0, -1, 2}, "negative"}}) {
        RenderResult r = m.setTriangles(c.indices);
        EXPECT_FALSE(r);
        EXPECT_NE(r.message.find(c.needle), std::string::npos) << r.message;
        EXPECT_NE(r.message.find("'tri'"), std::string::npos) << r.message;
    }
    // One UV for three vertices is a length mismatch, so it is refused.
    EXPECT_FALSE(m.setUV({{0, 0}}));
    EXPECT_FALSE(m.setVertices({{0, 0, 0}}));  // the triangle still uses vertex 2
    EXPECT_EQ(m.version(), v);
    EXPECT_EQ(m.triangles().size(), 3u);
    EXPECT_EQ(m.vertexCount(), 3);
}

TEST(Mesh, SixteenBitIndicesStopAt65536Vertices) {
    Mesh m;
    std::vector<Vector3> many(70000);
    EXPECT_FALSE(m.setVertices(many));
    EXPECT_TRUE(m.setIndexFormat(IndexFormat::UInt32));
    EXPECT_TRUE(m.setVertices(many));
    EXPECT_TRUE(m.setTriangles(std::vector<uint32_t>{0, 69999, 1}));
    // Going back to 16 bits must fail while the mesh holds 70000 vertices, and the old format
    // stays.
    EXPECT_FALSE(m.setIndexFormat(IndexFormat::UInt16));
    EXPECT_EQ(m.indexFormat(), IndexFormat::UInt32);
}

TEST(Mesh, DynamicRewriteBumpsVersionAndResizesAttributes) {
    Mesh m = triangle();
    m.markDynamic();
    EXPECT_TRUE(m.setColors({Color::red(), Color::red(), Color::red()}));
    uint64_t v = m.version();
    EXPECT_TRUE(m.setVertices({{0, 0, 0}, {0, 2, 0}, {2, 0, 0}, {2, 2, 0}}));
    EXPECT_GT(m.version(), v);
    EXPECT_EQ(m.colors().size(), 4u);  // resized with the vertices
    // Index 3 is valid only because the rewrite above added a fourth vertex.
    EXPECT_TRUE(m.setTriangles(std::vector<int>{0, 1, 2, 2, 1, 3}));
    EXPECT_EQ(m.bounds().max(), (Vector3{2, 2, 0}));
    Mesh copy = m;
    EXPECT_NE(copy.id(), m.id());  // a copy never shares GPU buffers
}

TEST(Mesh, RecalculatedNormalsFaceTheViewerOfClockwiseTriangles) {
    // Seen from -z (looking along +z), (0,0) → (0,1) → (1,0) runs clockwise.
    Mesh m = triangle();
    m.recalculateNormals();
    // The edges from vertex 0 are (0,1,0) and (1,0,0); their cross product is (0,0,-1), which
    // points at the viewer.
    EXPECT_NEAR(m.normals()[0].z, -1.0f, 1e-6f);
}

TEST(Primitives, SizesAndWindingMatchTheirNormals) {
    struct Case {
        PrimitiveType type;
        Vector3 size;
    };
    for (const Case& c : {Case{PrimitiveType::Cube, {1, 1, 1}}, Case{PrimitiveType::Plane, {10, 0, 10}},
                          Case{PrimitiveType::Sphere, {1, 1, 1}}, Case{PrimitiveType::Cylinder, {1, 2, 1}},
                          Case{PrimitiveType::Capsule, {1, 2, 1}}, Case{PrimitiveType::Quad, {1, 1, 0}}}) {
        Mesh m = Primitives::create(c.type);
        SCOPED_TRACE(m.name);
        Vector3 s = m.bounds().size();
        EXPECT_NEAR(s.x, c.size.x, 1e-3f);
        EXPECT_NEAR(s.y, c.size.y, 1e-3f);
        EXPECT_NEAR(s.z, c.size.z, 1e-3f);
        const auto& v = m.vertices();
        const auto& n = m.normals();
        const auto& t = m.triangles();
        ASSERT_FALSE(t.empty());
        int wrong = 0;
        for (size_t i = 0; i < t.size(); i += 3) {
            Vector3 face = Vector3::Cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
            // Collapsed triangles have no direction to compare, so they are skipped.
            if (face.sqrMagnitude() < 1e-12f) continue;
            // Only the sign matters, so the three normals are summed without averaging.
            if (Vector3::Dot(face, n[t[i]] + n[t[i + 1]] + n[t[i + 2]]) < 0) ++wrong;
        }
        EXPECT_EQ(wrong, 0);
    }
}
