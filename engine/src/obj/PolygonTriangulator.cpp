#include "PolygonTriangulator.h"

namespace engine {

namespace {

float cross2(const Vector2& o, const Vector2& a, const Vector2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

void fan(std::size_t n, std::vector<std::array<std::uint32_t, 3>>& out) {
    for (std::uint32_t i = 1; i + 1 < n; ++i) out.push_back({0, i, i + 1});
}

}  // namespace

void PolygonTriangulator::triangulate(const std::vector<Vector3>& corners,
                                      std::vector<std::array<std::uint32_t, 3>>& out) {
    const std::size_t n = corners.size();
    if (n < 3) return;
    if (n == 3 || n > kMaxEarCorners) {
        fan(n, out);
        return;
    }
    if (n == 4) {
        // Of a quad's two diagonals the one through a reflex corner is always inside; the split along it
        // gives two triangles turning the same way.
        const Vector3 &a = corners[0], &b = corners[1], &c = corners[2], &d = corners[3];
        if (Vector3::Dot(Vector3::Cross(b - a, c - a), Vector3::Cross(c - a, d - a)) > 0) {
            fan(n, out);
            return;
        }
        if (Vector3::Dot(Vector3::Cross(c - b, d - b), Vector3::Cross(d - b, a - b)) > 0) {
            out.push_back({1, 2, 3});
            out.push_back({1, 3, 0});
            return;
        }
    }
    // Newell's normal is robust for slightly non-planar polygons; drop its largest axis to go 2D.
    Vector3 normal;
    for (std::size_t i = 0; i < n; ++i) {
        const Vector3& a = corners[i];
        const Vector3& b = corners[(i + 1) % n];
        normal.x += (a.y - b.y) * (a.z + b.z);
        normal.y += (a.z - b.z) * (a.x + b.x);
        normal.z += (a.x - b.x) * (a.y + b.y);
    }
    float ax = std::fabs(normal.x), ay = std::fabs(normal.y), az = std::fabs(normal.z);
    flat_.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Vector3& p = corners[i];
        if (ax >= ay && ax >= az)
            flat_[i] = {p.y, p.z};
        else if (ay >= az)
            flat_[i] = {p.z, p.x};
        else
            flat_[i] = {p.x, p.y};
    }
    float area = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Vector2& a = flat_[i];
        const Vector2& b = flat_[(i + 1) % n];
        area += a.x * b.y - b.x * a.y;
    }
    if (!(std::fabs(area) > 0.0f)) {  // degenerate (or NaN): nothing better than a fan
        fan(n, out);
        return;
    }
    const float orientation = area > 0 ? 1.0f : -1.0f;

    // A quad is convex unless a corner turns the wrong way; the same holds for any polygon, and then a fan
    // is both correct and what modelling programs expect.
    bool convex = true;
    for (std::size_t i = 0; i < n && convex; ++i) {
        if (cross2(flat_[i], flat_[(i + 1) % n], flat_[(i + 2) % n]) * orientation < 0) convex = false;
    }
    if (convex) {
        fan(n, out);
        return;
    }

    ring_.resize(n);
    for (std::uint32_t i = 0; i < n; ++i) ring_[i] = i;
    std::size_t guard = 0;
    std::size_t i = 0;
    while (ring_.size() > 3) {
        const std::size_t m = ring_.size();
        std::uint32_t ip = ring_[(i + m - 1) % m], ic = ring_[i % m], in = ring_[(i + 1) % m];
        const Vector2 &p = flat_[ip], &c = flat_[ic], &nx = flat_[in];
        bool ear = cross2(p, c, nx) * orientation > 0;
        for (std::size_t k = 0; ear && k < m; ++k) {
            std::uint32_t q = ring_[k];
            if (q == ip || q == ic || q == in) continue;
            const Vector2& t = flat_[q];
            if (cross2(p, c, t) * orientation >= 0 && cross2(c, nx, t) * orientation >= 0 &&
                cross2(nx, p, t) * orientation >= 0)
                ear = false;
        }
        if (ear) {
            out.push_back({ip, ic, in});
            ring_.erase(ring_.begin() + static_cast<std::ptrdiff_t>(i % m));
            guard = 0;
            if (i >= ring_.size()) i = 0;
            continue;
        }
        i = (i + 1) % m;
        // A self-intersecting outline has no ear left: fan what remains rather than loop forever.
        if (++guard > m) {
            for (std::size_t k = 1; k + 1 < ring_.size(); ++k)
                out.push_back({ring_[0], ring_[k], ring_[k + 1]});
            return;
        }
    }
    out.push_back({ring_[0], ring_[1], ring_[2]});
}

}  // namespace engine
