#include "game/world/PointIndex.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numeric>

namespace game {

namespace {

constexpr int32_t LeafSize = 8;

bool isFinite(const engine::Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

void PointIndex::build(const std::vector<engine::Vector3>& positions) {
    nodes_.clear();
    points_.clear();
    ids_.clear();
    // A point with a non-finite coordinate is never strictly nearer than the largest finite float,
    // so leaving it out changes no answer and keeps the tree's comparisons well ordered.
    for (size_t i = 0; i < positions.size(); ++i) {
        if (isFinite(positions[i])) ids_.push_back(static_cast<int32_t>(i));
    }
    if (ids_.empty()) return;
    std::vector<int32_t> order(ids_.size());
    std::iota(order.begin(), order.end(), 0);
    nodes_.reserve(2 * ids_.size() / LeafSize + 2);
    points_.reserve(ids_.size());
    for (int32_t id : ids_) points_.push_back(positions[static_cast<size_t>(id)]);
    buildNode(0, static_cast<int32_t>(ids_.size()));
}

int32_t PointIndex::buildNode(int32_t begin, int32_t end) {
    Node node{};
    for (int a = 0; a < 3; ++a) {
        node.lo[a] = FLT_MAX;
        node.hi[a] = -FLT_MAX;
    }
    for (int32_t i = begin; i < end; ++i) {
        for (int a = 0; a < 3; ++a) {
            node.lo[a] = std::min(node.lo[a], points_[static_cast<size_t>(i)][a]);
            node.hi[a] = std::max(node.hi[a], points_[static_cast<size_t>(i)][a]);
        }
    }
    node.begin = begin;
    node.end = end;
    node.left = -1;
    node.right = -1;
    const auto self = static_cast<int32_t>(nodes_.size());
    nodes_.push_back(node);
    if (end - begin <= LeafSize) return self;

    int axis = 0;
    for (int a = 1; a < 3; ++a) {
        if (node.hi[a] - node.lo[a] > node.hi[axis] - node.lo[axis]) axis = a;
    }
    // Sort positions and ids together through a permutation of the range.
    const int32_t mid = begin + (end - begin) / 2;
    std::vector<int32_t> perm(static_cast<size_t>(end - begin));
    std::iota(perm.begin(), perm.end(), begin);
    std::nth_element(perm.begin(), perm.begin() + (mid - begin), perm.end(), [&](int32_t a, int32_t b) {
        return points_[static_cast<size_t>(a)][axis] < points_[static_cast<size_t>(b)][axis];
    });
    std::vector<engine::Vector3> pts;
    std::vector<int32_t> ids;
    pts.reserve(perm.size());
    ids.reserve(perm.size());
    for (int32_t p : perm) {
        pts.push_back(points_[static_cast<size_t>(p)]);
        ids.push_back(ids_[static_cast<size_t>(p)]);
    }
    std::copy(pts.begin(), pts.end(), points_.begin() + begin);
    std::copy(ids.begin(), ids.end(), ids_.begin() + begin);

    const int32_t left = buildNode(begin, mid);
    const int32_t right = buildNode(mid, end);
    nodes_[static_cast<size_t>(self)].left = left;
    nodes_[static_cast<size_t>(self)].right = right;
    return self;
}

double PointIndex::lowerBound(const Node& node, const engine::Vector3& q) const {
    double sum = 0;
    for (int a = 0; a < 3; ++a) {
        const double v = q[a];
        double gap = 0;
        if (v < node.lo[a]) {
            gap = node.lo[a] - v;
        } else if (v > node.hi[a]) {
            gap = v - node.hi[a];
        }
        sum += gap * gap;
    }
    return sum;
}

int32_t PointIndex::nearest(const engine::Vector3& position) const {
    if (nodes_.empty()) return -1;
    float best = FLT_MAX;
    int32_t bestId = -1;
    // The float distance of a point can fall slightly below the exact box bound, so a box is only
    // skipped when its bound clears the best by more than single-precision rounding could explain
    // (relative slack for normal values, absolute slack for underflow).
    auto cannotWin = [&](double bound) { return bound * (1.0 - 1e-6) - 1e-30 > static_cast<double>(best); };

    int32_t stack[128];
    int top = 0;
    stack[top++] = 0;
    while (top > 0) {
        const Node& node = nodes_[static_cast<size_t>(stack[--top])];
        if (cannotWin(lowerBound(node, position))) continue;
        if (node.left < 0) {
            for (int32_t i = node.begin; i < node.end; ++i) {
                const float d = sqrDistance(position, points_[static_cast<size_t>(i)]);
                const int32_t id = ids_[static_cast<size_t>(i)];
                if (d < best || (d == best && bestId >= 0 && id < bestId)) {
                    best = d;
                    bestId = id;
                }
            }
            continue;
        }
        const Node& l = nodes_[static_cast<size_t>(node.left)];
        const Node& r = nodes_[static_cast<size_t>(node.right)];
        // Push the farther child first so the nearer one is searched first.
        if (lowerBound(l, position) <= lowerBound(r, position)) {
            stack[top++] = node.right;
            stack[top++] = node.left;
        } else {
            stack[top++] = node.left;
            stack[top++] = node.right;
        }
    }
    return bestId;
}

}  // namespace game
