/*
 * Computes the vehicle's drive, brake, steering, ground and tyre values as plain functions of
 * their arguments, keeping no state between calls. Results feed later calls: the pedal threshold
 * goes into the automatic gearbox, the brake sums into each wheel's brake torque, and the contact
 * velocity and slope force into the tyre slips. Gear speeds come from shared table helpers that
 * clamp the row, so an odd gear number cannot read outside the tables. Values that must carry
 * over, such as a wheel's present brake torque or the current gear, are passed in and returned.
 */
#include "game/vehicle/VehicleLaws.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"

namespace game::laws {

using engine::Vector2;
using engine::Vector3;
namespace Mathf = engine::Mathf;

namespace {

float round3(float v) {
    return static_cast<float>(Mathf::Round3HalfEven(static_cast<double>(v)));
}

size_t row(int gear) {
    return static_cast<size_t>(gearRow(gear));
}

}  // namespace

float stepLength(float dt) {
    // The finite test is needed for NaN, which passes both comparisons.
    return (dt > 1.0f || dt < 0.0001f || !std::isfinite(dt)) ? 0.02f : dt;
}

// ---- gearbox and torque -----------------------------------------------------------------------------

int gearRow(int gear) {
    // Gears -1, 0 and 1 all give row 0, gear 3 gives row 2, and gears past the table share its
    // last row.
    return std::clamp(gear - 1, 0, kMaxGears - 1);
}

float gearLowSpeed(const TorqueAdjustmentClass& t, int gear) {
    return t.speedOfGear * static_cast<float>(t.minVelocityGears[row(gear)]);
}
float gearIdealSpeed(const TorqueAdjustmentClass& t, int gear) {
    return t.speedOfGear * static_cast<float>(t.idealVelocityGears[row(gear)]);
}
float gearTopSpeed(const TorqueAdjustmentClass& t, int gear) {
    return t.speedOfGear * static_cast<float>(t.maxVelocityGears[row(gear)]);
}

float gearFactor(float d, int gear) {
    // With d = 0.1, gear 1 keeps the full factor and gear 3 gets 1.1 - 0.3 = 0.8; high gears stop
    // falling at 0.3.
    return Mathf::Clamp(1.0f + d - d * static_cast<float>(std::abs(gear)), 0.3f, 1.0f);
}

float torqueDemand(const TorqueAdjustmentClass& t, int gear, bool automaticGears, float verticalInput,
                   float KMh, float vehicleMass) {
    if (gear == 0) return 0.0f;
    // A zero gear scale would put every speed at infinity on the curve's axis; the curve then holds its
    // last value, the same as a very fast vehicle.
    const float x = t.speedOfGear != 0.0f ? KMh / t.speedOfGear : Mathf::Infinity;
    const float T = t.engineTorque * vehicleMass;
    float demand;
    const engine::AnimationCurve* curve;
    if (gear < 0) {
        curve = &t.gearsArray[0];
        // Both forms give a negative torque: with T = 1000, a pedal of -0.5 in automatic or +0.5
        // in manual yields -400 before the curve.
        demand = automaticGears ? T * 0.8f * Mathf::Clamp(verticalInput, -1.0f, 0.0f)
                                : T * -0.8f * Mathf::Clamp(verticalInput, 0.0f, 1.0f);
    } else {
        curve = &t.gearsArray[row(gear)];
        demand = T * Mathf::Clamp(verticalInput, 0.0f, 1.0f);
    }
    return demand * curve->Evaluate(x);
}

float automaticPedalThreshold(bool isAI, bool keyboardScheme) {
    if (isAI) return 0.05f;
    return keyboardScheme ? 0.8f : 0.2f;
}

// Steps 1 to 4 run in order on the same local gear, so a later step overrides an earlier one.
// Steps 5 and 6 only report targets. Step 6 is reported separately because, unlike step 5, it does
// not wait for an automatic shift already under way.
AutoGearsResult automaticGears(const TorqueAdjustmentClass& t, const AutoGearsInput& in) {
    AutoGearsResult r;
    int gear = in.currentGear;
    const float m = in.mediumRPM;
    const float v = in.verticalInput;
    // 1. Leaving neutral.
    if (gear == 0) {
        if (m >= 0.0f && m < 5.0f)
            gear = 1;
        else if (m > -5.0f && m < 0.0f)
            gear = -1;
    }
    // 2. No pedal.
    if (std::fabs(v) < 0.1f) {
        // Without a pedal the gear follows the rolling direction, but a forward gear above 1 is
        // kept while the wheels turn forwards.
        if (m < -0.3f) gear = -1;
        if (m >= 0.0f && gear <= 1) gear = 1;
    }
    // 3. Reverse engagement.
    if (std::fabs(Mathf::Clamp(v, -1.0f, 0.0f)) > in.threshold) {
        // Brake input means reverse only when the vehicle is nearly stopped or already rolling
        // back; at speed it leaves the gear alone.
        const bool slow = in.keyboardScheme ? (in.KMh < 5.0f && m < 1.0f) : in.KMh < 5.0f;
        if (slow || m < -2.0f) gear = -1;
    }
    // 4. Forward engagement.
    if (Mathf::Clamp(v, 0.0f, 1.0f) > in.threshold) {
        if (in.KMh < 5.0f)
            gear = 1;
        else if (m > 2.0f && gear <= 1)
            gear = 1;
    }
    r.gear = gear;
    // Neutral and reverse take no part in shifting.
    if (gear < 1) return r;
    // 5. Shifting.
    const int g = gear;
    const float s = t.speedOfGear;
    const float I = gearIdealSpeed(t, g);
    // With speedOfGear 1 and an ideal speed of 50, the up-shift comes above 67.5 and the
    // down-shift below 30; speeds between keep the gear.
    const bool aboveUp = in.KMh > I + s * 17.5f;
    if (aboveUp) {
        if (g < in.numberOfGears && !in.changinGearsAuto) {
            r.shiftTo = g + 1;
            r.shiftIsUp = true;
        }
    } else if (g >= 2 && in.KMh < I - s * 20.0f && !in.changinGearsAuto) {
        r.shiftTo = g - 1;
    }
    // 6. Throttle up-shift.
    if (v > 0.1f && aboveUp && g < in.numberOfGears) r.throttleShiftTo = g + 1;
    return r;
}

float enginePitch(const TorqueAdjustmentClass& t, float S, int gear, float KMh, bool revvingWithoutDrive,
                  bool automaticGears, float verticalInput) {
    float raw;
    if (gear >= 1) {
        const float lo = gearLowSpeed(t, gear);
        const float top = gearTopSpeed(t, gear);
        const float v = Mathf::Clamp(KMh, lo, top);
        const int n = std::max(t.numberOfGears, 1);
        // Higher gears peak at a lower pitch: of six gears, the first gets 1.0 and the sixth 0.75.
        const float f =
            Mathf::Clamp(1.05f - 0.3f * static_cast<float>(gear) / static_cast<float>(n), 0.7f, 1.0f);
        // Below the gear's low speed the pitch idles at 0.85; a zero top speed gives S instead of
        // a division by zero.
        raw = KMh < lo ? 0.85f : (top > 0.0f ? f * S * v / top : S);
    } else {
        const float lo = gearLowSpeed(t, 1);
        const float top = gearTopSpeed(t, 1);
        const float v = Mathf::Clamp(KMh, lo, top);
        raw = top > 0.0f ? S * v / top : S;
    }
    float pitch = Mathf::Clamp(raw, 0.85f, S);
    if (revvingWithoutDrive) {
        const float d = automaticGears ? std::fabs(verticalInput) : Mathf::Clamp(verticalInput, 0.0f, 1.0f);
        // Replaces the speed-based pitch by a pedal-based one: with S = 1.5, half pedal gives 0.85
        // + 0.6 = 1.45, and full pedal is capped at 1.5.
        pitch = Mathf::Clamp(0.85f + d * S * 0.8f, 0.85f, S);
    }
    return pitch;
}

engine::AnimationCurve rpmCurve(float minVehicleRPM, float maxVehicleRPM, float S) {
    // The last key lies 0.15 beyond S, where enginePitch stops, so its pitch stays short of the
    // maximum RPM.
    return engine::AnimationCurve(
        {engine::Keyframe{0.85f, minVehicleRPM, 0, 0}, engine::Keyframe{S + 0.15f, maxVehicleRPM, 0, 0}});
}

float fuelBurn(float consumption, float pitch, float S, float dt) {
    if (S <= 0.0f) return 0.0f;
    // Burn follows pitch as a share of S: with S = 1.7, idling at 0.85 uses half of what full
    // pitch does.
    return consumption * (Mathf::Clamp(pitch, 0.85f, S) / S) * dt / 10.0f;
}

// ---- brakes -----------------------------------------------------------------------------------------

BrakeSums brakeSums(const VehicleBrakesClass& brakes, const BrakeInput& in) {
    const float F = brakes.vehicleBrakingForce;
    const float M = in.vehicleMass;
    const bool driven = in.driver != Driver::Nobody;
    float h = (in.handBrakeTrue && driven) ? 1.0f : 0.0f;
    // With automatic gears the hand brake holds even an empty vehicle; with manual gears it counts
    // only with a driver.
    if (in.automaticGears && in.handBrakeTrue) h = 1.0f;

    float p = 0.0f;
    float v = 0.0f;  // the pedal value the standstill hold looks at
    const auto gearZeroPedal = [&](float x) {
        // In neutral the pedal that opposes the rolling direction is the brake.
        return in.mediumRPM > 0.0f ? std::fabs(Mathf::Clamp(x, -1.0f, 0.0f)) : Mathf::Clamp(x, 0.0f, 1.0f);
    };
    if (in.driver == Driver::AI) {
        v = in.verticalInput;
        if (in.gear >= 1)
            p = std::fabs(Mathf::Clamp(v, -1.0f, 0.0f));
        else if (in.gear <= -1)
            p = Mathf::Clamp(v, 0.0f, 1.0f);
        else
            p = gearZeroPedal(v);
    } else if (in.driver == Driver::Player) {
        v = std::fabs(in.verticalInput) < 0.05f ? 0.0f : in.verticalInput;
        // Manual gears brake on the negative pedal even in reverse. In automatic reverse that
        // pedal drives, so the positive one brakes.
        if (!in.automaticGears || in.gear >= 1)
            p = std::fabs(Mathf::Clamp(v, -1.0f, 0.0f));
        else if (in.gear <= -1)
            p = Mathf::Clamp(v, 0.0f, 1.0f);
        else
            p = gearZeroPedal(v);
    }

    BrakeSums r;
    // With F = 2 and M = 1000 the hand brake gives 4000, or 4,000,000 when it locks; a full foot
    // brake gives 2000.
    r.sumHandBrake = (brakes.handBrakeLock ? h * 1000.0f : h) * F * M * 2.0f;
    r.sumFootBrake = p * F * M;
    // Keys jump to full travel, so half of it is a clear "go"; an analog pedal is meant from its first
    // few per cent, as the automatic driver's is.
    const float holdLimit = in.driver == Driver::AI || in.analogPedal ? 0.05f : 0.5f;
    // The standstill hold applies only when nothing else brakes and the wheels barely turn, and it
    // lets go once the pedal reaches holdLimit.
    if (driven && brakes.brakingWithLowRpm && in.allMainWheelsGrounded && std::fabs(in.mediumRPM) < 15.0f &&
        std::fabs(v) < holdLimit && r.sumFootBrake + r.sumHandBrake < 100.0f && !in.handBrakeTrue) {
        r.brakingAuto = true;
        r.sumFootBrake = F * 5.0f * M;
    }
    // Set before the anti-lock branch clears the foot brake, so the vehicle still counts as
    // braking while that sum is zero.
    r.isBraking = r.sumFootBrake > 1.0f;
    // Above 1.2 km/h anti-lock braking leaves the wheels free of foot brake torque; the standstill
    // hold is exempt.
    if (!r.brakingAuto && brakes.ABS && r.sumFootBrake > 1.0f && std::fabs(in.KMh) > 1.2f)
        r.sumFootBrake = 0.0f;
    return r;
}

float wheelBrakeTorque(const VehicleBrakesClass& brakes, const WheelBrakeInput& in) {
    const float F = brakes.vehicleBrakingForce;
    const float M = in.vehicleMass;
    const float r = in.fixedDeltaTime * brakes.speedBrakeSlowly;
    float B = in.current;
    if (in.driver != Driver::Nobody) {
        if (brakes.brakeSlowly) {
            // Only pressing is gradual: once the foot brake sum is zero, the torque drops at once
            // to the hand brake's share.
            if (in.sumFootBrake != 0.0f)
                B = Mathf::Lerp(B, (in.wheelHandBrake ? in.sumHandBrake : 0.0f) + in.sumFootBrake, r);
            else
                B = in.wheelHandBrake ? in.sumHandBrake : 0.0f;
        } else {
            B = in.wheelHandBrake ? in.sumHandBrake + in.sumFootBrake : in.sumFootBrake;
        }
    } else if (in.sumHandBrake > B && in.wheelHandBrake) {
        // With nobody driving, the hand brake can raise the torque but never lower it; otherwise
        // the present value stays.
        B = brakes.brakeSlowly ? Mathf::Lerp(B, in.sumHandBrake, r) : in.sumHandBrake;
    }
    // Torque this large skips the additions below, which would otherwise keep growing it step
    // after step.
    if (B >= 9e8f) return B;
    const float noPedal = std::fabs(in.verticalInput) < 0.05f;
    // Stops a wheel spinning in the air. At a step of 0.02 this adds 2 × F × M.
    if (!in.grounded && std::fabs(in.wheelRPM) > 0.5f && noPedal && in.motorTorque < 5.0f)
        B += F * M * in.fixedDeltaTime * 100.0f;
    if (in.grounded && in.driver == Driver::Nobody && brakes.brakeOnExitingTheVehicle && in.KMh < 0.5f)
        B += F * M * in.fixedDeltaTime * 100.0f;
    // Catches a wheel spinning forwards while the vehicle stands: with radius 0.5 the limit is 50
    // RPM. The radius test comes first to keep the division valid.
    if (in.KMh < 0.5f && noPedal && in.wheelRadius > 0.0f && in.wheelRPM > 25.0f / in.wheelRadius)
        B += F * M * std::fabs(in.wheelRPM) * in.fixedDeltaTime;
    return B;
}

float absPedalFactor(bool automaticGears, int gear, float v, float R) {
    if (automaticGears) {
        // The wheel direction must agree with the gear, so a vehicle in first gear that rolls
        // backwards gets no anti-lock force.
        if (gear >= 1) return R > 0.0f ? std::fabs(Mathf::Clamp(v, -1.0f, 0.0f)) : 0.0f;
        return R < 0.0f ? -Mathf::Clamp(v, 0.0f, 1.0f) : 0.0f;
    }
    if (R < 0.0f) return -std::fabs(Mathf::Clamp(v, -1.0f, 0.0f));
    if (R > 0.0f && gear >= 0) return std::fabs(Mathf::Clamp(v, -1.0f, 0.0f));
    return 0.0f;
}

float absForce(float KMh, float M, float ABSForce, float b, float absLerpFactor) {
    // Speeds below 70 count as 70, so slow braking keeps its strength; the sign of b passes
    // through and turns the force round.
    return Mathf::Clamp(KMh, 70.0f, 150.0f) * M * ABSForce * b * absLerpFactor;
}

// ---- steering ---------------------------------------------------------------------------------------

float steerAngle(const SteerInput& in, float c) {
    const float A = in.maxAngle;
    const float f = Vector3::Dot(in.velocity, in.forward);
    const float t = Mathf::InverseLerp(0.1f, 3.0f, f);
    const float sigma = Mathf::Sign(Vector3::Dot(in.velocity, in.right));
    const float beta = Vector3::Angle(in.velocity, in.forward);
    const float a = std::fabs(sigma * beta);
    // Assist steers towards the direction of travel. It fades in between 2 and 3 degrees of slide:
    // a 10 degree slide to the right at 5 m/s with assist 0.5 adds 5 degrees.
    const float k = in.steeringAssist > 0.1f
                        ? t * sigma * beta * Mathf::InverseLerp(2.0f, 3.0f, a) * in.steeringAssist
                        : 0.0f;
    float g = A * c;
    if (in.steeringLimit > 0.1f) {
        // f × t is +0 below 0.1 m/s (no limit) and −0 when moving backwards (limit = slide angle); the
        // division keeps that sign.
        const float fraction = 3.0f / (f * t * in.steeringLimit);
        // The limit tightens with speed: with steeringLimit 0.4, 20 m/s gives asin(3 / 8), about
        // 22 degrees, and 40 m/s about 11.
        const float L = std::asin(Mathf::Clamp(fraction, 0.0f, 1.0f)) * 57.29578f;
        // The limit never drops below the slide angle, unless maxAngle does, so there is room to
        // steer into a slide.
        const float m = std::min(A, std::max(L, a));
        g = Mathf::Clamp(g, -m, m);
    }
    return Mathf::Clamp(k + g, -A, A);
}

float drawVolantDistortion(engine::Random& random) {
    for (int i = 0; i < 1000; ++i) {
        const float v = random.Range(-0.1f, 0.1f);
        // About a quarter of the draws fall in the dead band and are repeated; the loop bound
        // keeps this finite.
        if (std::fabs(v) > 0.025f) return v;
    }
    return 0.05f;  // a random source stuck in the dead band
}

// ---- ground -----------------------------------------------------------------------------------------

std::optional<TerrainCell> terrainCell(const Vector3& point, const Vector3& origin, const Vector3& size,
                                       int width, int height) {
    // Written as negated comparisons so that NaN sizes are refused along with zero and negative
    // ones.
    if (!(size.x > 0.0f) || !(size.z > 0.0f) || width <= 0 || height <= 0) return std::nullopt;
    const float fx = (point.x - origin.x) / size.x * static_cast<float>(width);
    const float fz = (point.z - origin.z) / size.z * static_cast<float>(height);
    // Truncation towards zero as an integer cast does; values far outside never reach the cast.
    if (!(fx > -1.0f && fx < static_cast<float>(width)) || !(fz > -1.0f && fz < static_cast<float>(height)))
        return std::nullopt;
    const int x = static_cast<int>(fx);
    const int z = static_cast<int>(fz);
    if (x < 0 || z < 0 || x >= width || z >= height) return std::nullopt;
    return TerrainCell{x, z};
}

int dominantIndex(const std::vector<float>& weights) {
    if (weights.empty()) return -1;
    int best = 0;
    for (size_t i = 1; i < weights.size(); ++i)
        if (weights[i] > weights[static_cast<size_t>(best)]) best = static_cast<int>(i);
    return best;
}

bool groundEntryMatches(int mode, const std::string& groundTag, const void* material,
                        const std::vector<int>& indices, const GroundContact& contact) {
    // Unset fields must not match: without these tests, an entry with no material would match a
    // contact that has none either.
    const auto byTag = [&] { return !groundTag.empty() && contact.tag == groundTag; };
    const auto byMaterial = [&] { return material != nullptr && material == contact.material; };
    const auto byTerrain = [&] {
        return contact.onKnownTerrain && contact.dominantTexture != -1 && !indices.empty() &&
               std::find(indices.begin(), indices.end(), contact.dominantTexture) != indices.end();
    };
    switch (mode) {
        case 0:
            return byTag();
        case 1:
            return byMaterial();
        case 2:
            return byTerrain();
        default:
            return byTag() || byMaterial() || byTerrain();
    }
}

// ---- tyre forces ------------------------------------------------------------------------------------

Vector2 wheelLocalVelocity(const Vector3& pv, const Vector3& normal, const Vector3& side,
                           const Vector3& fwd) {
    // Taking out the part along the normal leaves only sliding along the surface, not suspension
    // movement.
    const Vector3 v = pv - Vector3::Project(pv, normal);
    return {round3(Vector3::Dot(side, v)), round3(Vector3::Dot(fwd, v))};
}

Vector2 localSurfaceForce(const Vector3& pv, const Vector3& normal, const Vector3& side, const Vector3& fwd,
                          float contactForce) {
    Vector3 v{round3(pv.x), round3(pv.y), round3(pv.z)};
    v = v - Vector3::Project(v, normal);
    // Full strength up to 1 m/s, none from about 3.2 m/s; at 2 m/s the squared speed of 4 gives 6
    // / 9, or two thirds.
    const float w = Mathf::InverseLerp(10.0f, 1.0f, v.sqrMagnitude());
    if (w == 0.0f) return {};
    const float upDotN = Vector3::Dot(Vector3::up(), normal);
    Vector3 f;
    if (upDotN > 0.000001f) {
        // What remains after removing the normal part points uphill with size contactForce ×
        // tan(slope): 1000 on a 30 degree slope gives about 577.
        f = Vector3::up() * contactForce / upDotN;
        f = f - Vector3::Project(f, normal);
    } else {
        // On vertical or overhanging surfaces the division would blow up or change sign, so a
        // fixed upward force replaces it.
        f = Vector3::up() * 1000000.0f;
    }
    return Vector2{round3(Vector3::Dot(side, f)), round3(Vector3::Dot(fwd, f))} * w;
}

TireSlipResult tireSlips(const TireSlipInput& in) {
    const float M = in.vehicleMass;
    const float LSF = in.localSurfaceForceFactor;
    const float TSF = in.tireSlipsFactor;
    // Zero up to the top speed and negative above it, so it slows the vehicle: 60 m/s with mass
    // 2000 gives -360.
    const float a = in.KMh > static_cast<float>(in.maxVelocityKMh) ? in.bodySpeed * M * -0.003f : 0.0f;
    Vector2 q{in.u.x, in.sidewaysSlip * (std::fabs(in.verticalInput) + std::fabs(in.steeringDemand))};
    // S is the size of the force shared between the two directions: mass 2000 and spring 45000
    // with LSF 1 give 2250.
    const float S = LSF * M * in.suspensionSpring * 0.000025f;
    // Without a spring (or mass) there is no surface scale to hold the tyre against: no extra force.
    if (!(S > 0.0f)) return {q * TSF, {}};
    float c;
    if (in.brakeTorque > 10.0f) {
        c = Mathf::Clamp(std::fabs(a * q.x) / S, 0.0f, std::max(std::fabs(in.u.y * 0.2f), 0.3f));
    } else {
        c = std::min(std::fabs(a * q.x) / S, Mathf::Clamp(in.verticalInput * 2.5f, -2.5f, 1.0f));
        if (c < 0.1f && a != 0.0f) c = 0.1f;
    }
    // Raises the forward share to at least c, keeping its sign. Up to the top speed a is 0, c is
    // not positive, and q.y stays as it is.
    if (c > std::fabs(q.y)) q.y = c * Mathf::Sign(q.y);
    const Vector2 n = (q.normalized() * S) * -1.0f;
    const float gy = std::fabs(in.gravityY);
    // The mass this wheel carries, taken from its contact force but no more than its sprung mass;
    // zero gravity gives none.
    const float m =
        gy > 0.0f ? Mathf::Clamp(in.contactForce / gy, 0.0f, std::max(in.sprungMass, 0.0f)) : 0.0f;
    const float dt = stepLength(in.fixedDeltaTime);
    // The first term cancels half the sideways speed within one step: 500 kg sliding at 0.2 m/s
    // with a step of 0.02 gives -2500.
    float lateral = (-0.5f * m * in.u.x / dt) + in.s.x * LSF;
    // The sideways part of S caps the result, so a hard slide cannot draw unlimited grip.
    lateral = Mathf::Clamp(lateral, -std::fabs(n.x) * LSF, std::fabs(n.x) * LSF);
    const float longitudinal = Mathf::Clamp(a, -std::fabs(n.y), std::fabs(n.y));
    return {q * TSF, Vector2{lateral, longitudinal} * TSF};
}

}  // namespace game::laws
