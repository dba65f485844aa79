#pragma once
// Sound fixtures written by the tests themselves: WAV files assembled field by
// field and Ogg Vorbis files encoded with libvorbisenc. Also used by the
// benchmarks and the fuzz seeds.

#include "Tools_OggEncoder.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace SoundFixtures {

using Bytes = std::vector<uint8_t>;

inline void PutU16(Bytes& bytes, uint16_t value) {
    bytes.push_back(static_cast<uint8_t>(value));
    bytes.push_back(static_cast<uint8_t>(value >> 8));
}

inline void PutU32(Bytes& bytes, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<uint8_t>(value >> shift));
}

inline void PutText(Bytes& bytes, const char* text) { bytes.insert(bytes.end(), text, text + std::strlen(text)); }

// A plain format chunk's fields.
struct WaveFormat {
    uint16_t tag = 1;
    uint16_t channels = 2;
    uint32_t sampleRate = 44100;
    uint32_t byteRate = 176400;
    uint16_t blockAlign = 4;
    uint16_t bits = 16;
};

inline WaveFormat PcmFormat(uint16_t channels, uint32_t sampleRate, uint16_t bits) {
    WaveFormat format;
    format.channels = channels;
    format.sampleRate = sampleRate;
    format.blockAlign = static_cast<uint16_t>(channels * ((bits + 7) / 8));
    format.byteRate = sampleRate * format.blockAlign;
    format.bits = bits;
    return format;
}

// A RIFF/WAVE file built chunk by chunk; the RIFF size is filled in by Bytes().
class WaveBuilder {
public:
    WaveBuilder& Chunk(const char* identifier, const Bytes& body, uint32_t claimedSize) {
        PutText(chunks, identifier);
        PutU32(chunks, claimedSize);
        chunks.insert(chunks.end(), body.begin(), body.end());
        if (body.size() % 2 == 1)
            chunks.push_back(0);
        return *this;
    }
    WaveBuilder& Chunk(const char* identifier, const Bytes& body) {
        return Chunk(identifier, body, static_cast<uint32_t>(body.size()));
    }
    // A format chunk of the plain fields, padded with zeros to size bytes.
    WaveBuilder& Format(const WaveFormat& format, uint32_t size = 16) {
        Bytes body;
        PutU16(body, format.tag);
        PutU16(body, format.channels);
        PutU32(body, format.sampleRate);
        PutU32(body, format.byteRate);
        PutU16(body, format.blockAlign);
        PutU16(body, format.bits);
        body.resize(size, 0);
        return Chunk("fmt ", body);
    }
    // The 40-byte extensible format chunk.
    WaveBuilder& ExtensibleFormat(WaveFormat format, uint32_t channelMask) {
        format.tag = 0xFFFE;
        Bytes body;
        PutU16(body, format.tag);
        PutU16(body, format.channels);
        PutU32(body, format.sampleRate);
        PutU32(body, format.byteRate);
        PutU16(body, format.blockAlign);
        PutU16(body, format.bits);
        PutU16(body, 22);
        PutU16(body, format.bits);
        PutU32(body, channelMask);
        // KSDATAFORMAT_SUBTYPE_PCM.
        const uint8_t pcm[16] = {1, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
        body.insert(body.end(), pcm, pcm + 16);
        return Chunk("fmt ", body);
    }
    WaveBuilder& Data(const Bytes& samples) { return Chunk("data", samples); }

    Bytes GetBytes() const {
        Bytes bytes;
        PutText(bytes, "RIFF");
        PutU32(bytes, static_cast<uint32_t>(4 + chunks.size()));
        PutText(bytes, "WAVE");
        bytes.insert(bytes.end(), chunks.begin(), chunks.end());
        return bytes;
    }

private:
    Bytes chunks;
};

// 16-bit signed samples of a sine tone, every channel alike.
inline Bytes SineSamples16(uint16_t channels, uint32_t sampleRate, uint32_t frames, double frequency = 440.0,
                           double amplitude = 0.5) {
    Bytes bytes;
    bytes.reserve(static_cast<size_t>(frames) * channels * 2);
    for (uint32_t frame = 0; frame < frames; ++frame) {
        const double value = amplitude * std::sin(2.0 * M_PI * frequency * frame / sampleRate);
        const int16_t sample = static_cast<int16_t>(std::lround(value * 32767.0));
        for (uint16_t channel = 0; channel < channels; ++channel)
            PutU16(bytes, static_cast<uint16_t>(sample));
    }
    return bytes;
}

inline bool WriteFile(const std::string& path, const Bytes& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

// A stereo or mono 16-bit WAV of a sine tone.
inline bool WriteToneWave(const std::string& path, uint16_t channels, uint32_t sampleRate, double seconds) {
    const uint32_t frames = static_cast<uint32_t>(seconds * sampleRate);
    return WriteFile(path, WaveBuilder()
                               .Format(PcmFormat(channels, sampleRate, 16))
                               .Data(SineSamples16(channels, sampleRate, frames))
                               .GetBytes());
}

// Encodes frames sample frames of sine tones as Ogg Vorbis, channel c at
// frequencies[c], so that reordered channels can be told apart. The
// generator's encoder writes the stream.
inline Bytes EncodeOgg(long sampleRate, long frames, const std::vector<double>& frequencies, float quality = 0.2f) {
    const size_t channels = frequencies.size();
    std::vector<float> samples;
    samples.reserve(static_cast<size_t>(frames > 0 ? frames : 0) * channels);
    for (long frame = 0; frame < frames; ++frame)
        for (size_t channel = 0; channel < channels; ++channel) {
            const double phase = 2.0 * M_PI * frequencies[channel] * frame / sampleRate;
            samples.push_back(static_cast<float>(0.4 * std::sin(phase)));
        }
    return Tools::EncodeOggVorbis(samples, static_cast<int32_t>(channels), static_cast<int32_t>(sampleRate), 1,
                                  quality);
}

// A tone of the same frequency on every channel.
inline Bytes EncodeToneOgg(int channels, long sampleRate, long frames, double frequency = 440.0) {
    return EncodeOgg(sampleRate, frames, std::vector<double>(static_cast<size_t>(channels), frequency));
}

inline bool WriteToneOgg(const std::string& path, int channels, long sampleRate, double seconds) {
    return WriteFile(path, EncodeToneOgg(channels, sampleRate, static_cast<long>(seconds * sampleRate)));
}

// A folder of its own under the system's temporary folder, removed with
// everything in it at the end of the scope.
class TemporaryFolder {
public:
    TemporaryFolder() : TemporaryFolder(std::filesystem::temp_directory_path().string()) {}
    explicit TemporaryFolder(const std::string& base) {
        std::string pattern = (std::filesystem::path(base) / "quarrow-audio-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            path = pattern;
    }
    ~TemporaryFolder() {
        std::error_code ignored;
        if (!path.empty())
            std::filesystem::remove_all(path, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    std::string File(const std::string& name) const { return path + "/" + name; }
    const std::string& GetPath() const { return path; }

private:
    std::string path;
};

}  // namespace SoundFixtures
