#include "Recipes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace soundgen {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr float kRateF = static_cast<float>(kRate);

double seconds(size_t i) {
    return static_cast<double>(i) / kRate;
}

// The nearest frequency with a whole number of cycles in a loop of `samples`.
double periodic(double frequency, size_t samples) {
    const double loop = static_cast<double>(samples) / kRate;
    return std::max(1.0, std::round(frequency * loop)) / loop;
}

void addSine(Buffer& x, double frequency, float amplitude, double phase = 0) {
    for (size_t i = 0; i < x.size(); ++i)
        x[i] += amplitude * static_cast<float>(std::sin(kTwoPi * frequency * seconds(i) + phase));
}

// A tone whose frequency wobbles by `depth` Hz `rate` times per loop; a whole number of wobbles keeps the
// phase at the seam where it started.
void addWobblingTone(Buffer& x, double frequency, float amplitude, double depth, int wobbles, int harmonics,
                     float rolloff) {
    const double loop = seconds(x.size());
    const double f0 = periodic(frequency, x.size());
    const double wobbleHz = wobbles / loop;
    for (size_t i = 0; i < x.size(); ++i) {
        const double t = seconds(i);
        const double phase =
            kTwoPi * f0 * t - (depth / wobbleHz) * std::cos(kTwoPi * wobbleHz * t) + depth / wobbleHz;
        float s = 0, a = 1;
        for (int h = 1; h <= harmonics; ++h, a *= rolloff) s += a * static_cast<float>(std::sin(h * phase));
        x[i] += amplitude * s;
    }
}

// ---- engines

struct EngineVoice {
    double rpm;
    float pull;  // 0 coasting … 1 full load: sharper firing, more bark
    float hiss;  // intake and turbo air
    uint32_t seed;
};

// A six-cylinder four-stroke diesel: every two turns each cylinder fires once, slightly unevenly.
Buffer engine(const EngineVoice& v) {
    constexpr int kCylinders = 6;
    const double cycle = 120.0 / v.rpm;
    int cycles = 0;
    const size_t n = loopLength(2.0, cycle, &cycles);
    Buffer x(n, 0.0f);
    Noise rnd(v.seed);
    float cylinderGain[kCylinders];
    for (float& g : cylinderGain) g = 0.8f + 0.35f * rnd.unit();

    const int firings = cycles * kCylinders;
    const double spacing = static_cast<double>(n) / firings;
    const size_t pulseLength = static_cast<size_t>(std::min(spacing * 2.5, 0.03 * kRate));
    for (int k = 0; k < firings; ++k) {
        Buffer pulse(pulseLength);
        const float sharp = 0.0015f + 0.004f * (1.0f - v.pull);
        for (size_t i = 0; i < pulse.size(); ++i) {
            const float t = static_cast<float>(seconds(i));
            pulse[i] = std::exp(-t / sharp) * (1.0f + 0.8f * v.pull * rnd.next()) +
                       0.25f * std::exp(-t / 0.006f) * rnd.next();
        }
        const double jitter = spacing * 0.03 * rnd.next();
        addWrapped(x, pulse, k * spacing + jitter, cylinderGain[k % kCylinders] * (0.9f + 0.2f * rnd.unit()));
    }
    // The block and exhaust ring at fixed frequencies; pulling hard opens up the upper ones.
    filterCircular(x, Biquad::peak(kRateF, 95.0f, 1.5f, 12.0f));
    filterCircular(x, Biquad::peak(kRateF, 420.0f, 2.5f, 3.0f + 7.0f * v.pull));
    filterCircular(x, Biquad::peak(kRateF, 1300.0f, 3.0f, 2.0f + 6.0f * v.pull));
    filterCircular(x, Biquad::lowPass(kRateF, 900.0f + 2600.0f * v.pull));
    filterCircular(x, Biquad::highPass(kRateF, 28.0f));
    normalize(x, 1.0f);

    // The firing order's hum, and the once-per-two-turns unevenness that makes it sound mechanical.
    const double firingHz = firings / seconds(n);
    Buffer hum(n, 0.0f);
    addSine(hum, firingHz, 0.35f);
    addSine(hum, firingHz * 2, 0.12f, 1.3);
    addSine(hum, firingHz / kCylinders, 0.06f, 0.4);
    addSine(hum, firingHz / 2, 0.05f, 2.1);
    mix(x, hum, 1.0f);

    if (v.hiss > 0) {
        Buffer air = whiteNoise(n, v.seed * 7 + 3);
        filterCircular(air, Biquad::bandPass(kRateF, 2800.0f, 0.9f));
        filterCircular(air, Biquad::lowPass(kRateF, 6000.0f));
        normalize(air, 1.0f);
        mix(x, air, 0.08f * v.hiss);
        Buffer whine(n, 0.0f);
        addSine(whine, periodic(3100.0 * v.rpm / 1800.0, n), 0.02f * v.hiss);
        mix(x, whine, 1.0f);
    }
    normalize(x, 0.8f);
    return x;
}

Buffer engineBuiltIn() {
    return engine({650, 0.45f, 0.2f, 11});
}
Buffer engineIdle() {
    return engine({700, 0.2f, 0.1f, 21});
}
Buffer engineLow() {
    return engine({1200, 0.7f, 0.3f, 31});
}
Buffer engineMid() {
    return engine({1800, 0.8f, 0.5f, 41});
}
Buffer engineHigh() {
    return engine({2400, 0.9f, 0.7f, 51});
}
Buffer engineOffLoad() {
    return engine({1500, 0.0f, 0.9f, 61});
}

// ---- signals

// A two-tone truck air horn: bright reedy tones, a quick swell and a short tail.
Buffer horn() {
    Buffer x = silence(1.3);
    const double tones[] = {233.0, 311.0, 370.0};
    const float levels[] = {0.6f, 1.0f, 0.8f};
    for (int k = 0; k < 3; ++k) {
        double phase = 0;
        for (size_t i = 0; i < x.size(); ++i) {
            const double t = seconds(i);
            const double f =
                tones[k] * (1.0 + 0.004 * std::sin(kTwoPi * 5.5 * t)) * (t < 0.06 ? 0.97 + 0.5 * t : 1.0);
            phase += kTwoPi * f / kRate;
            // A reed is close to a sawtooth.
            float s = 0;
            for (int h = 1; h <= 12; ++h)
                s += static_cast<float>(std::sin(h * phase)) / static_cast<float>(h);
            x[i] += levels[k] * s;
        }
    }
    filter(x, Biquad::peak(kRateF, 900.0f, 1.2f, 6.0f));
    filter(x, Biquad::lowPass(kRateF, 4500.0f));
    shape(x, [](double t) {
        return static_cast<float>(std::min(1.0, t / 0.04) * (t > 1.1 ? std::exp(-(t - 1.1) / 0.05) : 1.0));
    });
    fadeEdges(x, 0.005, 0.03);
    normalize(x, 0.85f);
    return x;
}

// Air let out through a valve: band-limited noise with the given colour and envelope.
Buffer hiss(double length, float centre, float q, double attack, double hold, double decay, uint32_t seed) {
    Buffer x = whiteNoise(static_cast<size_t>(length * kRate), seed);
    filter(x, Biquad::bandPass(kRateF, centre, q));
    filter(x, Biquad::highPass(kRateF, 600.0f));
    shape(x, [=](double t) {
        if (t < attack) return static_cast<float>(t / attack);
        if (t < attack + hold) return 1.0f;
        return static_cast<float>(std::exp(-(t - attack - hold) / decay));
    });
    return x;
}

Buffer click(float frequency, double decay, uint32_t seed) {
    Buffer x = whiteNoise(static_cast<size_t>(0.03 * kRate), seed);
    filter(x, Biquad::bandPass(kRateF, frequency, 2.0f));
    Buffer ring(x.size(), 0.0f);
    addSine(ring, frequency * 0.47, 0.6f);
    mix(x, ring, 1.0f);
    shape(x, [=](double t) { return static_cast<float>(std::exp(-t / decay)); });
    fadeEdges(x, 0.0005, 0.005);
    return x;
}

// The parking brake: a lever's ratchet clack, then the spring chamber venting.
Buffer handBrake() {
    Buffer x = silence(1.0);
    Buffer clack = click(1800.0f, 0.006, 5);
    addAt(x, clack, 0, 1.0f);
    addAt(x, click(1400.0f, 0.004, 6), static_cast<size_t>(0.045 * kRate), 0.6f);
    Buffer air = hiss(0.9, 3800.0f, 0.8f, 0.015, 0.12, 0.22, 7);
    normalize(air, 0.8f);
    addAt(x, air, static_cast<size_t>(0.06 * kRate), 1.0f);
    fadeEdges(x, 0.001, 0.05);
    normalize(x, 0.8f);
    return x;
}

// Service brakes releasing: a loud burst of air that tails off.
Buffer airBrake() {
    Buffer x = hiss(1.4, 4500.0f, 0.6f, 0.008, 0.25, 0.35, 9);
    Buffer body = hiss(1.4, 900.0f, 1.0f, 0.004, 0.05, 0.12, 10);
    mix(x, body, 0.5f);
    fadeEdges(x, 0.002, 0.08);
    normalize(x, 0.85f);
    return x;
}

// One beep and its pause; the beeper repeats the clip.
Buffer reverseBeeper() {
    Buffer x = silence(1.0);
    Buffer beep = silence(0.45);
    for (size_t i = 0; i < beep.size(); ++i) {
        const double p = kTwoPi * 1050.0 * seconds(i);
        beep[i] = static_cast<float>(std::sin(p) + 0.3 * std::sin(3 * p) + 0.12 * std::sin(5 * p));
    }
    fadeEdges(beep, 0.006, 0.012);
    addAt(x, beep, 0, 1.0f);
    normalize(x, 0.7f);
    return x;
}

// The flasher relay: a tick as it closes and a softer tock as it opens, about 90 times a minute.
Buffer indicator() {
    Buffer x = silence(0.68);
    addAt(x, click(2600.0f, 0.004, 12), static_cast<size_t>(0.01 * kRate), 1.0f);
    addAt(x, click(2100.0f, 0.003, 13), static_cast<size_t>(0.35 * kRate), 0.6f);
    normalize(x, 0.6f);
    return x;
}

// ---- road and air

Buffer wind() {
    const size_t n = static_cast<size_t>(4.0 * kRate);
    Buffer x = whiteNoise(n, 17);
    filterCircular(x, Biquad::lowPass(kRateF, 700.0f, 0.6f));
    filterCircular(x, Biquad::highPass(kRateF, 60.0f));
    normalize(x, 1.0f);
    Buffer whistle = whiteNoise(n, 18);
    filterCircular(whistle, Biquad::bandPass(kRateF, 1100.0f, 12.0f));
    normalize(whistle, 1.0f);
    // Gusts: slow swells, a whole number of them per loop.
    for (size_t i = 0; i < n; ++i) {
        const double t = seconds(i) / 4.0;
        const float gust =
            static_cast<float>(0.7 + 0.2 * std::sin(kTwoPi * t) + 0.1 * std::sin(kTwoPi * 3 * t + 1.0));
        x[i] = gust * x[i] + 0.25f * gust * gust * whistle[i];
    }
    normalize(x, 0.7f);
    return x;
}

// A wheel dropping into a hole or hitting a kerb: a low thud with a rattle of the body.
Buffer wheelThump() {
    Buffer x = silence(0.4);
    double phase = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        const double t = seconds(i);
        phase += kTwoPi * (45.0 + 40.0 * std::exp(-t / 0.03)) / kRate;
        x[i] = static_cast<float>(std::sin(phase) * std::exp(-t / 0.07));
    }
    Buffer thud = whiteNoise(x.size(), 19);
    filter(thud, Biquad::lowPass(kRateF, 350.0f));
    shape(thud, [](double t) { return static_cast<float>(std::exp(-t / 0.03)); });
    normalize(thud, 0.8f);
    mix(x, thud, 1.0f);
    Buffer rattle = whiteNoise(x.size(), 20);
    filter(rattle, Biquad::bandPass(kRateF, 1600.0f, 3.0f));
    shape(rattle, [](double t) {
        return static_cast<float>(std::exp(-t / 0.05) * (0.6 + 0.4 * std::sin(kTwoPi * 31 * t)));
    });
    normalize(rattle, 0.25f);
    mix(x, rattle, 1.0f);
    fadeEdges(x, 0.002, 0.05);
    normalize(x, 0.85f);
    return x;
}

// A collision: a heavy thud, tearing metal and panels ringing out at unrelated frequencies.
Buffer impact(uint32_t seed, float weight) {
    Buffer x = silence(1.3);
    Noise rnd(seed);
    Buffer thud = whiteNoise(x.size(), seed + 1);
    filter(thud, Biquad::lowPass(kRateF, 180.0f + 120.0f * weight));
    shape(thud, [](double t) { return static_cast<float>(std::exp(-t / 0.09)); });
    normalize(thud, 1.0f);
    mix(x, thud, 1.0f);
    Buffer crunch = whiteNoise(x.size(), seed + 2);
    filter(crunch, Biquad::highPass(kRateF, 1200.0f));
    shape(crunch, [&](double t) {
        return static_cast<float>(std::exp(-t / 0.05) * (0.5 + 0.5 * std::abs(std::sin(kTwoPi * 23 * t))));
    });
    normalize(crunch, 0.5f);
    mix(x, crunch, 1.0f);
    for (int k = 0; k < 6; ++k) {
        const double f = 260.0 + 1900.0 * rnd.unit();
        const double decay = 0.15 + 0.5 * rnd.unit();
        const double phase = kTwoPi * rnd.unit();
        const float a = 0.12f + 0.1f * rnd.unit();
        for (size_t i = 0; i < x.size(); ++i)
            x[i] += a * static_cast<float>(std::sin(kTwoPi * f * seconds(i) + phase) *
                                           std::exp(-seconds(i) / decay));
    }
    fadeEdges(x, 0.001, 0.15);
    normalize(x, 0.9f);
    return x;
}

Buffer impact1() {
    return impact(101, 1.0f);
}
Buffer impact2() {
    return impact(202, 0.6f);
}
Buffer impact3() {
    return impact(303, 0.3f);
}

// Tyres on asphalt: a soft roar with the tread's faint beat.
Buffer rollAsphalt() {
    const size_t n = static_cast<size_t>(3.0 * kRate);
    Buffer x = whiteNoise(n, 23);
    filterCircular(x, Biquad::bandPass(kRateF, 600.0f, 0.5f));
    filterCircular(x, Biquad::lowPass(kRateF, 1800.0f));
    normalize(x, 1.0f);
    for (size_t i = 0; i < n; ++i)
        x[i] *= static_cast<float>(0.85 + 0.15 * std::sin(kTwoPi * 9 * seconds(i) / 3.0));
    Buffer rumble = whiteNoise(n, 24);
    filterCircular(rumble, Biquad::lowPass(kRateF, 120.0f));
    normalize(rumble, 1.0f);
    mix(x, rumble, 0.5f);
    normalize(x, 0.7f);
    return x;
}

// Tyres on dirt and gravel: a bed of grit with stones popping under the tread.
Buffer rollDirt() {
    const size_t n = static_cast<size_t>(3.0 * kRate);
    Buffer x = whiteNoise(n, 29);
    filterCircular(x, Biquad::lowPass(kRateF, 400.0f));
    normalize(x, 0.6f);
    Noise rnd(30);
    for (int k = 0; k < 420; ++k) {
        Buffer stone =
            click(900.0f + 2500.0f * rnd.unit(), 0.0015 + 0.003 * rnd.unit(), 31u + static_cast<uint32_t>(k));
        addWrapped(x, stone, rnd.unit() * static_cast<double>(n), 0.2f + 0.5f * rnd.unit());
    }
    Buffer grit = whiteNoise(n, 32);
    filterCircular(grit, Biquad::bandPass(kRateF, 2500.0f, 0.7f));
    normalize(grit, 0.25f);
    mix(x, grit, 1.0f);
    normalize(x, 0.7f);
    return x;
}

// Rubber squealing on asphalt: a strained, wavering tone over tearing noise.
Buffer skid() {
    const size_t n = static_cast<size_t>(2.0 * kRate);
    Buffer x(n, 0.0f);
    addWobblingTone(x, 880.0, 0.5f, 35.0, 5, 5, 0.45f);
    addWobblingTone(x, 1320.0, 0.2f, 50.0, 7, 3, 0.4f);
    Buffer tear = whiteNoise(n, 37);
    filterCircular(tear, Biquad::bandPass(kRateF, 1800.0f, 1.2f));
    normalize(tear, 0.5f);
    mix(x, tear, 1.0f);
    for (size_t i = 0; i < n; ++i)
        x[i] *= static_cast<float>(0.8 + 0.2 * std::sin(kTwoPi * 6 * seconds(i) / 2.0));
    normalize(x, 0.75f);
    return x;
}

// Sliding on dirt: gravel scraping, no squeal.
Buffer skidDirt() {
    const size_t n = static_cast<size_t>(2.0 * kRate);
    Buffer x = whiteNoise(n, 41);
    filterCircular(x, Biquad::bandPass(kRateF, 1200.0f, 0.6f));
    normalize(x, 0.6f);
    Noise rnd(42);
    for (int k = 0; k < 500; ++k) {
        Buffer stone =
            click(700.0f + 3000.0f * rnd.unit(), 0.002 + 0.004 * rnd.unit(), 43u + static_cast<uint32_t>(k));
        addWrapped(x, stone, rnd.unit() * static_cast<double>(n), 0.3f + 0.6f * rnd.unit());
    }
    normalize(x, 0.75f);
    return x;
}

// The turbo's whistle as the throttle lifts: a falling whistle fluttering as the blow-off valve chatters.
Buffer turboWhistle() {
    Buffer x = silence(1.1);
    double phase = 0;
    Buffer air = whiteNoise(x.size(), 47);
    filter(air, Biquad::bandPass(kRateF, 5000.0f, 0.8f));
    normalize(air, 1.0f);
    for (size_t i = 0; i < x.size(); ++i) {
        const double t = seconds(i);
        phase += kTwoPi * (2300.0 + 2600.0 * std::exp(-t / 0.35)) / kRate;
        const double flutter = 0.55 + 0.45 * std::sin(kTwoPi * 26.0 * t);
        const double envelope = std::min(1.0, t / 0.02) * std::exp(-t / 0.4);
        x[i] = static_cast<float>(envelope * (0.6 * std::sin(phase) * flutter + 0.5 * air[i] * flutter));
    }
    fadeEdges(x, 0.002, 0.1);
    normalize(x, 0.7f);
    return x;
}

// ---- weather and ambience

// Rain on the ground and the roof: a bright hiss of countless drops with single heavier ones on top.
Buffer rain() {
    const size_t n = static_cast<size_t>(4.0 * kRate);
    Buffer x = whiteNoise(n, 61);
    filterCircular(x, Biquad::highPass(kRateF, 900.0f));
    filterCircular(x, Biquad::lowPass(kRateF, 7000.0f, 0.6f));
    normalize(x, 0.5f);
    Noise rnd(62);
    for (int k = 0; k < 700; ++k) {
        Buffer drop = click(1500.0f + 4000.0f * rnd.unit(), 0.0015 + 0.003 * rnd.unit(),
                            63u + static_cast<uint32_t>(k));
        addWrapped(x, drop, rnd.unit() * static_cast<double>(n), 0.15f + 0.35f * rnd.unit());
    }
    normalize(x, 0.6f);
    return x;
}

// Thunder: a crack, then a rumble rolling in swells that dies away over seconds.
Buffer thunder(uint32_t seed, double length, double crackAt) {
    Buffer x = whiteNoise(static_cast<size_t>(length * kRate), seed);
    Buffer low = x;
    filter(low, Biquad::lowPass(kRateF, 180.0f, 0.7f));
    filter(low, Biquad::lowPass(kRateF, 240.0f, 0.7f));
    normalize(low, 1.0f);
    Buffer crack = x;
    filter(crack, Biquad::bandPass(kRateF, 1200.0f, 0.6f));
    normalize(crack, 1.0f);
    Noise rnd(seed + 1);
    const double s1 = 0.8 + 0.6 * rnd.unit(), s2 = 1.6 + 1.2 * rnd.unit();
    for (size_t i = 0; i < x.size(); ++i) {
        const double t = seconds(i);
        const double rise = std::min(1.0, t / 0.15);
        const double swell = 0.6 + 0.25 * std::sin(kTwoPi * t / s1) + 0.15 * std::sin(kTwoPi * t / s2 + 1.3);
        const double rumble = rise * swell * std::exp(-t / (length * 0.35));
        const double c = t >= crackAt ? std::exp(-(t - crackAt) / 0.12) : 0.0;
        x[i] = static_cast<float>(rumble * low[i] + 0.5 * c * crack[i]);
    }
    fadeEdges(x, 0.01, 0.6);
    normalize(x, 0.9f);
    return x;
}

Buffer thunder1() {
    return thunder(71, 4.5, 0.05);
}
Buffer thunder2() {
    return thunder(81, 6.0, 0.4);
}

// Birds in the fields by day: a soft breeze with chirps and a whistled call here and there.
Buffer dayAmbience() {
    const size_t n = static_cast<size_t>(8.0 * kRate);
    Buffer x = whiteNoise(n, 91);
    filterCircular(x, Biquad::lowPass(kRateF, 500.0f, 0.6f));
    normalize(x, 0.15f);
    Noise rnd(92);
    for (int k = 0; k < 26; ++k) {
        const double len = 0.05 + 0.12 * rnd.unit();
        const double f0 = 2500.0 + 2500.0 * rnd.unit(), sweep = (rnd.unit() - 0.4) * 1800.0;
        const int notes = 1 + static_cast<int>(rnd.unit() * 4);
        const double at = rnd.unit() * static_cast<double>(n);
        for (int m = 0; m < notes; ++m) {
            Buffer chirp = silence(len);
            double phase = 0;
            for (size_t i = 0; i < chirp.size(); ++i) {
                const double u = static_cast<double>(i) / static_cast<double>(chirp.size());
                phase += kTwoPi * (f0 + sweep * u) / kRate;
                chirp[i] = static_cast<float>(std::sin(phase) * std::sin(std::numbers::pi * u));
            }
            addWrapped(x, chirp, at + m * (len + 0.04) * kRate, 0.12f + 0.2f * rnd.unit());
        }
    }
    normalize(x, 0.5f);
    return x;
}

// Crickets at night: high pulsed trills in groups over the quiet of the fields.
Buffer nightAmbience() {
    const size_t n = static_cast<size_t>(4.0 * kRate);
    Buffer x = whiteNoise(n, 101);
    filterCircular(x, Biquad::lowPass(kRateF, 300.0f, 0.6f));
    normalize(x, 0.08f);
    const double f = periodic(4400.0, n), g = periodic(3900.0, n);
    for (size_t i = 0; i < n; ++i) {
        const double t = seconds(i);
        // Trills of 30 pulses a second, three a second, in two voices out of step.
        const double pulse = std::max(0.0, std::sin(kTwoPi * 30.0 * t));
        const double group = std::sin(kTwoPi * 3.0 * t) > 0.2 ? 1.0 : 0.0;
        const double group2 = std::sin(kTwoPi * 2.0 * t + 2.0) > 0.5 ? 1.0 : 0.0;
        x[i] += static_cast<float>(0.25 * pulse * group * std::sin(kTwoPi * f * t) +
                                   0.12 * pulse * group2 * std::sin(kTwoPi * g * t));
    }
    normalize(x, 0.35f);
    return x;
}

// A fuel pump delivering: the pump motor's steady whine and hum, fuel rushing through the hose and
// nozzle as filtered noise, and the faint gurgle of the filling tank.
Buffer fuelPump() {
    const size_t n = static_cast<size_t>(2.0 * kRate);
    Buffer x(n, 0.0f);
    addWobblingTone(x, 120.0, 0.35f, 1.5, 2, 6, 0.55f);
    addWobblingTone(x, 960.0, 0.06f, 6.0, 3, 2, 0.3f);
    Buffer flow = whiteNoise(n, 53);
    filterCircular(flow, Biquad::bandPass(kRateF, 1500.0f, 0.7f));
    filterCircular(flow, Biquad::lowPass(kRateF, 4000.0f));
    normalize(flow, 0.6f);
    mix(x, flow, 1.0f);
    Buffer gurgle = whiteNoise(n, 54);
    filterCircular(gurgle, Biquad::bandPass(kRateF, 380.0f, 2.5f));
    normalize(gurgle, 1.0f);
    for (size_t i = 0; i < n; ++i)
        gurgle[i] *= static_cast<float>(0.5 + 0.5 * std::sin(kTwoPi * 7 * seconds(i) / 2.0) *
                                                  std::sin(kTwoPi * 3 * seconds(i) / 2.0));
    mix(x, gurgle, 0.25f);
    normalize(x, 0.6f);
    return x;
}

// The speed camera's alarm: a siren wailing up and down twice, with a flash unit's click at the start.
Buffer siren() {
    Buffer x = silence(2.4);
    double phase = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        const double t = seconds(i);
        const double sweep = 0.5 - 0.5 * std::cos(kTwoPi * t / 1.2);
        phase += kTwoPi * (650.0 + 650.0 * sweep) / kRate;
        float s = 0, a = 1;
        for (int h = 1; h <= 5; ++h, a *= 0.5f) s += a * static_cast<float>(std::sin(h * phase));
        x[i] = 0.55f * s;
    }
    addAt(x, click(3200.0f, 0.004, 59), static_cast<size_t>(0.015 * kRate), 0.8f);
    fadeEdges(x, 0.01, 0.2);
    normalize(x, 0.8f);
    return x;
}

// The prize wheel's pointer clicking over a peg.
Buffer wheelTick() {
    Buffer x = silence(0.05);
    addAt(x, click(3400.0f, 0.003, 61), 0, 1.0f);
    normalize(x, 0.5f);
    return x;
}

// A win: three rising bell tones and the chord they make, ringing out.
Buffer prizeWin() {
    Buffer x = silence(1.6);
    const double notes[3] = {523.25, 659.25, 783.99};
    for (int k = 0; k < 3; ++k) {
        const double start = 0.11 * k;
        for (size_t i = 0; i < x.size(); ++i) {
            const double t = seconds(i) - start;
            if (t < 0) continue;
            const double envelope = std::min(1.0, t / 0.004) * std::exp(-t / 0.45);
            x[i] += static_cast<float>(
                envelope * (std::sin(kTwoPi * notes[k] * t) + 0.35 * std::sin(kTwoPi * 2.0 * notes[k] * t)));
        }
    }
    fadeEdges(x, 0.002, 0.2);
    normalize(x, 0.7f);
    return x;
}

Buffer silent() {
    return silence(0.5);
}

}  // namespace

const std::vector<ClipRecipe>& clipRecipes() {
    static const std::vector<ClipRecipe> recipes = {
        {"engine", true, false, engineBuiltIn},
        {"engine_idle", true, false, engineIdle},
        {"engine_low", true, false, engineLow},
        {"engine_mid", true, false, engineMid},
        {"engine_high", true, false, engineHigh},
        {"engine_offload", true, false, engineOffLoad},
        {"horn", false, false, horn},
        {"hand_brake", false, false, handBrake},
        {"air_brake", false, false, airBrake},
        {"reverse_beeper", true, false, reverseBeeper},
        {"wind", true, false, wind},
        {"wheel_thump", false, false, wheelThump},
        {"indicator", true, false, indicator},
        {"impact_1", false, false, impact1},
        {"impact_2", false, false, impact2},
        {"impact_3", false, false, impact3},
        {"roll_asphalt", true, false, rollAsphalt},
        {"roll_dirt", true, false, rollDirt},
        {"skid", true, false, skid},
        {"skid_dirt", true, false, skidDirt},
        {"turbo_whistle", false, false, turboWhistle},
        {"rain", true, false, rain},
        {"thunder_1", false, false, thunder1},
        {"thunder_2", false, false, thunder2},
        {"day_ambience", true, false, dayAmbience},
        {"night_ambience", true, false, nightAmbience},
        {"fuel_pump", true, false, fuelPump},
        {"siren", false, false, siren},
        {"wheel_tick", false, false, wheelTick},
        {"prize_win", false, false, prizeWin},
        {"silence", true, true, silent},
    };
    return recipes;
}

}  // namespace soundgen
