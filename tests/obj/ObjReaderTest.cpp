/*
 * Checks how OBJ text becomes a model of parts, materials and warnings, or else an error message
 * and no parts. Most tests pass text and a map of named companion files through readText(), while
 * those about paths, file sizes and decoded images use real files in a temporary folder. Geometry
 * is mostly judged by triangle counts, areas and face directions, so the tests do not depend on
 * how the reader cuts a polygon. Messages are compared with their line numbers, because they are
 * what a user sees. The later tests cover limits, texture budgets, progress and cancelling.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stb_image_write.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/obj/ObjReader.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using engine::ObjModel;
using engine::ObjPart;
using engine::ObjReader;
using engine::ObjReadOptions;
using engine::ObjReadResult;
using engine::Vector3;
using ::testing::HasSubstr;

namespace {

ObjReadResult readText(const std::string& obj, const std::map<std::string, std::string>& files = {},
                       const ObjReadOptions& options = {}) {
    // The map takes the place of the folder around the file: its keys are the names that mtllib
    // and map_Kd lines refer to. The last argument is the name that messages use for the text.
    return ObjReader::readMemory(obj, files, options, "mapa.obj");
}

std::vector<std::string> partNames(const ObjModel& m) {
    std::vector<std::string> names;
    for (const ObjPart& p : m.parts) names.push_back(p.name);
    return names;
}

// Sum of triangle areas of a part, and the front normal of its first triangle.
float area(const ObjPart& p) {
    // Half the cross product's length is a triangle's area whichever way it faces. A notch that is
    // filled or an overlap therefore raises the sum and a lost triangle lowers it.
    float a = 0;
    for (const auto& s : p.submeshes)
        for (std::size_t i = 0; i + 2 < s.indices.size(); i += 3) {
            const Vector3 &p0 = p.positions[s.indices[i]], &p1 = p.positions[s.indices[i + 1]],
                          &p2 = p.positions[s.indices[i + 2]];
            a += Vector3::Cross(p1 - p0, p2 - p0).magnitude() * 0.5f;
        }
    return a;
}

Vector3 firstFaceNormal(const ObjPart& p) {
    const auto& idx = p.submeshes.at(0).indices;
    const Vector3 &a = p.positions[idx[0]], &b = p.positions[idx[1]], &c = p.positions[idx[2]];
    // The order of the edges decides the sign, so the index order read here is what tells front
    // from back. The part needs at least one submesh with a triangle in it.
    return Vector3::Cross(b - a, c - a).normalized();
}

using test_support::TempDir;

// Vertex numbers run through the whole file and do not start again at an object. The second
// object's three vertices are numbers 5 to 7, and -3 -2 -1 means just these.
const char* kTwoObjects =
    "# two objects sharing the vertex list\n"
    "v 0 0 0\nv 1 0 0\nv 1 0 1\nv 0 0 1\n"
    "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
    "vn 0 1 0\n"
    "o Estrada_gencol_\n"
    "f 1/1/1 4/4/1 3/3/1 2/2/1\n"
    "o Poste\n"
    "v 0 1 0\nv 0 2 0\nv 1 2 0\n"
    "f -3 -2 -1\n";

}  // namespace

TEST(ObjReader, ObjectsBecomePartsInFileOrderWithTheirMeshes) {
    ObjReadResult r = readText(kTwoObjects);
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_THAT(partNames(r.model), ::testing::ElementsAre("Estrada_gencol_", "Poste"));
    const ObjPart& road = r.model.parts[0];
    EXPECT_EQ(road.vertexCount(), 4u);
    EXPECT_EQ(road.triangleCount(), 2u);
    EXPECT_EQ(road.normals.size(), 4u);
    EXPECT_EQ(road.uvs.size(), 4u);
    // Two right triangles of area 0.5 each, so the quad is covered once.
    EXPECT_FLOAT_EQ(area(road), 1.0f);
    // The quad faces up in the file (counter-clockwise seen from above); mirrored into the engine's space it
    // must still face up, and x is negated.
    EXPECT_NEAR(firstFaceNormal(road).y, 1.0f, 1e-5f);
    // Negating x alone would turn the faces over, so the reader also has to reverse the order of
    // their corners. The normals given in the file still point up, in agreement with the faces.
    for (const Vector3& n : road.normals) EXPECT_EQ(n, Vector3(0, 1, 0));
    // Negation swaps the ends of the range: x from 0 to 1 in the file becomes -1 to 0.
    EXPECT_FLOAT_EQ(road.boundsMin.x, -1.0f);
    EXPECT_FLOAT_EQ(road.boundsMax.x, 0.0f);
    // Relative indices count back from the last vertex read.
    const ObjPart& pole = r.model.parts[1];
    EXPECT_EQ(pole.vertexCount(), 3u);
    EXPECT_EQ(pole.boundsMax.y, 2.0f);
    // No normals in the file: they are made from the face, facing its front.
    Vector3 expected = firstFaceNormal(pole);
    for (const Vector3& n : pole.normals) EXPECT_NEAR(Vector3::Distance(n, expected), 0.0f, 1e-5f);
    // Faces with no usemtl line before them still get a material, so a submesh has something to
    // refer to.
    ASSERT_EQ(r.model.materials.size(), 1u);
    EXPECT_EQ(r.model.materials[0].name, "default");
    EXPECT_TRUE(r.model.warnings.empty());
}

TEST(ObjReader, GroupsGiveThePartsWhenThereAreNoObjects) {
    // The layout some exporters write: vertices under "g default", then named groups, one repeated.
    ObjReadResult r = readText(
        "g default\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n"
        "g Muro\nf 1 2 3\ng Rampa_gencol_\nf 1 3 4\ng Muro\nf 2 3 4\n");
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_THAT(partNames(r.model), ::testing::ElementsAre("Muro", "Rampa_gencol_"));
    // The group that comes back adds its face to the part made the first time, which gives 1 + 1
    // triangles. The first group has vertices but no faces and makes no part.
    EXPECT_EQ(r.model.parts[0].triangleCount(), 2u);

    // With objects in the file, groups inside them do not split the objects.
    r = readText("v 0 0 0\nv 1 0 0\nv 1 1 0\no A\ng x\nf 1 2 3\ng y\nf 1 2 3\no B\nf 3 2 1\n");
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_THAT(partNames(r.model), ::testing::ElementsAre("A", "B"));
    // The faces of both groups end up in the object that contains them.
    EXPECT_EQ(r.model.parts[0].triangleCount(), 2u);

    // Neither: one part; faces before the first object get a part of their own.
    r = readText("v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1 2 3\n");
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_THAT(partNames(r.model), ::testing::ElementsAre("default"));
    r = readText("v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1 2 3\no Casa\nf 1 2 3\no Vazio\n");
    ASSERT_TRUE(r.ok()) << r.error;
    // An object without faces leaves no part behind, so the last one does not appear in the list.
    EXPECT_THAT(partNames(r.model), ::testing::ElementsAre("default", "Casa"));
}

TEST(ObjReader, ConcavePolygonsAreCutWithoutFillingTheirNotch) {
    // An L-shaped floor of area 3, concave at (1, 1).
    ObjReadResult r = readText(
        "v 0 0 0\nv 2 0 0\nv 2 0 1\nv 1 0 1\nv 1 0 2\nv 0 0 2\n"
        "o L\nf 6 5 4 3 2 1\n");
    ASSERT_TRUE(r.ok()) << r.error;
    const ObjPart& p = r.model.parts[0];
    // A polygon with n corners gives n - 2 triangles, here 6 - 2 = 4. A plain fan from the first
    // listed corner, (0, 2), would also give four, but it would turn the one over (1, 1) and (2,
    // 1) upside down. The areas would then add up to 0.5 + 0.5 + 1 + 2 = 4 instead of 3.
    EXPECT_EQ(p.triangleCount(), 4u);
    EXPECT_NEAR(area(p), 3.0f, 1e-5f);
    const auto& idx = p.submeshes[0].indices;
    for (std::size_t i = 0; i < idx.size(); i += 3) {
        const Vector3 &a = p.positions[idx[i]], &b = p.positions[idx[i + 1]], &c = p.positions[idx[i + 2]];
        EXPECT_GT(Vector3::Cross(b - a, c - a).y, 0.0f) << "every piece keeps the polygon's front";
    }
}

TEST(ObjReader, ConcaveQuadsAreSplitAlongTheirInsideDiagonal) {
    // A dart of area 1.5 with its reflex corner in each position in turn.
    const char* corners[] = {"v 0 0 0\n", "v 2 0 1\n", "v 0 0 2\n", "v 0.5 0 1\n"};
    for (int start = 0; start < 4; ++start) {
        std::string obj;
        // Turning the list by start moves the reflex corner, the last of the four, to position 3 -
        // start. With start = 1 the order is 1, 2, 3, 0 and it comes third.
        for (int k = 0; k < 4; ++k) obj += corners[(start + k) % 4];
        ObjReadResult r = readText(obj + "f 1 2 3 4\n");
        ASSERT_TRUE(r.ok()) << r.error;
        const ObjPart& p = r.model.parts[0];
        EXPECT_NEAR(area(p), 1.5f, 1e-5f) << "reflex corner at " << (3 - start);
        const auto& idx = p.submeshes[0].indices;
        ASSERT_EQ(idx.size(), 6u);
        float sides[2];
        for (int t = 0; t < 2; ++t) {
            const Vector3 &a = p.positions[idx[3 * t]], &b = p.positions[idx[3 * t + 1]],
                          &c = p.positions[idx[3 * t + 2]];
            sides[t] = Vector3::Cross(b - a, c - a).y;
        }
        // The test does not care whether the dart faces up or down, just that both halves agree:
        // the product of the two signs is negative if one is turned over.
        EXPECT_GT(sides[0] * sides[1], 0.0f) << "both halves face the same way";
    }
}

TEST(ObjReader, TextFormsThatExportersWrite) {
    // CRLF, a lone CR, trailing comments, continuation lines, "v//vn", "v/vt", a '+' sign, w and colours.
    ObjReadResult r = readText(
        "v 0 0 0 1\r\nv +1 0 0 0.5 0.5 0.5\r\nv 1 1 0 # corner\rvn 0 0 1\nvt 0.5 0.5\n"
        "o Placa\nf 1//1 2//1 \\\n 3//1\nf 1/1 2/1 3/1\n");
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.model.parts[0].triangleCount(), 2u);
    // Both faces use the same three positions, one with normals and the other with texture
    // coordinates. A mesh vertex stands for one combination of these, so nothing is shared and
    // there are 3 + 3 vertices.
    EXPECT_EQ(r.model.parts[0].vertexCount(), 6u);

    // The last line may lack its line break; unknown statements only warn.
    r = readText("v 0 0 0\nv 1 0 0\nv 1 1 0\nfoo bar\nf 1 2 3");
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.model.parts[0].triangleCount(), 1u);
    EXPECT_THAT(r.model.warnings, ::testing::Contains(HasSubstr("linha 4: instrução desconhecida “foo”")));
}

TEST(ObjReader, MalformedFilesAreRefusedWithAClearMessage) {
    const std::string tri = "v 0 0 0\nv 1 0 0\nv 1 1 0\n";
    struct Case {
        std::string text;
        std::string message;
    };
    // A case may give just a piece of the message. An index can refer to what stands above it in
    // the file, so a face placed before the vertices finds 0 defined. The text with zero bytes
    // needs its length of 17, as it would otherwise end at the first of them.
    const Case cases[] = {
        {"", "mapa.obj não contém nenhuma face."},
        {"# só comentários\nv 1 2 3\n", "não contém nenhuma face"},
        {tri + "f 0 1 2\n", "linha 4: índice de vértice 0 inválido (os índices começam em 1)."},
        {tri + "f 1 2 4\n", "linha 4: índice de vértice 4 fora do intervalo (há 3 definidos até aqui)."},
        {tri + "f 1 2 -4\n", "índice de vértice -4 fora do intervalo"},
        {"f -1 -2 -3\n" + tri, "linha 1: índice de vértice -1 fora do intervalo (há 0 definidos"},
        {tri + "f 1//9 2//9 4//9\n", "linha 4: índice de vértice 4 fora do intervalo"},
        {tri + "f 1 2 99999999999999999999\n", "índice de vértice “99999999999999999999” fora do intervalo"},
        {tri + "f 1 2 x\n", "linha 4: índice inválido “x”."},
        {tri + "f 1/ 2 3\n", "índice inválido “1/”"},
        {tri + "f 1 2\n", "linha 4: face com menos de 3 vértices."},
        {tri + "f 1 2", "face com menos de 3 vértices"},  // cut off at the end of the file
        {"v 0 0\n", "linha 1: vértice com menos de 3 valores."},
        {"v 0 nan 0\n", "linha 1: número inválido “nan”."},
        {"v inf 0 0\n", "número inválido “inf”"},
        {"v 1e999 0 0\n", "linha 1: número fora do intervalo “1e999”."},
        {"v 0 0 1e30\n", "linha 1: coordenada grande demais (1e+30; o limite é 1e+06)."},
        {"vn 0 0 zero\n", "número inválido “zero”"},
        {"vt 0.5 -1e40\n", "número fora do intervalo"},
        {std::string("v 0 0 0\n\x7f"
                     "ELF\x02\x01\x01\0\0\0",
                     17),
         "não é um arquivo OBJ em texto (contém bytes nulos)"},
        {std::string(17u << 20, 'x'), "linha 1: linha longa demais"},
    };
    for (const Case& c : cases) {
        ObjReadResult r = readText(c.text);
        // The cut keeps a failure readable, since one of the texts is 17 MB long.
        EXPECT_FALSE(r.ok()) << c.text.substr(0, 60);
        EXPECT_THAT(r.error, HasSubstr(c.message)) << c.text.substr(0, 60);
        // An error leaves no half-built model behind that a caller could use by mistake.
        EXPECT_TRUE(r.model.parts.empty());
    }
}

TEST(ObjReader, DanglingNormalAndTextureIndicesKeepTheFaces) {
    const std::string tri = "v 0 0 0\nv 1 0 0\nv 1 1 0\n";
    struct Case {
        const char* what;
        std::string text;
        std::size_t triangles;
        std::string warning;  // the one warning the file gives
    };
    // The first bad index is named and the others are counted. Two faces with three bad corners
    // each give six, reported as the first "e mais 5"; a single bad index gets no such addition.
    // Position indices are stricter: a bad one refuses the file, as the test above shows.
    const Case cases[] = {
        {"normals commented out", tri + "# vn 0 0 1\nf 1//1 2//1 3//1\n", 1,
         "linha 5: índice de normal 1 fora do intervalo (há 0 definidos até aqui) (e mais 2 índices assim); "
         "as faces foram mantidas sem essas normais ou coordenadas de textura."},
        {"texture index past the list", tri + "vt 0 0\nf 1/2 2/2 3/-2\n", 1,
         "linha 5: índice de coordenada de textura 2 fora do intervalo (há 1 definidos até aqui) (e mais 2"},
        {"both, with index 0", tri + "f 1/0/0 2/1/1 3/1/1\n", 1,
         "linha 4: índice de coordenada de textura 0"},
        {"valid and dangling in one face", tri + "v 0 1 0\nvn 0 0 1\nf 1//1 2//1 3//7\nf 1//1 3//1 4//1\n", 2,
         "linha 6: índice de normal 7 fora do intervalo (há 1 definidos até aqui);"},
        {"normals after the faces", tri + "v 0 1 0\nf 1//1 2//1 3//1\nf 1//2 3//2 4//2\nvn 0 0 1\nvn 0 0 1\n",
         2,
         "linha 5: índice de normal 1 fora do intervalo (há 0 definidos até aqui) (e mais 5 índices assim)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ObjReadResult r = readText(c.text);
        ASSERT_TRUE(r.ok()) << r.error;
        ASSERT_EQ(r.model.parts.size(), 1u);
        const ObjPart& p = r.model.parts[0];
        EXPECT_EQ(p.triangleCount(), c.triangles);
        // However many corners are affected, the file gets a single line about them.
        ASSERT_EQ(r.model.warnings.size(), 1u);
        EXPECT_THAT(r.model.warnings[0], HasSubstr(c.warning));
        // The plane's corners without a normal of their own are smoothed to its front.
        const Vector3 front = firstFaceNormal(p);
        // For unit vectors a dot product of 1 means the same direction, so corners that lost their
        // normal and corners that kept it are held to the same rule.
        for (const Vector3& n : p.normals) EXPECT_NEAR(Vector3::Dot(n, front), 1.0f, 1e-4f);
    }
}

TEST(ObjReader, StatementsForCurvesSurfacesAndDisplayAreSkippedQuietly) {
    const std::string tri = "v 0 0 0\nv 1 0 0\nv 1 1 0\n";
    // Each statement stands between the vertices and the one face, so it must neither add
    // triangles nor disturb what follows. An unknown word in the same place would leave a warning.
    for (const char* line : {"t crease 2/1 1 2",
                             "cstype bspline",
                             "deg 3",
                             "curv 0 1 1 2",
                             "curv2 1 2",
                             "surf 0 1 0 1 1 2 3",
                             "vp 0.5 0.5",
                             "lod 1",
                             "bevel on",
                             "c_interp off",
                             "d_interp off",
                             "parm u 0 1",
                             "trim 0 1 1",
                             "hole 0 1 1",
                             "scrv 0 1 1",
                             "sp 1",
                             "end",
                             "con 1 0 1 1 2 0 1 1",
                             "mg 1 0.5",
                             "bmat u 1 0",
                             "step 1",
                             "s 1",
                             "s off",
                             "l 1 2",
                             "p 1",
                             "shadow_obj s.obj",
                             "trace_obj t.obj",
                             "ctech cparm 1",
                             "stech cparma 1 1",
                             "maplib a.map",
                             "usemap off",
                             "bsp 1 2 3 4",
                             "bzp 1 2 3 4",
                             "cdc 1 2 3 4",
                             "cdp 1 2 3 4",
                             "res 4 4",
                             "call x.obj",
                             "csh ls"}) {
        ObjReadResult r = readText(tri + line + "\nf 1 2 3\n");
        ASSERT_TRUE(r.ok()) << line << ": " << r.error;
        EXPECT_EQ(r.model.parts[0].triangleCount(), 1u) << line;
        EXPECT_THAT(r.model.warnings, ::testing::IsEmpty()) << line;
    }
}

TEST(ObjReader, PathologicalFilesCostNeitherMemoryNorTimeWithoutEnd) {
    const std::string tri = "v 0 0 0\nv 1 0 0\nv 1 1 0\n";
    std::string objects = tri, materials = tri, alternating = tri, noisy = tri;
    // The loop includes its upper bound, so it makes 100001 objects, one more than the reader
    // accepts. The materials below work the same way with 16385 names.
    for (int i = 0; i <= 100000; ++i) objects += "o p" + std::to_string(i) + "\nf 1 2 3\n";
    for (int i = 0; i <= 16384; ++i) materials += "usemtl m" + std::to_string(i) + "\nf 1 2 3\n";
    // Even turns write group b and odd ones group a, so b is seen first and each gets 25000 of the
    // 50000 faces.
    for (int i = 0; i < 50000; ++i)
        alternating += (i % 2 ? "g a\nusemtl x\nf 1 2 3\n" : "g b\nusemtl y\nf 1 2 3\n");
    // Each turn adds three problems: a library line without a name, an unknown statement and a
    // library that cannot be found. The names differ, so they cannot be dropped as plain repeats.
    for (int i = 0; i < 10000; ++i) noisy += "mtllib\nxyz 1\nmtllib a" + std::to_string(i) + ".mtl\n";
    noisy += "f 1 2 3\n";

    // Old Macintosh line breaks, hundreds of thousands of them on what a reader sees as one line.
    std::string breaks = "v 0 0 0\rv 1 0 0\rv 1 1 0" + std::string(300000, '\r') + "f 1 2 3\r\n";
    ObjReadResult cr = readText(breaks);
    ASSERT_TRUE(cr.ok()) << cr.error;
    EXPECT_EQ(cr.model.parts[0].triangleCount(), 1u);
    EXPECT_THAT(readText(std::string(300000, '\r') + "f 1 2 3\r").error, HasSubstr("linha 300001: índice"));

    EXPECT_THAT(readText(objects).error, HasSubstr("mais de 100000 objetos ou grupos"));
    EXPECT_THAT(readText(materials).error, HasSubstr("mais de 16384 materiais"));
    ObjReadResult r = readText(alternating);
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_THAT(partNames(r.model), ::testing::ElementsAre("b", "a"));
    EXPECT_EQ(r.model.parts[0].triangleCount(), 25000u);
    // All 25000 triangles of the part use the same three corners. If the corners seen so far were
    // forgotten at each change of group, there would be 75000 vertices.
    EXPECT_EQ(r.model.parts[0].vertexCount(), 3u) << "a group coming back reuses its vertices";
    r = readText(noisy);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_LT(r.model.warnings.size(), 100u)
        << "repeated problems are reported a few times, not ten thousand";
}

TEST(ObjReader, BinaryJunkWithoutNulBytesEndsAsAnErrorOrAModelNeverACrash) {
    std::string junk;
    // The fixed start value gives the same bytes on every run, and the unsigned arithmetic simply
    // wraps around.
    std::uint32_t state = 12345;
    for (int i = 0; i < 200000; ++i) {
        state = state * 1664525u + 1013904223u;
        // Setting the lowest bit rules out zero bytes, so the junk gets past the check for binary
        // files. It also rules out the line feed and the letter v, which have even codes. Lines
        // can thus end just at a carriage return, and no vertex can be defined for a face to use.
        char c = static_cast<char>((state >> 24) | 1);
        junk.push_back(c);
    }
    ObjReadResult r = readText(junk);
    EXPECT_FALSE(r.ok());
    EXPECT_FALSE(r.error.empty());
}

TEST(ObjReader, FilesOnDiskAreCheckedBeforeReading) {
    TempDir dir;
    EXPECT_EQ(ObjReader::read(dir.file("nada.obj")).error, "Este arquivo não existe.");
    EXPECT_EQ(ObjReader::read("").error, "Este arquivo não existe.");
    EXPECT_EQ(ObjReader::read(dir.file("")).error, "Este arquivo não existe.") << "a folder is no file";
    // This path exists but is a device, so it gets a message of its own instead of the one for a
    // file that does not exist.
    EXPECT_THAT(ObjReader::read("/dev/null").error, HasSubstr("null não é um arquivo comum."));

    // A 2 GB sparse file is refused by its size, without reading it.
    const std::string big = dir.write("grande.obj", "");
    fs::resize_file(big, 2ull << 30);
    // 2147483648 bytes divided by 1048576 are 2048 MB, twice the limit that applies when no
    // options are given.
    EXPECT_EQ(ObjReader::read(big).error, "grande.obj tem 2048 MB; o limite é 1024 MB.");

    // The cap is a setting.
    const std::string small = dir.write("pequeno.obj", kTwoObjects);
    ObjReadOptions tight;
    // With limits this small the message counts in bytes. The expected size is taken from the text
    // itself, so changing the sample does not break the check.
    tight.maxFileBytes = 16;
    EXPECT_THAT(ObjReader::read(small, tight).error,
                HasSubstr("pequeno.obj tem " + std::to_string(std::strlen(kTwoObjects)) +
                          " bytes; o limite é 16 bytes."));
    ObjReadResult ok = ObjReader::read(small);
    ASSERT_TRUE(ok.ok()) << ok.error;
    EXPECT_EQ(ok.model.parts.size(), 2u);
    EXPECT_EQ(ok.model.sourcePath, small);
}

TEST(ObjReader, MaterialsAndTexturesAreFoundNextToTheirFiles) {
    TempDir dir;
    // Four pixels of four bytes. Only the last one has an alpha other than 255, which lets a later
    // check tell whether the order of the pixels was kept.
    const unsigned char pixels[2 * 2 * 4] = {255, 0, 0,   255, 0,   255, 0,   255,
                                             0,   0, 255, 255, 255, 255, 255, 128};
    dir.write("mats/tex/quebrada.png", "não é uma imagem");
    ASSERT_TRUE(stbi_write_png(dir.file("mats/tex/asfalto.png").c_str(), 2, 2, 4, pixels, 8));
    dir.write("mats/mapa.mtl",
              "newmtl asfalto\nKd 0.2 0.2 0.2\nmap_Kd -s 2 2 1 -clamp on tex\\asfalto.png\n"
              "newmtl vidro\nKd 0.5\nd 0.25\nTr 0.9\n"
              "newmtl quebrada\nmap_Kd tex/quebrada.png\n"
              "newmtl sumida\nmap_Kd sumida.png\n"
              "newmtl asfalto2\nKd 1 nan 0\nmap_Kd tex/asfalto.png\n");
    const std::string obj = dir.write("mapa.obj",
                                      "mtllib mats/mapa.mtl\nmtllib falta.mtl\n"
                                      "v 0 0 0\nv 1 0 0\nv 1 1 0\n"
                                      "o A\nusemtl vidro\nf 1 2 3\nusemtl asfalto\nf 1 2 3\n"
                                      "o B\nusemtl quebrada\nf 1 2 3\nusemtl sumida\nf 1 2 3\n"
                                      "usemtl asfalto2\nf 1 2 3\nusemtl fantasma\nf 1 2 3\n");
    ObjReadResult r = ObjReader::read(obj);
    ASSERT_TRUE(r.ok()) << r.error;
    const auto& mats = r.model.materials;
    // Materials are listed in the order the faces first use them, not in the order of the library,
    // and one that no library defines still takes a place.
    ASSERT_EQ(mats.size(), 6u);
    EXPECT_EQ(mats[0].name, "vidro");
    // A colour line with a single value uses it for the other channels too.
    EXPECT_FLOAT_EQ(mats[0].diffuse.g, 0.5f);
    // If the later Tr line were taken as transparency, alpha would be 1 - 0.9 = 0.1.
    EXPECT_FLOAT_EQ(mats[0].diffuse.a, 0.25f) << "d wins over Tr";
    EXPECT_EQ(mats[1].name, "asfalto");
    EXPECT_FLOAT_EQ(mats[1].diffuse.r, 0.2f);
    // The texture is looked up from the library's folder, not from that of the OBJ file. The
    // options in front of the name are skipped and the backslash counts as a folder separator.
    EXPECT_EQ(mats[1].texturePath, dir.file("mats/tex/asfalto.png"));
    ASSERT_TRUE(mats[1].texture);
    EXPECT_EQ(mats[1].texture->width, 2);
    EXPECT_EQ(mats[1].texture->pixels.size(), 16u);
    // This is the alpha of the last pixel. With the rows turned over, the pixel here would be the
    // second one, with 255.
    EXPECT_EQ(mats[1].texture->pixels[15], 128);
    EXPECT_FALSE(mats[2].texture);
    EXPECT_FALSE(mats[3].texture);
    // Both materials hold the same image object, so it takes up memory once.
    EXPECT_EQ(mats[4].texture, mats[1].texture) << "one image decoded once";
    EXPECT_FLOAT_EQ(mats[4].diffuse.r, 1.0f) << "a bad colour line keeps the default";
    EXPECT_EQ(mats[5].name, "fantasma");
    EXPECT_EQ(r.model.parts[0].submeshes.size(), 2u);
    // The number is an index into the model's material list, where 2 is the third one used in the
    // file.
    EXPECT_EQ(r.model.parts[1].submeshes[0].material, 2);
    EXPECT_THAT(r.model.warnings,
                ::testing::IsSupersetOf({HasSubstr("biblioteca de materiais “falta.mtl” não encontrada"),
                                         HasSubstr("“quebrada.png” do material “quebrada” não é uma imagem"),
                                         HasSubstr("“sumida.png” do material “sumida” não encontrada"),
                                         HasSubstr("mapa.mtl, linha 13: cor difusa inválida"),
                                         HasSubstr("Material “fantasma” não definido")}));
}

std::string pngOf(int w, int h, unsigned char shade) {
    std::vector<unsigned char> pixels(static_cast<std::size_t>(w) * h * 4, shade);
    std::string out;
    // The library hands over the encoded bytes through a plain C callback. The lambda therefore
    // captures nothing and gets the string through the context pointer; its pieces are appended as
    // they come.
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            static_cast<std::string*>(context)->append(static_cast<char*>(data), size);
        },
        &out, w, h, 4, pixels.data(), w * 4);
    return out;
}

TEST(ObjReader, TexturesAreDecodedWithinABudgetOrOnlyChecked) {
    std::string obj = "mtllib a.mtl\nv 0 0 0\nv 1 0 0\nv 1 1 0\n";
    std::string mtl;
    std::map<std::string, std::string> files;
    for (char c : std::string("abc")) {
        obj += std::string("usemtl ") + c + "\nf 1 2 3\n";
        mtl += std::string("newmtl ") + c + "\nmap_Kd " + c + ".png\n";
        // The letter is also the shade, so the three files have different contents and cannot pass
        // for one image.
        files[std::string(1, c) + ".png"] = pngOf(16, 16, static_cast<unsigned char>(c));
    }
    obj += "usemtl sumida\nf 1 2 3\n";
    mtl += "newmtl sumida\nmap_Kd sumida.png\n";
    files["a.mtl"] = mtl;

    ObjReadOptions budget;
    // Decoded size counts, not file size: a 16 x 16 image takes 1024 bytes, so 2048 hold two of
    // them. The third would bring the total to 3072 and is left out with a warning, while its
    // material stays in the list.
    budget.maxTextureBytes = 2 * 16 * 16 * 4;
    ObjReadResult r = readText(obj, files, budget);
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.model.materials.size(), 4u);
    EXPECT_TRUE(r.model.materials[0].texture && r.model.materials[1].texture);
    EXPECT_FALSE(r.model.materials[2].texture);
    EXPECT_THAT(r.model.warnings,
                ::testing::UnorderedElementsAre(
                    HasSubstr("“c.png” do material “c” não foi carregada: as texturas do mapa "
                              "passariam de 2 KB"),
                    HasSubstr("“sumida.png” do material “sumida” não encontrada")));

    ObjReadOptions headersOnly;
    // Without decoding no pixels are kept, yet the files are still looked up, so the one that does
    // not exist is reported. The other three give no warning.
    headersOnly.decodeTextures = false;
    r = readText(obj, files, headersOnly);
    ASSERT_TRUE(r.ok()) << r.error;
    for (const auto& m : r.model.materials) EXPECT_FALSE(m.texture) << m.name;
    EXPECT_THAT(r.model.warnings,
                ::testing::ElementsAre(HasSubstr("“sumida.png” do material “sumida” não encontrada")));
}

TEST(ObjReader, BrokenLibrariesOnlyWarn) {
    const std::string obj = "mtllib a.mtl\nv 0 0 0\nv 1 0 0\nv 1 1 0\nusemtl m\nf 1 2 3\n";
    // The explicit length of 11 keeps the zero byte and the two bytes after it, which mark the
    // library as no text.
    ObjReadResult r = readText(obj, {{"a.mtl", std::string("newmtl m\0\x01\x02", 11)}});
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_THAT(r.model.warnings,
                ::testing::Contains(HasSubstr("a.mtl não é uma biblioteca de materiais em texto")));
    ObjReadOptions tight;
    // The cap holds for libraries as well. The OBJ text is 54 bytes long and passes, while the
    // library of 200 bytes is skipped and the model still loads.
    tight.maxFileBytes = 100;
    r = readText(obj, {{"a.mtl", std::string(200, '#')}}, tight);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_THAT(r.model.warnings, ::testing::Contains(HasSubstr("maior que o limite")));
}

TEST(ObjReader, ReportsProgressAndStopsWhenCancelledOnAWorkerThread) {
    std::string obj;
    for (int i = 0; i < 60000; ++i) obj += "v " + std::to_string(i) + " 0 1\nv 0 1 0\nv 1 1 0\nf -1 -2 -3\n";
    TempDir dir;
    const std::string path = dir.write("grande.obj", obj);

    std::vector<float> progress;
    ObjReadOptions options;
    options.progress = [&](float f) { progress.push_back(f); };
    ObjReadResult r;
    // The worker fills both the result and the progress list. They need no lock because the test
    // reads them after join(), which makes the worker's writes visible here.
    std::thread worker([&] { r = ObjReader::read(path, options); });
    worker.join();
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.model.parts[0].triangleCount(), 60000u);
    ASSERT_GE(progress.size(), 3u);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    // The last report has to be exactly 1, so a progress display ends full.
    EXPECT_EQ(progress.back(), 1.0f);

    std::atomic<bool> cancel{false};
    ObjReadOptions cancelling;
    cancelling.cancel = &cancel;
    // The read below runs on the test's own thread, and the callback raises the flag from inside
    // it. The flag is atomic because a caller may just as well set it from another thread while
    // the reader looks at it.
    cancelling.progress = [&](float f) {
        if (f > 0.1f) cancel = true;
    };
    EXPECT_EQ(ObjReader::read(path, cancelling).error, "Carregamento cancelado.");
}
