// Reading and writing WAV files: every supported sample format, and a table of damaged files that must
// each give a clear error.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/audio/AudioClip.h"

using engine::AudioClip;

namespace {

using Bytes = std::vector<uint8_t>;

// Appends the low byte first, as WAV stores numbers, and drops anything above 16 bits: 0x1234
// becomes 34 12.
void u16(Bytes& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void u32(Bytes& b, uint32_t v) {
    u16(b, v & 0xFFFF);
    u16(b, v >> 16);
}
// Reads exactly four characters, so a shorter name must be padded, as "fmt " is with its space.
void tag(Bytes& b, const char* t) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(t[i]));
}

// The test tables fill this by position, as in {1, 2, 8000, 16, 3}, so reordering the fields would
// silently change the cases.
struct Format {
    uint32_t code = 1, channels = 1, rate = 8000, bits = 16;
    int blockAlign = -1;  // -1: correct
    bool extensible = false;
};

// Builds a whole file in memory. The two flags leave out the format chunk or put it after the
// data, for the tests of chunk order.
Bytes wav(const Format& f, const Bytes& data, bool withFormat = true, bool dataFirst = false) {
    Bytes fmt;
    // Bytes per frame: 2 channels of 16 bits give 4. The division rounds down, so a 12-bit mono
    // format gets 1.
    const uint32_t align = f.blockAlign >= 0 ? static_cast<uint32_t>(f.blockAlign) : f.channels * f.bits / 8;
    // An extensible header carries the marker 0xFFFE here and moves the real format code into the
    // extension below.
    u16(fmt, f.extensible ? 0xFFFE : f.code);
    u16(fmt, f.channels);
    u32(fmt, f.rate);
    u32(fmt, f.rate * align);
    u16(fmt, align);
    u16(fmt, f.bits);
    if (f.extensible) {
        // The 22 bytes that follow are the valid bits (2), the speaker mask (4) and a 16-byte
        // subformat id, whose first two bytes hold the format code.
        u16(fmt, 22);
        u16(fmt, f.bits);
        u32(fmt, 0);
        u16(fmt, f.code);
        fmt.insert(fmt.end(), 14, 0);
    }
    Bytes body;
    tag(body, "WAVE");
    // The size field holds the unpadded length, but an odd chunk is followed by a zero byte to
    // keep the next one on an even offset. The 5-byte LIST chunk therefore takes 6 bytes, and a
    // reader that forgets the padding looks for the next tag one byte too early.
    auto chunk = [&](const char* t, const Bytes& c) {
        tag(body, t);
        u32(body, static_cast<uint32_t>(c.size()));
        body.insert(body.end(), c.begin(), c.end());
        if (c.size() & 1) body.push_back(0);
    };
    chunk("LIST", Bytes{'I', 'N', 'F', 'O', 1});  // an odd-sized chunk to skip
    if (dataFirst) chunk("data", data);
    if (withFormat) chunk("fmt ", fmt);
    if (!dataFirst) chunk("data", data);
    Bytes out;
    tag(out, "RIFF");
    // Counts "WAVE" and the chunks but not the 8 bytes of the RIFF tag and this size field.
    u32(out, static_cast<uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

engine::ClipLoadResult parse(const Bytes& b) {
    return AudioClip::parseWav(b, "x", "x.wav");
}

TEST(Wav, EverySampleFormatDecodesToTheSameValues) {
    struct Case {
        const char* what;
        Format format;
        Bytes data;  // the samples 0, +half, -full
    };
    Bytes f32, f64;
    for (float v : {0.0f, 0.5f, -1.0f}) {
        uint8_t b[4];
        // Copies the value in the host's byte order, which matches the file's only on a
        // little-endian machine.
        std::memcpy(b, &v, 4);
        for (uint8_t x : b) f32.push_back(x);
    }
    for (double v : {0.0, 0.5, -1.0}) {
        uint8_t b[8];
        std::memcpy(b, &v, 8);
        for (uint8_t x : b) f64.push_back(x);
    }
    // The integer rows encode 0, half and minus full scale. 8-bit samples are unsigned around 128,
    // so 192 is (192 - 128) / 128 = 0.5 and 0 is -1. Wider ones are signed and little-endian: 00
    // 40 is 16384 / 32768 = 0.5 and 00 80 is -1.
    const Case cases[] = {
        {"8-bit", {1, 1, 8000, 8}, {128, 192, 0}},
        {"16-bit", {1, 1, 8000, 16}, {0, 0, 0x00, 0x40, 0x00, 0x80}},
        {"24-bit", {1, 1, 8000, 24}, {0, 0, 0, 0, 0, 0x40, 0, 0, 0x80}},
        {"32-bit", {1, 1, 8000, 32}, {0, 0, 0, 0, 0, 0, 0, 0x40, 0, 0, 0, 0x80}},
        {"float", {3, 1, 8000, 32}, f32},
        {"double", {3, 1, 8000, 64}, f64},
        {"extensible 16-bit", {1, 1, 8000, 16, -1, true}, {0, 0, 0x00, 0x40, 0x00, 0x80}},
        {"extensible float", {3, 1, 8000, 32, -1, true}, f32},
    };
    for (const Case& c : cases) {
        auto r = parse(wav(c.format, c.data));
        ASSERT_TRUE(r) << c.what << ": " << r.error;
        ASSERT_EQ(r.clip->frames(), 3u) << c.what;
        EXPECT_NEAR(r.clip->samples()[0], 0, 1e-6f) << c.what;
        EXPECT_NEAR(r.clip->samples()[1], 0.5f, 1e-6f) << c.what;
        EXPECT_NEAR(r.clip->samples()[2], -1.0f, 1e-6f) << c.what;
        EXPECT_EQ(r.clip->sampleRate(), 8000);
    }
}

TEST(Wav, DamagedFilesGiveAClearError) {
    const Bytes pcm = {0, 0, 1, 0};
    Bytes truncated = wav({}, pcm);
    // Leaves one of the four data bytes that the chunk's size still promises.
    truncated.resize(truncated.size() - 3);
    Bytes hugeChunk = wav({}, pcm);
    // The file ends with a 4-byte size and 4 bytes of samples, so these two writes hit the size's
    // lowest and highest byte and turn 4 into 0x7F0000FF. That is still positive as a signed
    // 32-bit number, so a sign check alone would not catch it.
    hugeChunk[hugeChunk.size() - 8] = 0xFF;  // the data chunk's size
    hugeChunk[hugeChunk.size() - 5] = 0x7F;
    struct Case {
        const char* what;
        Bytes bytes;
        const char* message;
    };
    const Case cases[] = {
        {"empty", {}, "not a RIFF/WAVE file"},
        {"text", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}, "not a RIFF/WAVE file"},
        {"no format chunk", Bytes{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'}, "no format chunk"},
        {"data but no format chunk", wav({}, pcm, false), "data chunk before the format chunk"},
        {"data before format", wav({}, pcm, true, true), "data chunk before the format chunk"},
        {"truncated data", truncated, "runs past the end of the file"},
        {"chunk size past the end", hugeChunk, "runs past the end of the file"},
        {"compressed", wav({2, 1, 8000, 4}, pcm), "unsupported sample format 2"},
        {"12-bit", wav({1, 1, 8000, 12}, pcm), "unsupported sample size of 12 bits"},
        {"16-bit float", wav({3, 1, 8000, 16}, pcm), "unsupported sample size of 16 bits"},
        {"no channels", wav({1, 0, 8000, 16}, pcm), "unsupported channel count 0"},
        {"too many channels", wav({1, 40, 8000, 16, 80}, pcm), "unsupported channel count 40"},
        {"zero rate", wav({1, 1, 0, 16}, pcm), "unsupported sample rate 0"},
        {"bad block alignment", wav({1, 2, 8000, 16, 3}, pcm), "block alignment 3 does not match"},
        {"no samples", wav({}, {}), "no audio samples"},
        {"half a frame", wav({1, 2, 8000, 16}, {1, 2}), "no audio samples"},
    };
    for (const Case& c : cases) {
        auto r = parse(c.bytes);
        EXPECT_FALSE(r) << c.what;
        EXPECT_NE(r.error.find(c.message), std::string::npos) << c.what << ": " << r.error;
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix.
        EXPECT_EQ(r.error.rfind("x.wav: ", 0), 0u) << c.what << ": names the file";
    }
}

TEST(Wav, FilesRoundTripAndMissingFilesAreReported) {
    namespace fs = std::filesystem;
    // The process id keeps test runs going on at the same time out of each other's directory.
    const fs::path dir = fs::temp_directory_path() / ("rodovia-wav-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // Three stereo frames, including a value above full scale and one that is not a number.
    AudioClip clip("t", 22050, 2, {0.0f, 1.0f, -1.0f, 0.25f, 2.0f, NAN});
    ASSERT_EQ(clip.saveWav((dir / "t.wav").string()), "");
    auto r = AudioClip::loadWav((dir / "t.wav").string());
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(r.clip->name(), "t");
    EXPECT_EQ(r.clip->channels(), 2);
    EXPECT_EQ(r.clip->sampleRate(), 22050);
    // Full scale comes back as 32767 / 32768, 2.0 is clamped to the same value and NAN becomes 0.
    // The tolerance of 1e-4 is just over three 16-bit steps, so rounding does not decide the
    // result.
    const std::vector<float> expected = {0, 32767 / 32768.0f, -32767 / 32768.0f, 0.25f, 32767 / 32768.0f, 0};
    ASSERT_EQ(r.clip->samples().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(r.clip->samples()[i], expected[i], 1e-4f) << i;

    auto missing = AudioClip::loadWav((dir / "nope.wav").string());
    EXPECT_NE(missing.error.find("no such sound file"), std::string::npos);
    auto folder = AudioClip::loadWav(dir.string());
    EXPECT_FALSE(folder);
    // saveWav returns an empty string on success and a message otherwise; here the parent
    // directory does not exist.
    EXPECT_NE(clip.saveWav((dir / "no" / "dir" / "x.wav").string()), "");
    fs::remove_all(dir);
}

}  // namespace
