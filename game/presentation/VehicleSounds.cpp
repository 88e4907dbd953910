/*
 * Turns the state of one vehicle controller into sound. SetUpSounds has to run first: it makes a
 * child audio source for each clip it finds, sizes the per-surface lists and records the resting
 * height of the wheels. VehicleSoundsFunction then runs once per frame and hands the engine,
 * rolling and skid work to its helpers. A source without a clip stays null, and the block that
 * would drive it is skipped. Latches such as boolTimeAirBrake, windLoop and speedLerpSound live on
 * the controller, so they carry over between frames and other code can see them.
 */
#include "game/presentation/VehicleSounds.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "game/presentation/SurfaceMatch.h"

namespace game {

using engine::AudioSource;
using engine::GameObject;
using engine::Mathf::Clamp;
using engine::Mathf::Lerp;
using State = RodoVehicleController::ControlState;

namespace {

// An AI vehicle counts as driven just like a player's. In other states the air brake, horn, hand
// brake and reverse beeper blocks are skipped.
bool driven(const RodoVehicleController& v) {
    return v._vehicleState == State::isAI || v._vehicleState == State::isPlayer;
}

bool playing(const AudioSource* s) {
    return s && s->isPlaying();
}

// "Played once": a one-shot of the source's own clip, which ignores the loop flag.
void playOnce(AudioSource* s) {
    if (s && !s->clip.empty()) s->PlayOneShot(s->clip);
}

// Null is accepted because the per-surface lists keep null entries for missing clips and some
// loops pass them straight in.
void stop(AudioSource* s) {
    if (s && s->isPlaying()) s->Stop();
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Joining the vehicle.

VehicleSounds::VehicleSounds()
    : VehiclePresentationPart("VehicleSounds", Seat::NextToVehicle, "the vehicle stays silent.") {}

// Switching the object off ended any honk timer with it.
void VehicleSounds::onEnable() {
    // TimeHornSound is what normally clears this flag. If the timer ended early and the flag
    // stayed set, the horn block would refuse later honks.
    hornTimer_ = false;
}

// The address test drops calls meant for a vehicle other than the one this part is bound to; the
// overrides below use the same test.
void VehicleSounds::setUpSounds(RodoVehicleController& v) {
    if (&v == vehicle_) SetUpSounds();
}
void VehicleSounds::sounds(RodoVehicleController& v) {
    if (&v == vehicle_) VehicleSoundsFunction();
}
bool VehicleSounds::hasEngineSound(const RodoVehicleController& v) const {
    return &v == vehicle_ && engineSoundAUD;
}
// The value takes effect at once, but it is also the starting point of the next easing step in
// EngineSound, which pulls it back towards its own target.
void VehicleSounds::setEngineSoundPitch(RodoVehicleController& v, float pitch) {
    if (&v == vehicle_ && engineSoundAUD) engineSoundAUD->pitch = pitch;
}
// This source is not made by the set-up, so it is looked up on each call and its object is tested
// for being alive before use. The callers accept the null result.
AudioSource* VehicleSounds::turbo() const {
    GameObject* o = vehicle_ ? vehicle_->_sounds.PenteTurbina : nullptr;
    return o && runtime().isAlive(o) ? o->GetComponent<AudioSource>() : nullptr;
}
bool VehicleSounds::turboWhistlePlaying(const RodoVehicleController& v) const {
    return &v == vehicle_ && playing(turbo());
}
void VehicleSounds::playTurboWhistle(RodoVehicleController& v) {
    if (&v == vehicle_) playOnce(turbo());
}

// ---------------------------------------------------------------------------------------------------------
// Set-up.

std::string VehicleSounds::clipOf(const GameObject* clipObject) {
    // A null object and an object without a source both give an empty name, which the set-up takes
    // to mean that no source should be made.
    if (!clipObject) return {};
    const AudioSource* s = clipObject->GetComponent<AudioSource>();
    return s ? s->clip : std::string();
}

// Makes the source on a new child object placed at this object's position, so it travels with the
// vehicle. The child belongs to the scene; only a plain pointer is returned.
AudioSource* VehicleSounds::GenerateAudioSource(const std::string& name, float minDistance, float volume,
                                                const std::string& audioClip, bool loop, bool playNow,
                                                bool playAwake) {
    GameObject* o = runtime().CreateGameObject(name, &transform());
    o->transform().setPosition(transform().position());
    // The object stays inactive while the source is filled in, so activation, which comes last,
    // finds the clip, volume and loop flag already set.
    o->SetActive(false);
    auto* s = o->AddComponent<AudioSource>();
    s->spatialBlend = 1;
    s->dopplerLevel = 0;
    s->minDistance = minDistance;
    s->volume = volume;
    s->clip = audioClip;
    s->loop = loop;
    s->playOnAwake = playAwake;
    o->SetActive(true);
    if (playNow) s->Play();
    return s;
}

// The order is fixed: right front, left front, right rear, left rear, then the extra wheels.
// SkiddingSounds pairs the first four positions with the controller's grounded flags, so a change
// here must be made there too. The pointers lead into the vehicle's own records and hold only
// while those records stay in place.
std::vector<WheelClass*> VehicleSounds::wheels() const {
    std::vector<WheelClass*> out;
    if (!vehicle_) return out;
    VehicleWheelsClass& w = vehicle_->_wheels;
    for (WheelClass* m : {&w.rightFrontWheel, &w.leftFrontWheel, &w.rightRearWheel, &w.leftRearWheel})
        out.push_back(m);
    for (WheelClass& e : w.extraWheels) out.push_back(&e);
    return out;
}

// The height is measured in the vehicle's local space, so climbing a hill changes nothing and only
// movement of the wheel relative to the body counts. The wheel must have a collider.
float VehicleSounds::wheelHeight(const WheelClass& w) const {
    engine::Vector3 pos;
    engine::Quaternion rot;
    w.wheelCollider->GetWorldPose(pos, rot);
    return vehicle_->transform().InverseTransformPoint(pos).y;
}

void VehicleSounds::SetUpSounds() {
    if (!vehicle_) return;
    RodoVehicleController& v = *vehicle_;
    const VehicleSoundsClass& S = v._sounds;
    const auto make = [&](const std::string& name, float volume, const GameObject* clipObject, bool loop,
                          bool playNow) -> AudioSource* {
        // An empty name yields null instead of a silent source, and the frame code relies on that
        // null to skip the sound.
        const std::string clip = clipOf(clipObject);
        if (clip.empty()) return nullptr;
        return GenerateAudioSource(name, 10, volume, clip, loop, playNow, playNow);
    };
    // Loops from the start at volume 0; EngineSound later changes volume and pitch without ever
    // starting the source.
    engineSoundAUD = make("Sound of engine", 0, S.engineSound, true, true);
    flashingSoundAUD = make("Blinking Sound", 1, S.blinkingSound, true, true);
    // The source was created playing, so it is halted here until an indicator comes on.
    if (flashingSoundAUD) flashingSoundAUD->Stop();
    hornSoundAUD = make("Sound of horn", 1, S.hornSound, false, false);
    sirenSoundAUD = make("Sound of siren", 1, S.reverseSirenSound, true, false);
    handBrakeSoundAUD = make("Sound of hand brake", 0.6f, S.handBrakeSound, false, false);
    airBrakeSoundAUD = make("Sound of air brake", S.volumeAirBrakeSound, S.airBrakeSound, false, false);
    beatsOnWheelSoundAUD =
        make("Sound of wheel beats", S.volumeWheelImpact, S.wheelImpactSound, false, false);
    windSoundAUD = make("Sound of wind", 0, S.windSound, true, false);
    skiddingSoundAUD = make("Sound of skid", 1, v._groundSounds.standardSkidSound, false, false);
    beatsSoundAUD = nullptr;
    if (!S.collisionSounds.empty() && S.collisionSounds.front()) {
        // The result is used directly as an index, so Range must leave out its upper bound. This
        // pick only gives the source its first clip, since PlayImpactSound draws a new one for
        // each impact.
        const size_t pick =
            static_cast<size_t>(runtime().random().Range(0, static_cast<int>(S.collisionSounds.size())));
        beatsSoundAUD =
            make("Sound of beats", S.volumeCollisionSounds, S.collisionSounds[pick], false, false);
    }

    const std::vector<GroundSoundsClass>& kinds = v._groundSounds.groundSounds;
    // Index k means the same surface kind in the records, in both source lists and in the four
    // counter lists. Missing clips therefore leave a null in place and are not left out.
    groundSoundsAUD.assign(kinds.size(), nullptr);
    groundSoundsAUDSkid.assign(kinds.size(), nullptr);
    for (size_t k = 0; k < kinds.size(); ++k) {
        const std::string n = std::to_string(k);
        groundSoundsAUD[k] =
            make("GroundSounds" + n, kinds[k].volumeSound, kinds[k].groundSound, true, false);
        groundSoundsAUDSkid[k] =
            make("GroundSoundsSkid" + n, kinds[k].volumeSkid, kinds[k].skiddingSound, true, false);
    }
    // The counters get their size here and are only refilled later, so the frame code depends on
    // this having run.
    wheelEmitterSoundX.assign(kinds.size(), 0);
    wheelBlockSoundX.assign(kinds.size(), 0);
    wheelEmitterSoundXSkid.assign(kinds.size(), 0);
    wheelBlockSoundXSkid.assign(kinds.size(), 0);

    // The vehicle's own references to the sources, for the parts that look for them there.
    const auto obj = [](AudioSource* s) { return s ? s->gameObject() : nullptr; };
    v.engineSoundAUD = obj(engineSoundAUD);
    v.hornSoundAUD = obj(hornSoundAUD);
    v.beepSoundAUD = obj(sirenSoundAUD);
    v.windSoundAUD = obj(windSoundAUD);
    v.airBrakeSoundAUD = obj(airBrakeSoundAUD);
    v.handBrakeSoundAUD = obj(handBrakeSoundAUD);
    v.collisionSoundAUD = obj(beatsSoundAUD);

    // Wheel thumps: a thump is a jump of the wheel centre larger than a share of the wheel's size.
    thumpWheels_.clear();
    thumpThreshold_.clear();
    thumpHeight_.clear();
    for (WheelClass* w : wheels()) {
        if (!w->wheelCollider) continue;
        thumpWheels_.push_back(w);
        // Higher sensitivity lowers the threshold: with 0.15 and a radius of 0.4 it is 0.10 * 1.06
        // = 0.106. At 0.25 it reaches zero and any movement thumps; above that it is negative and
        // the test passes even for a still wheel.
        thumpThreshold_.push_back((0.25f - S.sensibilityWheelImpact) * (w->wheelCollider->radius * 2.65f));
        // Starting from the real height keeps the first frame from seeing a jump from zero and
        // thumping.
        thumpHeight_.push_back(wheelHeight(*w));
    }
    float* sens[4] = {&v.sensImpactFR, &v.sensImpactFL, &v.sensImpactRR, &v.sensImpactRL};
    float* last[4] = {&v.lastRightFrontPositionY, &v.lastLeftFrontPositionY, &v.lastRightRearPositionY,
                      &v.lastLeftRearPositionY};
    v.sensImpactExtraWheels.clear();
    v.lastPositionYExtraWheels.clear();
    for (size_t i = 0; i < thumpWheels_.size(); ++i) {
        if (i < 4) {
            *sens[i] = thumpThreshold_[i];
            *last[i] = thumpHeight_[i];
        } else {
            v.sensImpactExtraWheels.push_back(thumpThreshold_[i]);
            v.lastPositionYExtraWheels.push_back(thumpHeight_[i]);
        }
    }

    v.hornIsOn = false;
    v.loopBlinkersOn = false;
    v.windLoop = false;
    v.boolTimeAirBrake = false;
    // 5 is the normal easing rate of the engine pitch; EngineTargetPitch drops it to 1 below a
    // gear's range and lets it climb back.
    v.speedLerpSound = 5;
}

// Needs the source from the set-up. If the drawn entry names no clip, this impact is silent and
// the source keeps its previous clip.
void VehicleSounds::PlayImpactSound() {
    if (!vehicle_ || !beatsSoundAUD) return;
    const std::vector<GameObject*>& clips = vehicle_->_sounds.collisionSounds;
    if (clips.empty()) return;
    const std::string clip =
        clipOf(clips[static_cast<size_t>(runtime().random().Range(0, static_cast<int>(clips.size())))]);
    if (clip.empty()) return;
    beatsSoundAUD->clip = clip;
    beatsSoundAUD->PlayOneShot(clip);
}

// Waits one clip length, then clears both the timer flag and the horn request, so a request has to
// be made again for another honk. The vehicle is tested after the wait because time has passed
// since the start.
engine::Coroutine VehicleSounds::TimeHornSound(float seconds) {
    co_await engine::WaitForSeconds(seconds);
    hornTimer_ = false;
    if (vehicle_) vehicle_->hornIsOn = false;
}

// ---------------------------------------------------------------------------------------------------------
// Every frame.

void VehicleSounds::VehicleSoundsFunction() {
    if (!vehicle_) return;
    RodoVehicleController& v = *vehicle_;
    const float dt = engine::Time::deltaTime();
    const bool isDriven = driven(v);

    // 1. The hiss follows the release of a hard brake.
    if (airBrakeSoundAUD && isDriven) {
        // Braking effort. In an automatic, forward input brakes when the gear is below 1 and
        // backward input brakes otherwise, scaled by 1.5: input -0.6 in gear 2 gives 0.9.
        float a;
        if (v.automaticGears) {
            a = v.currentGear < 1 ? 1.5f * std::fabs(Clamp(v.verticalInput, 0.0f, 1.0f))
                                  : 1.5f * std::fabs(Clamp(v.verticalInput, -1.0f, 0.0f));
        } else {
            // In a manual, wheels turning against the selected gear make input in either direction
            // count as braking; otherwise only negative input does.
            const bool against =
                (v.currentGear == -1 && v.mediumRPM > 0) || (v.currentGear > 0 && v.mediumRPM < 0);
            a = against ? std::fabs(v.verticalInput) : std::fabs(Clamp(v.verticalInput, -1.0f, 0.0f));
        }
        // Two thresholds keep a wavering pedal from hissing repeatedly: effort above 0.8 arms the
        // hiss and it must fall below 0.4 to release it. In an automatic in gear 2, input -0.6
        // arms (0.9) and easing to -0.2 releases (0.3).
        if (a > 0.8f) v.boolTimeAirBrake = true;
        if (a < 0.4f && v.boolTimeAirBrake) {
            // The latch is cleared even while an earlier hiss is still sounding, so a release in
            // that time is dropped, not queued.
            if (!airBrakeSoundAUD->isPlaying()) {
                playOnce(airBrakeSoundAUD);
                ++airBrakeHisses;
            }
            v.boolTimeAirBrake = false;
        }
    }

    // 2. Rolling on each surface.
    if (!v._groundSounds.groundSounds.empty()) {
        // A vehicle nobody drives is still heard while it rolls faster than 0.1.
        if (isDriven || v.KMh > 0.1f) {
            GroundSoundsEmitter();
        } else {
            for (AudioSource* s : groundSoundsAUD) stop(s);
        }
    }

    // 3. Skids.
    if (skiddingSoundAUD) {
        if (isDriven || v.KMh > 0.1f) {
            SkiddingSounds(dt);
        } else {
            // Each frame removes a share of what is left, so the fade slows as it goes. At dt 0.02
            // the share is 14%, and a volume of 1 falls below 0.3 after 8 frames.
            skiddingSoundAUD->volume = Lerp(skiddingSoundAUD->volume, 0, dt * 7);
            if (skiddingSoundAUD->volume < 0.3f) stop(skiddingSoundAUD);
            for (AudioSource* s : groundSoundsAUDSkid) {
                if (!s) continue;
                s->volume = Lerp(s->volume, 0, dt * 5);
                if (s->volume < 0.6f) stop(s);
            }
        }
    }

    // 4. Engine.
    if (engineSoundAUD) EngineSound(dt);

    // 5. Horn, hand brake and reverse beeper, for a driven vehicle.
    if (isDriven) {
        // The honk's timer may end a frame after its sound: waiting for it keeps one press one honk.
        if (hornSoundAUD && v.hornIsOn && !hornSoundAUD->isPlaying() && !hornTimer_) {
            playOnce(hornSoundAUD);
            hornTimer_ = true;
            StartCoroutine(TimeHornSound(hornSoundAUD->clipLength()), "TimeHornSound");
        }
        // One pull of the brake gives one sound, and letting go arms the next. If the brake is
        // pulled again while the old sound still plays, the latch stays clear and the new sound
        // follows once the old one ends.
        if (handBrakeSoundAUD) {
            if (!v.handBrakeTrue) {
                v.handBrakeSoundWasPlayed = false;
            } else if (!v.handBrakeSoundWasPlayed && !handBrakeSoundAUD->isPlaying()) {
                playOnce(handBrakeSoundAUD);
                v.handBrakeSoundWasPlayed = true;
            }
        }
        if (sirenSoundAUD) {
            // Gear -1 is reverse. The one-shot is started again whenever it has run out, which
            // makes the beeping repeat; any other gear cuts it off.
            if (v.currentGear != -1)
                stop(sirenSoundAUD);
            else if (!sirenSoundAUD->isPlaying())
                playOnce(sirenSoundAUD);
        }
    }

    // 6. Wind.
    if (windSoundAUD) {
        const float speed = v.rodo_Rigidbody ? v.rodo_Rigidbody->velocity().magnitude() : 0.0f;
        // The volume stays zero until speed times sensitivity passes 0.3: speed 20 with
        // sensitivity 0.05 gives 0.7. Speed is the body's velocity, not KMh.
        windSoundAUD->volume = Clamp(speed * v._sounds.sensibilityWindSound - 0.3f, 0.0f, 3.0f);
        if (speed <= 15.0f) {
            stop(windSoundAUD);
            v.windLoop = false;
        } else if (!v.windLoop) {
            // The flag keeps Play from being called again each frame while the vehicle stays above
            // 15.
            windSoundAUD->Play();
            v.windLoop = true;
        }
    }

    // 7. Wheel thumps.
    if (beatsOnWheelSoundAUD) {
        for (size_t i = 0; i < thumpWheels_.size(); ++i) {
            const float h = wheelHeight(*thumpWheels_[i]);
            if (std::fabs(thumpHeight_[i] - h) > thumpThreshold_[i]) playOnce(beatsOnWheelSoundAUD);
            // Stored whether or not it thumped, so the test compares neighbouring frames. Slow
            // suspension travel never adds up: at a threshold of 0.106, steps of 0.03 stay silent.
            thumpHeight_[i] = h;
        }
        float* last[4] = {&v.lastRightFrontPositionY, &v.lastLeftFrontPositionY, &v.lastRightRearPositionY,
                          &v.lastLeftRearPositionY};
        for (size_t i = 0; i < thumpWheels_.size(); ++i) {
            if (i < 4)
                *last[i] = thumpHeight_[i];
            else if (i - 4 < v.lastPositionYExtraWheels.size())
                v.lastPositionYExtraWheels[i - 4] = thumpHeight_[i];
        }
    }

    // 8. Indicator clicks.
    if (flashingSoundAUD) {
        // Either side is enough, so both together still give one click track. Play is used here so
        // that the source's loop flag applies.
        if (v.rightBlinkersOn || v.leftBlinkersOn) {
            if (!flashingSoundAUD->isPlaying()) {
                flashingSoundAUD->Play();
                v.loopBlinkersOn = true;
            }
        } else {
            stop(flashingSoundAUD);
            v.loopBlinkersOn = false;
        }
    }
}

float VehicleSounds::EngineTargetPitch(float dt, float dip) {
    RodoVehicleController& v = *vehicle_;
    const TorqueAdjustmentClass& T = v._vehicleTorque;
    const float top = v._sounds.speedOfEngineSound;
    // The gear table must have at least one entry, as std::clamp needs its upper bound to be no
    // lower than 1. The table of maximum speeds is read with the same index and must be as long.
    const int gears = std::clamp(T.numberOfGears, 1, static_cast<int>(T.minVelocityGears.size()));
    const int g = std::min(v.currentGear, gears);
    const auto limits = [&](int gear, float& lo, float& hi) {
        const size_t i = static_cast<size_t>(std::clamp(gear, 1, gears) - 1);
        lo = T.speedOfGear * static_cast<float>(T.minVelocityGears[i]);
        hi = T.speedOfGear * static_cast<float>(T.maxVelocityGears[i]);
    };
    float lo = 0;
    float hi = 0;
    float a;
    if (g >= 1) {
        limits(g, lo, hi);
        // Higher gears reach a lower top pitch. With 6 gears the factor is 1.0 in gear 1 and 0.75
        // in gear 6; at KMh 150 of 200 in gear 6, a top of 2 and no dip, the pitch is 0.75 * 2 *
        // 0.75 = 1.125.
        a = Clamp(-0.3f / static_cast<float>(gears) * static_cast<float>(g) + 1.05f, 0.7f, 1.0f);
        // Too slow for the gear: the target drops to the lowest pitch, and the easing rate of 1
        // makes the engine sag towards it slowly.
        if (v.KMh < lo) {
            v.speedLerpSound = 1;
            a = 0.85f;
        } else {
            a = hi > 0 ? a * dip * top * Clamp(v.KMh, lo, hi) / hi : 0.85f;
            // The rate climbs back gradually, so the pitch does not leap when the speed re-enters
            // the gear's range. Above 4.9 it is left alone.
            if (v.speedLerpSound < 4.9f) v.speedLerpSound = Lerp(v.speedLerpSound, 5, 2 * dt);
        }
    } else {
        limits(1, lo, hi);
        // Neutral and reverse borrow the first gear's speed range, without the gear factor and
        // without touching the easing rate.
        a = hi > 0 ? dip * top * Clamp(v.KMh, lo, hi) / hi : 0.85f;
    }
    return Clamp(a, 0.85f, top);
}

void VehicleSounds::EngineSound(float dt) {
    RodoVehicleController& v = *vehicle_;
    AudioSource& s = *engineSoundAUD;
    const float dip = (v.changinGears || v.changinGearsAuto) ? Lerp(1.0f, 0.75f, dt * 1.5f) : 1.0f;
    // Worked out even when the result goes unused, because the call also keeps speedLerpSound up
    // to date.
    const float p = EngineTargetPitch(dt, dip);
    const float top = v._sounds.speedOfEngineSound;
    if (v.theEngineIsRunning) {
        // The pedal share never falls below 0.35, so a coasting engine stays audible.
        s.volume =
            Lerp(s.volume, Clamp(std::fabs(v.verticalInput), 0.35f, 1.0f) * v._sounds.volumeOfTheEngineSound,
                 dt * 5);
        // Pitch follows road speed only when the vehicle is in gear with the hand brake off;
        // otherwise it follows the controller's pitchAUDforRPM.
        if (!v.handBrakeTrue && v.currentGear != 0)
            s.pitch = Lerp(s.pitch, p, dt * v.speedLerpSound);
        else
            s.pitch = Lerp(s.pitch, Clamp(v.pitchAUDforRPM, 0.85f, top), dt * 5);
    } else {
        float target;
        if (v.enableEngineSound) {
            s.volume = v._sounds.volumeOfTheEngineSound;
            target = 0.7f;
        } else {
            // Volume and pitch sink towards zero but the source keeps playing, so it can return
            // just by raising them.
            s.volume = Lerp(s.volume, 0, dt);
            target = 0;
        }
        s.pitch = Lerp(s.pitch, target, dt);
    }
}

void VehicleSounds::GroundSoundsEmitter() {
    RodoVehicleController& v = *vehicle_;
    const std::vector<GroundSoundsClass>& kinds = v._groundSounds.groundSounds;
    std::fill(wheelEmitterSoundX.begin(), wheelEmitterSoundX.end(), 0);
    std::fill(wheelBlockSoundX.begin(), wheelBlockSoundX.end(), 0);
    engine::WheelHit hit;
    for (engine::WheelCollider* wc : v.wheelColliderList) {
        const bool contact = wc->isGrounded() && wc->GetGroundHit(hit);
        // The second bound keeps the index within the sources made at set-up, should the surface
        // list have grown since.
        for (size_t k = 0; k < kinds.size() && k < groundSoundsAUD.size(); ++k) {
            AudioSource* s = groundSoundsAUD[k];
            if (!s) continue;
            const GroundSoundsClass& g = kinds[k];
            if (contact && SurfaceMatches(v, hit, g.groundTag, g.physicMaterial, g.terrainTextureIndices)) {
                ++wheelEmitterSoundX[k];
                if (!s->isPlaying()) playOnce(s);
            } else {
                // A wheel in the air counts as not matching, so a surface falls silent when the
                // last wheel on it lifts off.
                ++wheelBlockSoundX[k];
            }
        }
    }
    const float speed = v.rodo_Rigidbody ? v.rodo_Rigidbody->velocity().magnitude() : 0.0f;
    for (size_t k = 0; k < groundSoundsAUD.size(); ++k) {
        AudioSource* s = groundSoundsAUD[k];
        if (!s) continue;
        // One matching wheel is enough to keep a surface sounding. Below a speed of 2 rolling is
        // silent even on a matching surface.
        if ((wheelBlockSoundX[k] > 0 && wheelEmitterSoundX[k] == 0) || speed < 2.0f) stop(s);
    }
}

// Runs once per grounded wheel and only ever raises the two flags, so one wheel is enough.
// SkiddingSounds must clear them before its loop.
void VehicleSounds::CheckSKidForward(float wheelRPM, float sens1, float forwardSKid, float sens3) {
    const float s = vehicle_->_skidMarks.sensibility;
    const float kmh = vehicle_->KMh;
    // A wheel that hardly turns at speed. With sensitivity 2.8 the limits are KMh above about 26.8
    // and wheel RPM below about 0.93; the RPM is signed, so a wheel turning backwards passes too.
    if (kmh > sens1 && wheelRPM < s * 0.3333333f) forwardTempSKid = true;
    // Strong forward slip at low speed, as when wheels spin on pulling away. With sensitivity 2.8
    // this means KMh below 56 and slip above about 2.33.
    if (kmh < sens3 && forwardSKid > s * 0.8333333f) forwardTempSKid = forwardHandBrakeSKid = true;
    if (std::fabs(wheelRPM) < 5 && kmh > 5) forwardTempSKid = forwardHandBrakeSKid = true;
}

void VehicleSounds::SkiddingSounds(float dt) {
    RodoVehicleController& v = *vehicle_;
    // The fallback for zero or negative values keeps the divisions by s below well defined.
    const float s = v._skidMarks.sensibility > 0 ? v._skidMarks.sensibility : 2.8f;
    const float fs = v._skidMarks.forwordSensibility;
    forwardTempSKid = false;
    forwardHandBrakeSKid = false;
    const float vhi = 75.0f / s;
    const float vlo = Clamp(s, 1.0f, 3.0f) * 20.0f;

    const bool mainGrounded[4] = {v.wheelFDIsGrounded, v.wheelFEIsGrounded, v.wheelTDIsGrounded,
                                  v.wheelTEIsGrounded};
    const std::vector<WheelClass*> list = wheels();
    float F = 0;
    float S = 0;
    engine::WheelHit hit;
    for (size_t i = 0; i < list.size(); ++i) {
        WheelClass& w = *list[i];
        if (!w.wheelCollider) continue;
        const bool grounded = i < 4 ? mainGrounded[i] : w.wheelCollider->isGrounded();
        if (!grounded || !w.wheelCollider->GetGroundHit(hit)) continue;
        w.sidewaysSkid = std::fabs(hit.sidewaysSlip);
        w.forwardSkid = std::fabs(hit.forwardSlip * fs);
        CheckSKidForward(w.wheelColliderRPM, vhi, w.forwardSkid, vlo);
        F = std::max(F, w.forwardSkid);
        S = std::max(S, w.sidewaysSkid);
    }
    float slipForVolume = std::max(F, S);
    // Higher sensitivity lowers the slip needed: 2.8 puts the limit at about 0.36.
    const bool skidding = forwardTempSKid || slipForVolume > 1.0f / s;
    // A locked or spinning wheel gets a fixed loudness in place of the measured slip.
    if (forwardHandBrakeSKid) slipForVolume = 0.8f;

    // Has to come before the standard skid is handled, since its result decides whether that sound
    // gives way to the surface sounds.
    const bool allSpecial = GroundSoundsEmitterSkid(slipForVolume, skidding, dt);

    AudioSource& std = *skiddingSoundAUD;
    const float full = v._groundSounds.standardSkidVolume;
    if (!skidding || allSpecial) {
        std.volume = Lerp(std.volume, 0, dt * 7);
        if (std.volume < 0.3f) stop(&std);
    } else {
        std.volume = Lerp(std.volume, slipForVolume * full, dt * 7);
        // A second easing step in the same frame lifts a forced skid faster until it reaches 30%
        // of full volume.
        if (forwardTempSKid && std.volume < 0.3f * full) std.volume = Lerp(std.volume, 0.3f * full, dt * 7);
        if (!std.isPlaying()) std.Play();
    }

    // With no wheel on the ground, skids are cut at once instead of fading.
    if (v.groundedWheels == 0) {
        std.volume = 0;
        stop(&std);
        for (AudioSource* k : groundSoundsAUDSkid)
            if (k) {
                k->volume = 0;
                stop(k);
            }
    }
}

// Drives the skid sound of each listed surface and returns true when the matches equal the
// grounded wheels, which is also the case when no wheel touches the ground. With four wheels down
// and one on an unlisted surface, three single matches give false and the standard skid stays
// audible.
bool VehicleSounds::GroundSoundsEmitterSkid(float slipForVolume, bool skidIsTrue, float dt) {
    RodoVehicleController& v = *vehicle_;
    const std::vector<GroundSoundsClass>& kinds = v._groundSounds.groundSounds;
    const float s = v._skidMarks.sensibility > 0 ? v._skidMarks.sensibility : 2.8f;
    std::fill(wheelEmitterSoundXSkid.begin(), wheelEmitterSoundXSkid.end(), 0);
    std::fill(wheelBlockSoundXSkid.begin(), wheelBlockSoundXSkid.end(), 0);
    int matches = 0;
    int grounded = 0;
    engine::WheelHit hit;
    for (engine::WheelCollider* wc : v.wheelColliderList) {
        if (!wc->isGrounded() || !wc->GetGroundHit(hit)) continue;
        const float c = std::max(std::fabs(hit.sidewaysSlip),
                                 std::fabs(hit.forwardSlip * v._skidMarks.forwordSensibility));
        ++grounded;
        for (size_t k = 0; k < kinds.size() && k < groundSoundsAUDSkid.size(); ++k) {
            const GroundSoundsClass& g = kinds[k];
            if (!SurfaceMatches(v, hit, g.groundTag, g.physicMaterial, g.terrainTextureIndices)) {
                ++wheelBlockSoundXSkid[k];
                continue;
            }
            // Counted before the source is tested, so a listed surface without a skid clip still
            // holds back the standard skid.
            ++matches;
            AudioSource* src = groundSoundsAUDSkid[k];
            // The vehicle-wide flag lets a wheel that is not slipping itself sound its surface
            // while another wheel skids.
            if (c > 1.0f / s || skidIsTrue) {
                if (src) {
                    // Runs once per wheel, so more wheels on a surface raise its volume faster: at
                    // dt 0.02 one wheel closes 10% of the gap and four close about 34%.
                    src->volume = Lerp(src->volume, g.volumeSkid * slipForVolume, dt * 5);
                    ++wheelEmitterSoundXSkid[k];
                    if (!src->isPlaying()) playOnce(src);
                }
            } else {
                ++wheelBlockSoundXSkid[k];
            }
        }
    }
    for (size_t k = 0; k < groundSoundsAUDSkid.size(); ++k) {
        AudioSource* src = groundSoundsAUDSkid[k];
        if (!src) continue;
        // Wheels in the air add to neither counter here, so with none grounded the volume is left
        // alone and SkiddingSounds does the silencing.
        if (wheelBlockSoundXSkid[k] > 0 && wheelEmitterSoundXSkid[k] == 0) {
            src->volume = Lerp(src->volume, 0, dt * 5);
            if (src->volume < 0.6f) stop(src);
        }
    }
    return matches == grounded;
}

}  // namespace game
