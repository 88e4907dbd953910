/*
 * Converts WAV data into interleaved float samples between -1 and 1, and float samples back into
 * 16-bit WAV data. Loading runs from loadWav, which checks and reads the file, to parseWav, which
 * walks the chunks, validates the format and builds an immutable clip. Saving runs the other way,
 * from saveWav through encodeWav16 and toInt16. File and format failures come back as text, in the
 * load result or as the string saveWav returns.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace engine {

namespace {

// Large enough for minutes of CD-quality stereo; a bigger file is almost certainly not a sound clip.
constexpr uintmax_t kMaxFileBytes = 256u * 1024u * 1024u;

// Bytes are joined by shifts, so the little-endian fields of a WAV read the same on any host. The
// caller must make sure that two bytes are there.
uint16_t readU16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t readU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
void putU16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void putU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>((v >> (8 * i)) & 0xFF));
}
void putTag(std::vector<uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

// A non-finite sample becomes silence, because the clamp would let NaN through to lround. Scaling
// by 32767 maps 1.0 to 32767 and -1.0 to -32767, so the cast cannot overflow.
int16_t toPcm16(float v) {
    if (!std::isfinite(v)) v = 0;
    v = std::clamp(v, -1.0f, 1.0f);
    return static_cast<int16_t>(std::lround(v * 32767.0f));
}

// Relies on parseWav having accepted the sample size: 32 or 64 bits for float, and 8, 16, 24 or 32
// for integers. The integer cases divide by half their range, which gives -1 up to just under 1.
float decodeSample(const uint8_t* p, int bits, bool isFloat) {
    if (isFloat) {
        if (bits == 32) {
            float f;
            // Copied rather than cast, since a sample inside the byte buffer need not be aligned
            // for a float.
            std::memcpy(&f, p, 4);
            return std::isfinite(f) ? std::clamp(f, -1.0f, 1.0f) : 0.0f;
        }
        double d;
        std::memcpy(&d, p, 8);
        return std::isfinite(d) ? static_cast<float>(std::clamp(d, -1.0, 1.0)) : 0.0f;
    }
    switch (bits) {
        case 8:
            // 8-bit WAV samples are unsigned with silence at 128, so 0 becomes -1.0 and 255 about
            // 0.992.
            return (static_cast<float>(p[0]) - 128.0f) / 128.0f;
        case 16:
            return static_cast<float>(static_cast<int16_t>(readU16(p))) / 32768.0f;
        case 24: {
            // The three bytes go into the top of the word so that the shift back down carries the
            // sign: FF FF FF becomes 0xFFFFFF00, which is -256, and then -1.
            int32_t v =
                static_cast<int32_t>(static_cast<uint32_t>(p[0]) << 8 | static_cast<uint32_t>(p[1]) << 16 |
                                     static_cast<uint32_t>(p[2]) << 24) >>
                8;
            return static_cast<float>(v) / 8388608.0f;
        }
        default:
            return static_cast<float>(static_cast<double>(static_cast<int32_t>(readU32(p))) / 2147483648.0);
    }
}

}  // namespace

// Rate and channel count are forced into the supported range rather than rejected; parseWav
// refuses bad values before it gets here.
AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples)
    : name_(std::move(name)),
      sampleRate_(std::clamp(sampleRate, kMinSampleRate, kMaxSampleRate)),
      channels_(std::clamp(channels, 1, kMaxChannels)),
      samples_(std::move(samples)) {
    // Cuts a trailing partial frame, so that every frame has a sample for each channel: 7 stereo
    // samples become 6.
    samples_.resize(samples_.size() - samples_.size() % static_cast<size_t>(channels_));
}

std::vector<int16_t> AudioClip::toInt16() const {
    std::vector<int16_t> out(samples_.size());
    std::transform(samples_.begin(), samples_.end(), out.begin(), toPcm16);
    return out;
}

// Averages the channels instead of adding them, so loud channels do not clip: 0.8 and 0.4 give
// 0.6.
std::vector<int16_t> AudioClip::toMonoInt16() const {
    const size_t n = frames();
    std::vector<int16_t> out(n);
    for (size_t f = 0; f < n; ++f) {
        float sum = 0;
        for (int c = 0; c < channels_; ++c)
            sum += samples_[f * static_cast<size_t>(channels_) + static_cast<size_t>(c)];
        out[f] = toPcm16(sum / static_cast<float>(channels_));
    }
    return out;
}

ClipLoadResult AudioClip::loadWav(const std::string& path, std::string name) {
    namespace fs = std::filesystem;
    // Without a given name the clip takes the file's stem, so "sounds/horn.wav" becomes "horn".
    if (name.empty()) name = fs::path(path).stem().string();
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return {nullptr, path + ": no such sound file"};
    const uintmax_t size = fs::file_size(path, ec);
    if (ec) return {nullptr, path + ": cannot read the file size (" + ec.message() + ")"};
    // The size is checked before the buffer is allocated.
    if (size > kMaxFileBytes) return {nullptr, path + ": file too large for a sound clip"};
    std::ifstream in(path, std::ios::binary);
    if (!in) return {nullptr, path + ": cannot open the file"};
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    // An empty file skips the read and is then turned down by parseWav's header check.
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size)))
        return {nullptr, path + ": read error"};
    return parseWav(bytes, name, path);
}

// The samples are copied into the clip, so `bytes` need only live for the call. `what` is the
// prefix of each error message.
ClipLoadResult AudioClip::parseWav(std::span<const uint8_t> bytes, const std::string& name,
                                   const std::string& what) {
    auto fail = [&](const std::string& m) { return ClipLoadResult{nullptr, what + ": " + m}; };
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return fail("not a RIFF/WAVE file");

    bool haveFormat = false;
    int format = 0, channels = 0, bits = 0;
    uint32_t rate = 0, blockAlign = 0;
    const uint8_t* data = nullptr;
    size_t dataBytes = 0;

    size_t pos = 12;
    // Each chunk starts with a 4-byte tag and a 4-byte size. Fewer than 8 bytes left over end the
    // walk without an error.
    while (pos + 8 <= bytes.size()) {
        const uint8_t* chunk = bytes.data() + pos;
        const uint32_t chunkSize = readU32(chunk + 4);
        const size_t bodyStart = pos + 8;
        // Compared with the bytes that remain, rather than by adding to the position, so a huge
        // size cannot wrap around. The reads from `body` below depend on this check.
        if (chunkSize > bytes.size() - bodyStart) {
            std::string tag(reinterpret_cast<const char*>(chunk), 4);
            return fail("chunk '" + tag + "' runs past the end of the file (truncated?)");
        }
        const uint8_t* body = chunk + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (chunkSize < 16) return fail("format chunk too short");
            format = readU16(body);
            channels = readU16(body + 2);
            rate = readU32(body + 4);
            blockAlign = readU16(body + 12);
            bits = readU16(body + 14);
            if (format == 0xFFFE) {
                if (chunkSize < 40) return fail("extensible format chunk too short");
                format = readU16(body + 24);  // the sub-format GUID starts with the plain format code
            }
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // The data bytes mean nothing without the format, so the format chunk must come first.
            // Chunks after the first data chunk are not looked at.
            if (!haveFormat) return fail("data chunk before the format chunk");
            data = body;
            dataBytes = chunkSize;
            break;
        }
        // A chunk of 5 bytes moves the position on by 8 + 5 + 1 = 14.
        pos = bodyStart + chunkSize + (chunkSize & 1u);  // chunks are padded to even sizes
    }
    if (!haveFormat) return fail("no format chunk");
    if (!data) return fail("no data chunk");
    const bool isFloat = format == 3;
    if (format != 1 && format != 3) return fail("unsupported sample format " + std::to_string(format));
    if (isFloat ? (bits != 32 && bits != 64) : (bits != 8 && bits != 16 && bits != 24 && bits != 32))
        return fail("unsupported sample size of " + std::to_string(bits) + " bits");
    if (channels < 1 || channels > kMaxChannels)
        return fail("unsupported channel count " + std::to_string(channels));
    if (rate < static_cast<uint32_t>(kMinSampleRate) || rate > static_cast<uint32_t>(kMaxSampleRate))
        return fail("unsupported sample rate " + std::to_string(rate));
    const uint32_t bytesPerSample = static_cast<uint32_t>(bits) / 8;
    // Samples are read at a stride of bytesPerSample, so frames must be packed without gaps:
    // 16-bit stereo needs 4. As both factors are at least 1 here, this also keeps the division
    // below from dividing by zero.
    if (blockAlign != bytesPerSample * static_cast<uint32_t>(channels))
        return fail("block alignment " + std::to_string(blockAlign) + " does not match " +
                    std::to_string(channels) + " channel(s) of " + std::to_string(bits) + " bits");
    // Rounds down, so 10 bytes of 16-bit stereo give 2 frames and the last 2 bytes are ignored.
    const size_t frames = dataBytes / blockAlign;
    if (frames == 0) return fail("no audio samples");

    std::vector<float> samples(frames * static_cast<size_t>(channels));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = decodeSample(data + i * bytesPerSample, bits, isFloat);
    return {std::make_shared<const AudioClip>(name, static_cast<int>(rate), channels, std::move(samples)),
            {}};
}

// Writes a 44-byte header and then the samples, as 16-bit PCM whatever format the clip was loaded
// from. The RIFF size leaves out its own tag and size field, hence 36 plus the data: 32 data bytes
// give 68.
std::vector<uint8_t> AudioClip::encodeWav16() const {
    const uint32_t dataBytes = static_cast<uint32_t>(samples_.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    putTag(out, "RIFF");
    putU32(out, 36 + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    putU32(out, 16);
    putU16(out, 1);
    putU16(out, static_cast<uint16_t>(channels_));
    putU32(out, static_cast<uint32_t>(sampleRate_));
    // Bytes per second: 44100 Hz stereo gives 44100 * 2 * 2 = 176400.
    putU32(out, static_cast<uint32_t>(sampleRate_ * channels_ * 2));
    putU16(out, static_cast<uint16_t>(channels_ * 2));
    putU16(out, 16);
    putTag(out, "data");
    putU32(out, dataBytes);
    for (int16_t s : toInt16()) putU16(out, static_cast<uint16_t>(s));
    return out;
}

// Returns an empty string on success, otherwise the error.
std::string AudioClip::saveWav(const std::string& path) const {
    const std::vector<uint8_t> bytes = encodeWav16();
    // Written beside the target and renamed, so a reader never sees half a file.
    const std::string tmp = path + ".part";
    {
        // The inner scope closes the stream before the rename, and the checked flush reports a
        // failed write while the old target is still in place.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) return path + ": cannot create the file";
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) return path + ": write error";
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    if (ec) return path + ": cannot move the written file into place (" + ec.message() + ")";
    return {};
}

}  // namespace engine
