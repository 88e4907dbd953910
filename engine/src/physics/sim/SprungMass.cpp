/*
 * Splits a body's mass among its wheels by trying three balances in turn: about both horizontal
 * axes, along one line, then equal shares. Each of the first two builds a small symmetric system
 * that solve reduces in place, and a singular result passes control to the next. Negative shares
 * are then cut to zero and the rest rescaled, so the total is kept even where the balance cannot
 * be.
 */
#include "engine/src/physics/sim/SprungMass.h"

#include <cmath>

namespace engine::sim {

namespace {
// Solves the symmetric n×n system (n ≤ 3) in place; false when it is (nearly) singular.
bool solve(int n, double a[3][3], double b[3]) {
    double scale = 0;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) scale = std::fmax(scale, std::fabs(a[i][j]));
    if (scale <= 0) return false;
    for (int col = 0; col < n; ++col) {
        int pivot = col;
        for (int r = col + 1; r < n; ++r)
            if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) pivot = r;
        // The limit is relative to the largest entry, so it does not depend on the overall size of
        // the numbers.
        if (std::fabs(a[pivot][col]) < 1e-9 * scale) return false;
        for (int k = 0; k < n; ++k) std::swap(a[col][k], a[pivot][k]);
        std::swap(b[col], b[pivot]);
        for (int r = 0; r < n; ++r) {
            if (r == col) continue;
            double f = a[r][col] / a[col][col];
            for (int k = col; k < n; ++k) a[r][k] -= f * a[col][k];
            b[r] -= f * b[col];
        }
    }
    for (int i = 0; i < n; ++i) b[i] /= a[i][i];
    return true;
}
}  // namespace

std::vector<float> solveSprungMasses(const std::vector<Vector2>& positions, float mass) {
    const std::size_t n = positions.size();
    std::vector<float> out(n, 0.0f);
    if (n == 0) return out;
    std::vector<double> m(n, 0.0);
    bool solved = false;

    // Full balance: Σm = M, Σm·x = 0, Σm·z = 0; minimum norm m = Aᵀ(AAᵀ)⁻¹b.
    {
        double a[3][3] = {}, b[3] = {mass, 0, 0};
        for (const Vector2& p : positions) {
            double row[3] = {1, p.x, p.y};
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j) a[i][j] += row[i] * row[j];
        }
        if (solve(3, a, b)) {
            // b now holds the multipliers of the three constraints, and a wheel's share is their
            // sum weighted by its own row (1, x, z).
            for (std::size_t i = 0; i < n; ++i) m[i] = b[0] + b[1] * positions[i].x + b[2] * positions[i].y;
            solved = true;
        }
    }
    // Wheels on one line: balance along the line only.
    if (!solved) {
        double sxx = 0, szz = 0, sxz = 0;
        for (const Vector2& p : positions) {
            sxx += p.x * p.x;
            szz += p.y * p.y;
            sxz += p.x * p.y;
        }
        // The direction in which the wheels spread most about the centre of mass. Wheels at (1, 1)
        // and (-1, -1) give atan2(4, 0) / 2 = 45°.
        double angle = 0.5 * std::atan2(2 * sxz, sxx - szz);
        double dx = std::cos(angle), dz = std::sin(angle);
        double a[3][3] = {}, b[3] = {mass, 0, 0};
        for (const Vector2& p : positions) {
            double row[2] = {1, p.x * dx + p.y * dz};
            for (int i = 0; i < 2; ++i)
                for (int j = 0; j < 2; ++j) a[i][j] += row[i] * row[j];
        }
        // Wheels at x = 1 and x = -3 under 1200 kg give b = (750, 150), so shares of 900 and 300
        // kg, whose moments cancel.
        if (solve(2, a, b)) {
            for (std::size_t i = 0; i < n; ++i)
                m[i] = b[0] + b[1] * (positions[i].x * dx + positions[i].y * dz);
            solved = true;
        }
    }
    // Reached by a single wheel or by wheels that coincide, where position says nothing about the
    // split.
    if (!solved) {
        for (double& v : m) v = static_cast<double>(mass) / static_cast<double>(n);
    }
    // The centre of mass outside the wheels would ask for negative shares; the others carry it.
    double sum = 0;
    for (double& v : m) {
        if (v < 0) v = 0;
        sum += v;
    }
    for (std::size_t i = 0; i < n; ++i) {
        // Wheels at x = 1 and x = 3 under 1000 kg solve to 1500 and -500; cutting leaves 1500 and
        // 0, and rescaling gives 1000 and 0.
        out[i] = sum > 0 ? static_cast<float>(m[i] * mass / sum) : mass / static_cast<float>(n);
    }
    return out;
}

}  // namespace engine::sim
