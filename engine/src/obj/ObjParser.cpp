/*
 * Turns OBJ text, fed in arbitrary blocks, into model parts with deduplicated vertices and one
 * index list per material. Blocks are cut into lines, lines ended by a backslash are joined, and
 * each statement then updates the global vertex lists, the current object, group and material, or
 * adds a face to the segment these select. Faces copy what they need from the global lists into
 * their segment, and finish() merges the segments into parts, so it must come after the last
 * block. The first fatal error is kept in error_ and makes both entry points return false from
 * then on. The x axis is mirrored on the way in, which positions, normals and triangle winding
 * must all agree on.
 */
#include "ObjParser.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>

#include "TextScan.h"

namespace engine {

using namespace objtext;

namespace {

// Unknown statements reported one by one; the sixth adds a single closing note and later ones are
// only counted.
constexpr int kMaxUnknownWarnings = 5;

// Statements of the format that describe nothing a map can use (curves, surfaces, display attributes).
bool isIgnoredStatement(std::string_view k) {
    // A keyword listed here is skipped without a warning; one that is neither here nor handled in
    // parseLine() counts as unknown. "vp" does get this far, because the vertex branch there only
    // takes "v", "vt" and "vn".
    static constexpr std::string_view kIgnored[] = {
        "s",
        "l",
        "p",
        "vp",
        "cstype",
        "deg",
        "bmat",
        "step",
        "curv",
        "curv2",
        "surf",
        "parm",
        "trim",
        "hole",
        "scrv",
        "sp",
        "end",
        "con",
        "mg",
        "bevel",
        "c_interp",
        "d_interp",
        "lod",
        "maplib",
        "usemap",
        "shadow_obj",
        "trace_obj",
        "ctech",
        "stech",
        "call",
        "csh",
        // Crease tags, and the free-form statements the format's later versions superseded.
        "t",
        "bsp",
        "bzp",
        "cdc",
        "cdp",
        "res",
    };
    return std::find(std::begin(kIgnored), std::end(kIgnored), k) != std::end(kIgnored);
}

// Prints up to six significant digits, so 1000000 reads "1e+06" and 2.5 reads "2.5".
std::string shortNumber(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

// An absent index is -1, which the casts turn into 0xffffffff so that the arithmetic wraps in a
// defined way. The closing shift folds high bits into the low ones, the only bits the table mask
// looks at.
inline std::uint32_t hashKey(std::int32_t v, std::int32_t vt, std::int32_t vn) {
    std::uint32_t h = static_cast<std::uint32_t>(v) * 0x9E3779B1u;
    h ^= static_cast<std::uint32_t>(vt) * 0x85EBCA77u + (h << 6) + (h >> 2);
    h ^= static_cast<std::uint32_t>(vn) * 0xC2B2AE3Du + (h << 6) + (h >> 2);
    return h ^ (h >> 15);
}

}  // namespace

// The options are held by reference, so they must outlive the parser.
ObjParser::ObjParser(std::string fileName, const ObjReadOptions& options)
    : fileName_(std::move(fileName)), options_(options) {}

// Keeps the first message only, and returns false so that callers can write "return fail(...)".
// The line number is the one last counted by handleOneLine().
bool ObjParser::fail(const std::string& what) {
    if (error_.empty()) error_ = fileName_ + ", linha " + std::to_string(lineNo_) + ": " + what + ".";
    return false;
}

// Twenty messages are stored in full, the twenty-first call stores the note about omitted ones,
// and later calls only count, so a file wrong on every line cannot flood the list.
void ObjParser::warnLine(const std::string& what) {
    constexpr int kMaxLineWarnings = 20;
    if (lineWarnings_ < kMaxLineWarnings)
        warnings_.push_back(fileName_ + ", linha " + std::to_string(lineNo_) + ": " + what + ".");
    else if (lineWarnings_ == kMaxLineWarnings)
        warnings_.push_back(fileName_ + ": outros avisos foram omitidos.");
    ++lineWarnings_;
}

// A material's index is its position in materialNames_: with two names known, a new one gets 2 and
// a known one gets its old index back. The map entry is made first and taken out again at the
// limit, so that the map and the list keep matching.
bool ObjParser::selectMaterial(const std::string& name) {
    auto [it, inserted] = materialIndex_.emplace(name, static_cast<int>(materialNames_.size()));
    if (inserted) {
        if (materialNames_.size() >= kMaxMaterials) {
            materialIndex_.erase(it);
            return fail("mais de " + std::to_string(kMaxMaterials) + " materiais");
        }
        materialNames_.push_back(name);
    }
    material_ = it->second;
    materialName_ = name;
    return true;
}

// Whole lines are parsed straight from the block; only a line cut by the block's end is copied to
// pending_, to be completed by a later call.
bool ObjParser::feed(std::string_view block) {
    if (!error_.empty()) return false;
    if (!sawCarriageReturn_ && std::memchr(block.data(), '\r', block.size()) != nullptr)
        sawCarriageReturn_ = true;
    if (std::memchr(block.data(), '\0', block.size()) != nullptr) {
        error_ = fileName_ + " não é um arquivo OBJ em texto (contém bytes nulos).";
        return false;
    }
    // With part of a line pending, the text up to the first newline belongs to it. A block without
    // a newline lies wholly inside that line and is appended, up to the length limit.
    std::size_t pos = 0;
    if (!pending_.empty()) {
        const void* nl = std::memchr(block.data(), '\n', block.size());
        if (nl == nullptr) {
            if (pending_.size() + block.size() > kMaxLineBytes) {
                // The overlong line has not reached handleOneLine(), which does the counting, so
                // it is counted here to give the message the right number.
                lineNo_ += 1;
                return fail("linha longa demais (mais de " + std::to_string(kMaxLineBytes >> 20) + " MB)");
            }
            pending_.append(block);
            return true;
        }
        std::size_t end = static_cast<std::size_t>(static_cast<const char*>(nl) - block.data());
        pending_.append(block.substr(0, end));
        // Moving the text to a local empties pending_ before parsing; finish() takes anything left
        // there for an unfinished last line.
        std::string line;
        line.swap(pending_);
        if (!handleLine(line)) return false;
        pos = end + 1;
    }
    while (pos < block.size()) {
        const void* nl = std::memchr(block.data() + pos, '\n', block.size() - pos);
        if (nl == nullptr) {
            if (block.size() - pos > kMaxLineBytes) {
                lineNo_ += 1;
                return fail("linha longa demais (mais de " + std::to_string(kMaxLineBytes >> 20) + " MB)");
            }
            // The tail must be copied, because the view is only good during this call: the reader
            // fills the same buffer with the next block.
            pending_.assign(block.substr(pos));
            return true;
        }
        std::size_t end = static_cast<std::size_t>(static_cast<const char*>(nl) - block.data());
        if (!handleLine(block.substr(pos, end - pos))) return false;
        pos = end + 1;
    }
    return true;
}

bool ObjParser::handleLine(std::string_view line) {
    // Old Macintosh files break lines with a lone '\r'; a line may hold any number of them, so they are
    // split off one by one here rather than by recursion.
    if (sawCarriageReturn_) {
        // A '\r' at the very end, as "\r\n" files have, does not split the line. Otherwise "a\r"
        // would count as "a" plus an empty line and every later line number would be off. "a\rb\r"
        // gives "a" and then "b\r".
        for (std::size_t cr = line.find('\r'); cr != std::string_view::npos && cr + 1 < line.size();
             cr = line.find('\r')) {
            if (!handleOneLine(line.substr(0, cr))) return false;
            line.remove_prefix(cr + 1);
        }
    }
    return handleOneLine(line);
}

bool ObjParser::handleOneLine(std::string_view line) {
    ++lineNo_;
    std::string_view trimmed = line;
    while (!trimmed.empty() && isSpace(trimmed.back())) trimmed.remove_suffix(1);
    if (!trimmed.empty() && trimmed.back() == '\\') {
        // The sum is exactly the joined length after this line, since the space added below takes
        // the place of the backslash.
        if (continued_.size() + trimmed.size() > kMaxLineBytes)
            return fail("linha longa demais (mais de " + std::to_string(kMaxLineBytes >> 20) + " MB)");
        continued_.append(trimmed.substr(0, trimmed.size() - 1));
        // The space keeps tokens of neighbouring lines apart: "f 1 2\" followed by "3" becomes "f
        // 1 2 3", not "f 1 23".
        continued_.push_back(' ');
        inContinuation_ = true;
        return true;
    }
    if (inContinuation_) {
        continued_.append(trimmed);
        // The swap leaves continued_ empty for the next statement, while the local keeps the text
        // alive for the views parseLine() takes into it.
        std::string joined;
        joined.swap(continued_);
        inContinuation_ = false;
        return parseLine(joined);
    }
    return parseLine(trimmed);
}

// Reads up to maxCount numbers into out, which must have room for that many. Missing optional
// values become 0, so "vt 0.5" yields 0.5, 0, 0. Tokens past maxCount are not even checked for
// being numbers.
bool ObjParser::parseVector(std::string_view args, int minCount, int maxCount, float* out, const char* what) {
    int count = 0;
    for (;;) {
        std::string_view token = nextToken(args);
        if (token.empty()) break;
        if (count == maxCount) break;  // extra values (vertex colours beyond w) carry nothing we use
        switch (parseFloat(token, out[count])) {
            case NumberStatus::Ok:
                break;
            case NumberStatus::OutOfRange:
                return fail("número fora do intervalo " + inQuotes(token));
            case NumberStatus::Invalid:
                return fail("número inválido " + inQuotes(token));
        }
        ++count;
    }
    if (count < minCount)
        return fail(std::string(what) + " com menos de " + std::to_string(minCount) + " valores");
    for (int i = count; i < maxCount; ++i) out[i] = 0.0f;
    return true;
}

// Handles one complete statement. Returning false ends the whole read, so anything that can be
// skipped, unknown keywords included, returns true.
bool ObjParser::parseLine(std::string_view line) {
    std::string_view args = line;
    std::string_view keyword = nextToken(args);
    if (keyword.empty() || keyword[0] == '#') return true;
    // A comment may follow a statement after a space.
    for (std::size_t from = 0;;) {
        // A '#' glued to the text before it belongs to a name: "usemtl wall#2" keeps its name
        // whole, while "f 1 2 3 # roof" loses the remark. The search therefore goes on after each
        // glued one.
        const void* hit =
            args.size() > from ? std::memchr(args.data() + from, '#', args.size() - from) : nullptr;
        if (hit == nullptr) break;
        std::size_t i = static_cast<std::size_t>(static_cast<const char*>(hit) - args.data());
        if (i == 0 || isSpace(args[i - 1])) {
            args = args.substr(0, i);
            break;
        }
        from = i + 1;
    }
    const char k0 = keyword[0];
    // Vertex statements are tested by character ahead of the string comparisons, as they tend to
    // make up much of a file.
    if (k0 == 'v' && keyword.size() <= 2) {
        if (keyword.size() == 1) {
            // Room for x, y, z and four more values. The extra ones are dropped, but they still
            // have to be numbers, and the coordinate limit applies to the first three only.
            float v[7];
            if (!parseVector(args, 3, 7, v, "vértice")) return false;
            for (int i = 0; i < 3; ++i) {
                if (std::fabs(v[i]) > options_.maxCoordinate)
                    return fail("coordenada grande demais (" + shortNumber(v[i]) + "; o limite é " +
                                shortNumber(options_.maxCoordinate) + ")");
            }
            // Negating x switches handedness: (1, 2, 3) is stored as (-1, 2, 3). Normals get the
            // same change below and parseFace() reverses the winding; changing one of the three
            // alone would turn surfaces inside out or light them wrongly.
            positions_.push_back({-v[0], v[1], v[2]});
            return true;
        }
        if (keyword[1] == 't') {
            float t[3];
            if (!parseVector(args, 1, 3, t, "coordenada de textura")) return false;
            uvs_.push_back({t[0], t[1]});
            return true;
        }
        if (keyword[1] == 'n') {
            float n[3];
            if (!parseVector(args, 3, 3, n, "normal")) return false;
            Vector3 normal = Vector3{-n[0], n[1], n[2]}.normalized();
            normals_.push_back(normal);
            return true;
        }
    }
    if (keyword == "f" || keyword == "fo") return parseFace(args);
    if (keyword == "o") {
        // Each "o" gets an index of its own even when its name repeats, so two objects with one
        // name stay two parts. The current group and material carry over into the new object.
        objectNames_.push_back(sanitizeUtf8(trim(args)));
        ++objectCount_;
        segmentChanged_ = true;
        return true;
    }
    if (keyword == "g") {
        std::string names;
        // Rejoining the tokens with single spaces makes "g a  b" and "g a b" the same group.
        for (std::string_view token = nextToken(args); !token.empty(); token = nextToken(args)) {
            if (!names.empty()) names.push_back(' ');
            names.append(token);
        }
        // An unnamed group is the format's "default" group.
        std::string group = names.empty() ? std::string("default") : sanitizeUtf8(names);
        // finish() splits by group only if a name other than "default" was seen.
        if (group != "default") sawNamedGroup_ = true;
        if (group != group_) {
            group_ = std::move(group);
            segmentChanged_ = true;
        }
        return true;
    }
    if (keyword == "usemtl") {
        std::string name = sanitizeUtf8(trim(args));
        // The name alone cannot tell "nothing chosen yet" from a "usemtl" without a name, since
        // both are empty; the negative index can.
        if (material_ < 0 || name != materialName_) return selectMaterial(name);
        return true;
    }
    if (keyword == "mtllib") {
        // The rest of the line is kept as one string, because it may be one name with spaces or
        // several names. MaterialLoader decides which, when it can ask what exists. Repeats and
        // names past the limit are dropped silently.
        std::string_view name = trim(args);
        if (name.empty())
            warnLine("“mtllib” sem nome de arquivo");
        else if (libraries_.size() < kMaxLibraries && libraryNames_.emplace(name).second)
            libraries_.emplace_back(std::string(name), lineNo_);
        return true;
    }
    if (isIgnoredStatement(keyword)) return true;
    if (unknownWarnings_ < kMaxUnknownWarnings)
        warnLine("instrução desconhecida " + inQuotes(keyword) + " ignorada");
    else if (unknownWarnings_ == kMaxUnknownWarnings)
        warnings_.push_back(fileName_ + ": outras instruções desconhecidas foram ignoradas.");
    ++unknownWarnings_;
    return true;
}

// Turns an index as written into a zero-based one. Positive values count from 1 and negative ones
// back from the newest entry: with 8 defined, "3" gives 2, "-1" gives 7 and "-8" gives 0, while
// "9", "-9" and "0" are out of range. With mayDangle an index out of range yields -1 and success,
// and is only counted for the warning in finish().
bool ObjParser::resolveIndex(std::string_view token, std::size_t count, const char* what, std::int32_t& out,
                             bool mayDangle) {
    // Exporters write normal and texture indices the file never defines (its "vn" lines commented out or
    // placed after the faces); such a corner keeps its position and loses only that attribute.
    auto outOfRange = [&](const std::string& message) {
        if (!mayDangle) return fail(message);
        out = -1;
        if (danglingCount_++ == 0)
            danglingFirst_ = fileName_ + ", linha " + std::to_string(lineNo_) + ": " + message;
        return true;
    };
    std::int64_t i = 0;
    if (parseInt(token, i) != NumberStatus::Ok) {
        // Digits that parseInt() still refuses are treated as an index too large to exist, which
        // may dangle like any other out of range. Other unreadable text is an error even for
        // normals and texture coordinates.
        if (!token.empty() && std::all_of(token.begin() + (token[0] == '-' || token[0] == '+'), token.end(),
                                          [](char c) { return c >= '0' && c <= '9'; }))
            return outOfRange("índice de " + std::string(what) + " " + inQuotes(token) +
                              " fora do intervalo");
        return fail("índice inválido " + inQuotes(token));
    }
    if (i == 0) return outOfRange("índice de " + std::string(what) + " 0 inválido (os índices começam em 1)");
    std::int64_t resolved = i > 0 ? i - 1 : static_cast<std::int64_t>(count) + i;
    if (resolved < 0 || resolved >= static_cast<std::int64_t>(count))
        return outOfRange("índice de " + std::string(what) + " " + std::to_string(i) +
                          " fora do intervalo (há " + std::to_string(count) + " definidos até aqui)");
    out = static_cast<std::int32_t>(resolved);
    return true;
}

// Called only for faces, so an object or group without faces creates no segment. For "g a", "g b",
// "g a" the third run gets the first segment back. The pointer is good only until the next call,
// because adding a segment may move the others. Null means the limit was hit and the error is set.
ObjParser::Segment* ObjParser::currentSegment() {
    if (segmentChanged_ || segments_.empty()) {
        // Faces coming back to an object or group carry on its run, so alternating groups cost nothing.
        auto [it, inserted] = segmentOf_.emplace(std::make_pair(objectCount_ - 1, group_), segments_.size());
        if (inserted) {
            if (segments_.size() >= kMaxParts) {
                fail("mais de " + std::to_string(kMaxParts) + " objetos ou grupos");
                return nullptr;
            }
            segments_.emplace_back();
            segments_.back().object = objectCount_ - 1;
            segments_.back().group = group_;
        }
        current_ = it->second;
        segmentChanged_ = false;
    }
    return &segments_[current_];
}

// The capacity starts at 16 and doubles, staying a power of two so that a mask can replace the
// modulo. Slots depend on the capacity, so all of them are recomputed from the keys, which are
// distinct and need no comparing here.
void ObjParser::growTable(Segment& s) {
    std::size_t capacity = s.slots.empty() ? 16 : s.slots.size() * 2;
    s.slots.assign(capacity, kEmpty);
    const std::uint32_t mask = static_cast<std::uint32_t>(capacity - 1);
    for (std::uint32_t idx = 0; idx < s.keys.size(); ++idx) {
        const VertexKey& k = s.keys[idx];
        std::uint32_t h = hashKey(k.v, k.vt, k.vn) & mask;
        while (s.slots[h] != kEmpty) h = (h + 1) & mask;
        s.slots[h] = idx;
    }
}

// Returns the segment's vertex for this v/vt/vn combination, adding it on first use. Corners
// sharing a position but not its texture coordinate or normal become separate vertices.
std::uint32_t ObjParser::vertexFor(Segment& s, const VertexKey& key) {
    // Keeping the table at most half full guarantees a free slot, which is what ends the probing
    // below. Sixteen slots hold 8 keys; the ninth makes 18 > 16 and doubles the table. This has to
    // precede the mask, which depends on the size.
    if ((s.keys.size() + 1) * 2 > s.slots.size()) growTable(s);
    const std::uint32_t mask = static_cast<std::uint32_t>(s.slots.size() - 1);
    std::uint32_t h = hashKey(key.v, key.vt, key.vn) & mask;
    for (;;) {
        std::uint32_t idx = s.slots[h];
        if (idx == kEmpty) break;
        const VertexKey& k = s.keys[idx];
        if (k.v == key.v && k.vt == key.vt && k.vn == key.vn) return idx;
        h = (h + 1) & mask;
    }
    // Keys, positions, uvs and normals grow together, so one index serves all four. The position
    // index needs no check, as resolveIndex() lets only the other two come out as -1.
    std::uint32_t idx = static_cast<std::uint32_t>(s.keys.size());
    s.slots[h] = idx;
    s.keys.push_back(key);
    s.positions.push_back(positions_[static_cast<std::size_t>(key.v)]);
    s.uvs.push_back(key.vt >= 0 ? uvs_[static_cast<std::size_t>(key.vt)] : Vector2{});
    // Vertices without a normal of their own collect the normals of their faces; see finishSegment().
    s.normals.push_back(key.vn >= 0 ? normals_[static_cast<std::size_t>(key.vn)] : Vector3{});
    return idx;
}

// Corners may read "7", "7/2", "7//3" or "7/2/3"; "7/", "7//" and "7/2/" are errors. Indices are
// resolved at once, because negative ones count from what is defined at this line. All corners are
// read before the segment is touched.
bool ObjParser::parseFace(std::string_view args) {
    cornerKeys_.clear();
    for (std::string_view token = nextToken(args); !token.empty(); token = nextToken(args)) {
        VertexKey key{-1, -1, -1};
        std::size_t s1 = token.find('/');
        if (!resolveIndex(token.substr(0, s1), positions_.size(), "vértice", key.v)) return false;
        if (s1 != std::string_view::npos) {
            std::string_view rest = token.substr(s1 + 1);
            std::size_t s2 = rest.find('/');
            std::string_view vt = rest.substr(0, s2);
            if (!vt.empty() && !resolveIndex(vt, uvs_.size(), "coordenada de textura", key.vt, true))
                return false;
            if (s2 != std::string_view::npos) {
                std::string_view vn = rest.substr(s2 + 1);
                if (vn.empty() || vn.find('/') != std::string_view::npos)
                    return fail("índice inválido " + inQuotes(token));
                if (!resolveIndex(vn, normals_.size(), "normal", key.vn, true)) return false;
            } else if (vt.empty()) {
                return fail("índice inválido " + inQuotes(token));
            }
        }
        cornerKeys_.push_back(key);
    }
    if (cornerKeys_.size() < 3) return fail("face com menos de 3 vértices");

    Segment* segment = currentSegment();
    if (segment == nullptr) return false;
    Segment& s = *segment;
    // Faces before any "usemtl" share one default material.
    if (material_ < 0 && !selectMaterial("")) return false;
    // Runs of faces with one material reuse lastList and skip the map lookup. Each material has
    // one list per segment, however often the file switches back and forth.
    if (s.lastList < 0 || s.lists[static_cast<std::size_t>(s.lastList)].material != material_) {
        auto [it, inserted] = s.listOfMaterial.emplace(material_, static_cast<int>(s.lists.size()));
        if (inserted) s.lists.push_back({material_, {}});
        s.lastList = it->second;
    }
    std::vector<std::uint32_t>& indices = s.lists[static_cast<std::size_t>(s.lastList)].indices;

    // Entry i here, in cornerKeys_ and in cornerPositions_ is the same corner, which lets the
    // triangulator's corner numbers be mapped back to vertices.
    cornerVertices_.clear();
    for (const VertexKey& key : cornerKeys_) cornerVertices_.push_back(vertexFor(s, key));

    auto emit = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        if (a == b || b == c || a == c) return;  // a zero-area sliver: nothing to draw or collide with
        // Reversed, because x was mirrored: the front stays the front.
        indices.push_back(a);
        indices.push_back(c);
        indices.push_back(b);
        const Vector3& pa = s.positions[a];
        // The product is taken in the emitted order a, c, b, so it points to the front of the
        // mirrored triangle. File corners (0,0,0), (1,0,0), (0,1,0) face +z; after mirroring,
        // (0,1,0) × (-1,0,0) is still (0,0,1). Its length is twice the area, so larger faces weigh
        // more in the shared normal.
        Vector3 n = Vector3::Cross(s.positions[c] - pa, s.positions[b] - pa);
        if (s.keys[a].vn < 0) s.normals[a] += n;
        if (s.keys[b].vn < 0) s.normals[b] += n;
        if (s.keys[c].vn < 0) s.normals[c] += n;
    };
    if (cornerVertices_.size() == 3) {
        emit(cornerVertices_[0], cornerVertices_[1], cornerVertices_[2]);
        return true;
    }
    cornerPositions_.clear();
    for (const VertexKey& key : cornerKeys_)
        cornerPositions_.push_back(positions_[static_cast<std::size_t>(key.v)]);
    triangles_.clear();
    // Triangulation uses positions alone; the triples that come back number the polygon's corners,
    // not the segment's vertices.
    triangulator_.triangulate(cornerPositions_, triangles_);
    for (const auto& t : triangles_)
        emit(cornerVertices_[t[0]], cornerVertices_[t[1]], cornerVertices_[t[2]]);
    return true;
}

// Normals given by the file are left as they are; summed ones are scaled to length one, with up
// standing in when the result is zero. The keys tell the two kinds apart, so they are freed last,
// and no vertex can be looked up in the segment afterwards.
void ObjParser::finishSegment(Segment& s) {
    for (std::size_t i = 0; i < s.normals.size(); ++i) {
        if (s.keys[i].vn >= 0) continue;
        Vector3 n = s.normals[i].normalized();
        s.normals[i] = n == Vector3{} ? Vector3::up() : n;
    }
    s.keys = {};
    s.slots = {};
}

// Parses what is left of the last line, then merges the segments into parts. It moves the
// segments' data out, so it works once per parser.
bool ObjParser::finish(ObjModel& model) {
    if (!error_.empty()) return false;
    if (inContinuation_ || !pending_.empty()) {
        std::string last;
        last.swap(pending_);
        if (inContinuation_) {
            // A backslash on the last line joins nothing.
            std::string joined;
            joined.swap(continued_);
            inContinuation_ = false;
            if (!handleLine(joined + last)) return false;
        } else if (!handleLine(last)) {
            return false;
        }
    }

    if (danglingCount_ > 0) {
        // One warning for the whole file: an exporter that does this once does it on every face.
        warnings_.push_back(danglingFirst_ +
                            (danglingCount_ > 1
                                 ? " (e mais " + std::to_string(danglingCount_ - 1) + " índices assim)"
                                 : std::string()) +
                            "; as faces foram mantidas sem essas normais ou coordenadas de textura.");
    }

    // One part per object when the file has objects, otherwise one per group name.
    const bool byObject = objectCount_ > 0;
    // With any "o" in the file, groups do not split parts: all groups of an object end up in its
    // part. With neither objects nor named groups there is a single part called "default".
    const bool byGroup = !byObject && sawNamedGroup_;
    std::map<std::string, std::size_t> groupParts;
    // Slot 0 is for faces before the first "o", whose object is -1; object n uses slot n + 1.
    // SIZE_MAX marks an object without a part so far.
    std::vector<std::size_t> objectParts(static_cast<std::size_t>(objectCount_) + 1, SIZE_MAX);
    std::vector<ObjPart>& parts = model.parts;
    std::vector<std::unordered_map<int, std::size_t>> submeshOf;  // per part: material -> submesh
    for (Segment& s : segments_) {
        finishSegment(s);
        std::size_t partIndex;
        std::string name;
        if (byObject) {
            std::size_t& slot = objectParts[static_cast<std::size_t>(s.object + 1)];
            if (slot == SIZE_MAX) {
                slot = parts.size();
                name = s.object >= 0 ? objectNames_[static_cast<std::size_t>(s.object)] : "";
            }
            partIndex = slot;
        } else {
            std::string key = byGroup ? s.group : "";
            auto [it, inserted] = groupParts.emplace(key, parts.size());
            if (inserted) name = key;
            partIndex = it->second;
        }
        // An index equal to the count was handed out just above for a new part. submeshOf must
        // grow along with parts, as both are indexed by it.
        if (partIndex == parts.size()) {
            submeshOf.emplace_back();
            parts.emplace_back();
            parts.back().name = name.empty() ? "default" : name;
        }
        ObjPart& part = parts[partIndex];
        // Segment indices start at 0, so those of a later segment shift by the vertices already in
        // the part: with 100 there, index 3 becomes 103. The first segment needs no shift and is
        // moved instead of copied.
        const std::uint32_t offset = static_cast<std::uint32_t>(part.positions.size());
        if (offset == 0) {
            part.positions = std::move(s.positions);
            part.normals = std::move(s.normals);
            part.uvs = std::move(s.uvs);
        } else {
            part.positions.insert(part.positions.end(), s.positions.begin(), s.positions.end());
            part.normals.insert(part.normals.end(), s.normals.begin(), s.normals.end());
            part.uvs.insert(part.uvs.end(), s.uvs.begin(), s.uvs.end());
        }
        for (TriangleList& list : s.lists) {
            auto [at, inserted] = submeshOf[partIndex].emplace(list.material, part.submeshes.size());
            if (inserted) part.submeshes.push_back({list.material, {}});
            auto it = part.submeshes.begin() + static_cast<std::ptrdiff_t>(at->second);
            if (offset == 0 && it->indices.empty()) {
                it->indices = std::move(list.indices);
            } else {
                for (std::uint32_t i : list.indices) it->indices.push_back(i + offset);
            }
        }
        // Frees each segment as soon as it is merged, so that the copied data does not exist twice
        // for the whole model.
        s = Segment{};
    }
    segments_.clear();
    segmentOf_.clear();

    // Parts (and material lists) whose faces were all slivers have nothing to show.
    for (ObjPart& part : parts) {
        std::erase_if(part.submeshes, [](const ObjSubmesh& m) { return m.indices.empty(); });
    }
    // Empty parts must go before the bounds are computed, because front() needs at least one
    // vertex. The indices held in submeshOf and the part maps no longer match after this.
    std::erase_if(parts, [](const ObjPart& p) { return p.submeshes.empty(); });
    for (ObjPart& part : parts) {
        // The box covers every vertex of the part, including those used only by dropped slivers.
        Vector3 lo = part.positions.front(), hi = lo;
        for (const Vector3& p : part.positions) {
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        }
        part.boundsMin = lo;
        part.boundsMax = hi;
    }
    // Reached both by files without "f" statements and by files whose faces were all dropped.
    if (parts.empty()) {
        error_ = fileName_ + " não contém nenhuma face.";
        return false;
    }
    return true;
}

}  // namespace engine
