/*
 * Turns a JSON list of lanes into a directed graph of nodes and answers position queries on it.
 * Loading reads and parses the text, fromJson checks each lane and links its points, and
 * buildIndex then sorts the nodes into a flat grid over x and z. The near search reads that grid,
 * while nearestNode walks the whole node list. Links are indices into nodes_, so nodes are
 * appended and not reordered, and a change of positions must keep the grid's origin in step.
 */
#include "engine/traffic/TrafficLanes.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/FileAccess.h"

namespace engine {

namespace {

float flatDistance(const Vector3& a, const Vector3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

constexpr float kJoin = 0.5f;     // lane ends closer than this are one node
constexpr float kMinStep = 0.3f;  // points closer than this to the previous one are dropped

}  // namespace

// The first bad lane abandons the whole document: error is set and an empty network returned. On
// success error is left untouched, so callers should pass it in empty.
TrafficLanes TrafficLanes::fromJson(const Json& doc, std::string& error) {
    TrafficLanes out;
    if (!doc.is_object() || !doc.contains("lanes") || !doc["lanes"].is_array()) {
        error = "expected an object with a \"lanes\" list";
        return {};
    }
    // Lane ends found so far, by a rounded position, for joining.
    std::map<std::pair<int64_t, int64_t>, std::vector<int32_t>> ends;
    auto key = [](const Vector3& p) {
        return std::pair<int64_t, int64_t>{std::llround(p.x / kJoin), std::llround(p.z / kJoin)};
    };
    // Returns the first node found within kJoin, not the closest, and that node keeps its own
    // position, so a joining lane's end moves onto it.
    auto endNode = [&](const Vector3& p, float speed) -> int32_t {
        const auto k = key(p);
        // Two ends within 0.5 m can round to neighbouring keys: x = 0.2 gives 0 and x = 0.3 gives
        // 1. Looking one key to each side finds them.
        for (int64_t dx = -1; dx <= 1; ++dx)
            for (int64_t dz = -1; dz <= 1; ++dz) {
                auto it = ends.find({k.first + dx, k.second + dz});
                if (it == ends.end()) continue;
                for (int32_t n : it->second)
                    if (flatDistance(out.nodes_[static_cast<size_t>(n)].position, p) < kJoin) return n;
            }
        out.nodes_.push_back({p, speed, {}, 0, false});
        const auto n = static_cast<int32_t>(out.nodes_.size() - 1);
        ends[k].push_back(n);
        return n;
    };
    const Json& lanes = doc["lanes"];
    for (size_t li = 0; li < lanes.size(); ++li) {
        const Json& lane = lanes[li];
        const std::string where = "lane " + std::to_string(li);
        if (!lane.is_object() || !lane.contains("points") || !lane["points"].is_array()) {
            error = where + ": expected an object with a \"points\" list";
            return {};
        }
        float speed = 60.0f;
        if (lane.contains("speed")) {
            if (!lane["speed"].is_number() || lane["speed"].get<float>() <= 0) {
                error = where + ": \"speed\" must be a positive number (km/h)";
                return {};
            }
            speed = lane["speed"].get<float>();
        }
        // From km/h to m/s: the default 60 becomes about 16.7.
        speed /= 3.6f;
        std::vector<Vector3> pts;
        const Json& list = lane["points"];
        for (size_t pi = 0; pi < list.size(); ++pi) {
            const Json& p = list[pi];
            if (!p.is_array() || p.size() != 3 || !p[0].is_number() || !p[1].is_number() ||
                !p[2].is_number()) {
                error = where + ", point " + std::to_string(pi) + ": expected [x, y, z]";
                return {};
            }
            const Vector3 v{p[0].get<float>(), p[1].get<float>(), p[2].get<float>()};
            if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
                error = where + ", point " + std::to_string(pi) + ": not a finite position";
                return {};
            }
            // Measured from the last point kept, so a run of tiny steps still yields a point once
            // it adds up to 0.3 m.
            if (pts.empty() || flatDistance(pts.back(), v) >= kMinStep) pts.push_back(v);
        }
        if (pts.size() < 2) {
            error = where + ": needs at least two distinct points";
            return {};
        }
        int32_t prev = endNode(pts.front(), speed);
        for (size_t i = 1; i < pts.size(); ++i) {
            int32_t cur;
            if (i + 1 == pts.size()) {
                cur = endNode(pts[i], speed);
            } else {
                // Inner points get their own node without a search, so lanes that cross midway
                // stay unconnected; lanes join at their ends.
                out.nodes_.push_back({pts[i], speed, {}, 0, false});
                cur = static_cast<int32_t>(out.nodes_.size() - 1);
            }
            // Two points 0.4 m apart pass kMinStep yet share one end node; skipping avoids a node
            // linked to itself.
            if (cur == prev) continue;
            // Take this reference after the push above, which may reallocate nodes_ and leave an
            // earlier one dangling.
            auto& from = out.nodes_[static_cast<size_t>(prev)];
            // A link listed twice counts once, so it doesn't raise inCount and make a false
            // junction.
            if (std::find(from.next.begin(), from.next.end(), cur) == from.next.end()) {
                from.next.push_back(cur);
                // The limit belongs to the way out of a node, so at a shared end the lane that
                // last adds a link from it sets the value.
                from.speedLimit = speed;
                ++out.nodes_[static_cast<size_t>(cur)].inCount;
            }
            prev = cur;
        }
    }
    // One lane running on into another has one way in and one out, and stays an ordinary node.
    for (TrafficNode& n : out.nodes_) n.junction = n.inCount > 1 || n.next.size() > 1;
    out.buildIndex();
    return out;
}

TrafficLanes TrafficLanes::load(const std::string& path, std::string& error) {
    std::string text, why;
    if (!readTextFile(path, 256u << 20, text, why)) {
        error = path + ": " + why;
        return {};
    }
    // With exceptions turned off, bad text gives a discarded value, which the next check catches.
    Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        error = path + ": not valid JSON";
        return {};
    }
    TrafficLanes lanes = fromJson(doc, why);
    if (!why.empty()) error = path + ": " + why;
    return lanes;
}

// Includes the height difference, unlike flatDistance.
float TrafficLanes::length(int32_t a, int32_t b) const {
    return (node(b).position - node(a).position).magnitude();
}

double TrafficLanes::totalLength() const {
    double total = 0;
    for (int32_t i = 0; i < size(); ++i)
        for (int32_t n : node(i).next) total += length(i, n);
    return total;
}

// The grid's origin moves with the nodes, so each node stays in its cell and no rebuild is needed.
void TrafficLanes::shift(const Vector3& by) {
    for (TrafficNode& n : nodes_) n.position += by;
    minX_ += by.x;
    minZ_ += by.z;
}

void TrafficLanes::buildIndex() {
    grid_.clear();
    if (nodes_.empty()) return;
    float maxX = nodes_[0].position.x, maxZ = nodes_[0].position.z;
    minX_ = maxX, minZ_ = maxZ;
    for (const TrafficNode& n : nodes_) {
        minX_ = std::min(minX_, n.position.x), maxX = std::max(maxX, n.position.x);
        minZ_ = std::min(minZ_, n.position.z), maxZ = std::max(maxZ, n.position.z);
    }
    // The extra column holds nodes on the far edge: a span of 100 with cells of 50 puts x = 100 in
    // column 2, the third.
    cols_ = static_cast<int32_t>((maxX - minX_) / cell_) + 1;
    rows_ = static_cast<int32_t>((maxZ - minZ_) / cell_) + 1;
    grid_.assign(static_cast<size_t>(cols_) * static_cast<size_t>(rows_), {});
    for (int32_t i = 0; i < size(); ++i) {
        const Vector3& p = nodes_[static_cast<size_t>(i)].position;
        // Nodes with no way out are left off the grid, so nodesNear doesn't return them.
        if (nodes_[static_cast<size_t>(i)].next.empty()) continue;
        const auto cx = static_cast<int32_t>((p.x - minX_) / cell_),
                   cz = static_cast<int32_t>((p.z - minZ_) / cell_);
        grid_[static_cast<size_t>(cz * cols_ + cx)].push_back(i);
    }
}

void TrafficLanes::nodesNear(const Vector3& p, float radius, std::vector<int32_t>& out) const {
    out.clear();
    if (grid_.empty()) return;
    const auto x0 = std::max(0, static_cast<int32_t>(std::floor((p.x - radius - minX_) / cell_)));
    // Rounding down matters left of the grid: -0.5 becomes -1 and the loop is empty, where a plain
    // cast would give column 0.
    const auto x1 = std::min(cols_ - 1, static_cast<int32_t>(std::floor((p.x + radius - minX_) / cell_)));
    const auto z0 = std::max(0, static_cast<int32_t>(std::floor((p.z - radius - minZ_) / cell_)));
    const auto z1 = std::min(rows_ - 1, static_cast<int32_t>(std::floor((p.z + radius - minZ_) / cell_)));
    for (int32_t z = z0; z <= z1; ++z)
        for (int32_t x = x0; x <= x1; ++x)
            for (int32_t n : grid_[static_cast<size_t>(z * cols_ + x)])
                if (flatDistance(node(n).position, p) <= radius) out.push_back(n);
    // Ascending node order keeps the result independent of the cell layout.
    std::sort(out.begin(), out.end());
}

// Gives -1 when no node has a way out; on equal distances the lowest index wins.
int32_t TrafficLanes::nearestNode(const Vector3& p) const {
    int32_t best = -1;
    float bestD = 0;
    for (int32_t i = 0; i < size(); ++i) {
        if (node(i).next.empty()) continue;
        const float d = flatDistance(node(i).position, p);
        if (best < 0 || d < bestD) best = i, bestD = d;
    }
    return best;
}

}  // namespace engine
