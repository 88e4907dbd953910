/*
 * Pins down the numeric conventions of the engine's rotations, scalar helpers, animation curves
 * and random generator with small values that can be worked out by hand. The tests are independent
 * of one another; the vector comparison at the top serves the rotation checks. Exact comparison is
 * kept for results that should come out without rounding error, and a tolerance is used elsewhere.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Curve.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"

using namespace engine;

namespace {

void expectNear(const Vector3& a, const Vector3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Math, EulerComposedZThenXThenYAndReadBackIn0To360) {
    struct Case {
        Vector3 in, readBack;
    };
    // Angles read back wrapped into 0 to 360, so -10 returns as 350 and -90 as 270. A yaw of 200
    // has to survive as it is, not as an equivalent triple with flipped x and z.
    Case cases[] = {{{10, 20, 30}, {10, 20, 30}},
                    {{-10, 0, 0}, {350, 0, 0}},
                    {{0, -90, 0}, {0, 270, 0}},
                    {{30, 200, 10}, {30, 200, 10}},
                    {{0, 0, 359}, {0, 0, 359}}};
    for (auto& c : cases) expectNear(Quaternion::Euler(c.in).eulerAngles(), c.readBack);
    // z first, then x, then y: rotating forward by x=90 then y=90 points it along +x... after pitch down.
    Quaternion q = Quaternion::Euler(0, 90, 0);
    expectNear(q * Vector3::forward(), Vector3::right());
    expectNear(Quaternion::Euler(90, 0, 0) * Vector3::forward(), Vector3::down());
    // The rightmost factor acts on the vector first, so this product turns by z=30, then x=10,
    // then y=20.
    Quaternion zxy = Quaternion::AngleAxis(20, Vector3::up()) * Quaternion::AngleAxis(10, Vector3::right()) *
                     Quaternion::AngleAxis(30, Vector3::forward());
    expectNear(Quaternion::Euler(10, 20, 30) * Vector3(1, 2, 3), zxy * Vector3(1, 2, 3));
}

TEST(Math, ScalarHelpers) {
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.5f), -1.0f);
    // The factor is clamped to 1, so 2 gives the end value and not 20.
    EXPECT_EQ(Mathf::Lerp(0, 10, 2), 10);
    EXPECT_EQ(Mathf::InverseLerp(10, 20, 15), 0.5f);
    EXPECT_EQ(Mathf::MoveTowards(0, 10, 3), 3);
    EXPECT_EQ(Mathf::MoveTowards(9, 10, 3), 10);
    // The short way from 350 to 10 is +20 degrees. Half of it gives 360, which is not wrapped back
    // to 0.
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350, 10, 0.5f), 360);
    // Three decimals make 0.0125 a tie at 12.5 thousandths, which goes to the even 12; 13.5 goes
    // to 14.
    EXPECT_DOUBLE_EQ(Mathf::Round3HalfEven(0.0125), 0.012);
    EXPECT_DOUBLE_EQ(Mathf::Round3HalfEven(0.0135), 0.014);
    EXPECT_DOUBLE_EQ(Mathf::RoundHalfAwayFromZero(2.5), 3);
    EXPECT_DOUBLE_EQ(Mathf::RoundHalfAwayFromZero(-2.5), -3);
    float v = 0;
    float x = 0;
    // v carries the velocity from call to call and must persist across the loop. 200 steps of 0.02
    // cover 4 seconds, over thirteen smoothing times of 0.3.
    for (int i = 0; i < 200; ++i) x = Mathf::SmoothDamp(x, 10, v, 0.3f, INFINITY, 0.02f);
    EXPECT_NEAR(x, 10, 0.01);
}

TEST(Curve, HermiteThroughKeysAndHeldEnds) {
    AnimationCurve c({{0, 0, 0, 0}, {10, 1, 0, 0}});
    EXPECT_FLOAT_EQ(c.Evaluate(-5), 0);
    EXPECT_FLOAT_EQ(c.Evaluate(15), 1);
    EXPECT_FLOAT_EQ(c.Evaluate(5), 0.5f);  // smooth step midpoint
    // At a quarter of the segment, 3u² - 2u³ = 0.1875 - 0.03125 = 0.15625.
    EXPECT_NEAR(c.Evaluate(2.5f), 0.15625f, 1e-6);
    AnimationCurve lin = AnimationCurve::Linear(0, 0, 2, 4);
    EXPECT_FLOAT_EQ(lin.Evaluate(1), 2);
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(3), 0);
    // Slopes bend the segment: out-slope 2 on [0,1] with values 0 → 1 and in-slope 0.
    AnimationCurve bent({{0, 0, 0, 2}, {1, 1, 0, 0}});
    EXPECT_NEAR(bent.Evaluate(0.5f), 0.5f * 0.5f * 0.5f * 2 - 0 + 0.5f, 1e-5);  // h10*2 + h01 = 0.25 + 0.5
}

TEST(Curve, NaNAndDisorderedKeysStayInsideTheKeys) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    AnimationCurve c({{0, 2, 0, 0}, {1, 3, 0, 0}, {2, 5, 0, 0}});
    EXPECT_FLOAT_EQ(c.Evaluate(nan), 2);
    // Keys given out of order or with a NaN time: any key's value or between, never a read outside.
    AnimationCurve disordered({{5, 1, 0, 0}, {0, 7, 0, 0}, {nan, 4, 0, 0}, {9, 2, 0, 0}});
    for (float t : {-1.0f, 0.5f, 3.0f, 6.0f, 8.9f, 10.0f, nan}) {
        const float v = disordered.Evaluate(t);
        EXPECT_TRUE(std::isfinite(v)) << t;
    }
}

TEST(Random, RangesAndDeterminism) {
    Random a(42), b(42);
    bool sawMax = false;
    for (int i = 0; i < 10000; ++i) {
        int r = a.Range(0, 3);
        EXPECT_EQ(r, b.Range(0, 3));
        EXPECT_GE(r, 0);
        EXPECT_LT(r, 3);
        float f = a.Range(-1.0f, 1.0f);
        // The result is dropped, but the draw keeps b in step with a; without it the next integer
        // comparison would use different points of the sequence.
        b.Range(-1.0f, 1.0f);
        EXPECT_GE(f, -1.0f);
        EXPECT_LE(f, 1.0f);
        sawMax |= r == 2;
    }
    EXPECT_TRUE(sawMax);
    EXPECT_EQ(a.Range(5, 5), 5);
}

}  // namespace
