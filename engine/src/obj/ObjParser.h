// The OBJ statement parser behind ObjReader. It is fed the file block by block, keeps only what the model
// needs (global vertex lists and, per run of faces between object or group changes, a deduplicated mesh),
// and stops at the first line that cannot be used, remembering why.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "PolygonTriangulator.h"
#include "engine/obj/ObjModel.h"
#include "engine/obj/ObjReader.h"

namespace engine {

class ObjParser {
  public:
    // Longest line accepted, continuation lines included.
    static constexpr std::size_t kMaxLineBytes = 16u << 20;
    // Limits no real map comes near; past them a file would only cost memory and time.
    static constexpr std::size_t kMaxParts = 100000;  // distinct object and group runs
    static constexpr std::size_t kMaxMaterials = 16384;
    static constexpr std::size_t kMaxLibraries = 64;

    ObjParser(std::string fileName, const ObjReadOptions& options);

    // Takes the next block of the file; blocks may cut lines anywhere. False once the file was found
    // unusable.
    bool feed(std::string_view block);
    // Ends the input and moves the finished parts into `model`. Submesh material indices then refer to
    // materialNames(). False if the file turned out unusable.
    bool finish(ObjModel& model);

    const std::string& error() const { return error_; }
    // The libraries named by "mtllib", with the line that named them, in file order.
    const std::vector<std::pair<std::string, std::size_t>>& materialLibraries() const { return libraries_; }
    // The names given to "usemtl", in order of first use ("" for faces before any).
    const std::vector<std::string>& materialNames() const { return materialNames_; }
    std::vector<std::string>& warnings() { return warnings_; }

  private:
    struct VertexKey {
        std::int32_t v, vt, vn;
    };
    struct TriangleList {
        int material;
        std::vector<std::uint32_t> indices;
    };
    // Faces between two object or group changes, with the vertices they use.
    struct Segment {
        int object = -1;    // index of the "o" statement before it, -1 before any
        std::string group;  // the "g" names before it, space-separated
        std::vector<Vector3> positions, normals;
        std::vector<Vector2> uvs;
        std::vector<VertexKey> keys;
        std::vector<std::uint32_t> slots;  // open-addressing table of vertex indices, kEmpty when free
        std::vector<TriangleList> lists;
        std::unordered_map<int, int> listOfMaterial;
        int lastList = -1;
    };
    static constexpr std::uint32_t kEmpty = 0xffffffffu;

    bool handleLine(std::string_view line);
    bool handleOneLine(std::string_view line);
    bool parseLine(std::string_view line);
    bool parseVector(std::string_view args, int minCount, int maxCount, float* out, const char* what);
    bool parseFace(std::string_view args);
    bool resolveIndex(std::string_view token, std::size_t count, const char* what, std::int32_t& out,
                      bool mayDangle = false);
    std::uint32_t vertexFor(Segment& s, const VertexKey& key);
    void growTable(Segment& s);
    Segment* currentSegment();
    bool selectMaterial(const std::string& name);
    bool fail(const std::string& what);
    void warnLine(const std::string& what);
    void finishSegment(Segment& s);

    std::string fileName_;
    const ObjReadOptions& options_;
    std::string error_;
    std::vector<std::string> warnings_;
    int unknownWarnings_ = 0;
    int lineWarnings_ = 0;
    std::size_t danglingCount_ = 0;  // normal and texture indices dropped for naming nothing
    std::string danglingFirst_;      // the message for the first of them, with its line

    std::size_t lineNo_ = 0;
    std::string pending_;    // the start of a line cut by the end of a block
    std::string continued_;  // lines joined by a trailing backslash so far
    bool inContinuation_ = false;
    bool sawCarriageReturn_ = false;  // only then are lines searched for a lone '\r' break

    std::vector<Vector3> positions_, normals_;
    std::vector<Vector2> uvs_;

    std::vector<Segment> segments_;
    std::map<std::pair<int, std::string>, std::size_t> segmentOf_;  // by (object, group)
    std::size_t current_ = 0;
    bool segmentChanged_ = true;
    int objectCount_ = 0;
    std::vector<std::string> objectNames_;
    std::string group_ = "default";
    bool sawNamedGroup_ = false;
    int material_ = -1;  // index into materialNames_, -1 until a face needs one
    std::string materialName_;
    std::vector<std::string> materialNames_;
    std::unordered_map<std::string, int> materialIndex_;
    std::unordered_set<std::string> libraryNames_;
    std::vector<std::pair<std::string, std::size_t>> libraries_;

    std::vector<VertexKey> cornerKeys_;
    std::vector<std::uint32_t> cornerVertices_;
    std::vector<Vector3> cornerPositions_;
    std::vector<std::array<std::uint32_t, 3>> triangles_;
    PolygonTriangulator triangulator_;
};

}  // namespace engine
