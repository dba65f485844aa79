/*
 * Parses the heading of a WAVE file that is still being written and measures the samples behind
 * it. A successful Open must come first, as Frames and ReadMono rely on the data offset and
 * channel count it stores. Frames turns the file's present size into whole frames, and ReadMono
 * checks its range against that before reading. Each call goes back to the file, so it sees what
 * has been appended since. Rms and DominantPitch keep no state and work on the mono samples alone.
 */
#include "ScenarioSound.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace Scenario {

namespace {

// RIFF, its size and WAVE, then the chunks.
constexpr size_t kFirstChunk = 12;
// A four-character name and a 32-bit size.
constexpr size_t kChunkHeading = 8;
constexpr size_t kSampleBytes = sizeof(float);
// Far more than any heading the writer puts before its samples.
constexpr size_t kMostHeadingBytes = 4096;

// Little-endian, with no bounds check: the caller makes sure that at + 1 is inside the bytes.
uint16_t U16(const std::vector<uint8_t>& bytes, size_t at) {
    return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

uint32_t U32(const std::vector<uint8_t>& bytes, size_t at) {
    return static_cast<uint32_t>(U16(bytes, at)) | static_cast<uint32_t>(U16(bytes, at + 2)) << 16;
}

}  // namespace

bool WaveCapture::Open() {
    std::ifstream stream(path, std::ios::binary);
    std::vector<uint8_t> bytes(kMostHeadingBytes);
    stream.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Cut to what was really read, so the bounds checks below hold for a short file; a missing one
    // leaves no bytes and fails the next test.
    bytes.resize(static_cast<size_t>(stream.gcount()));
    if (bytes.size() < kFirstChunk || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(&bytes[8], "WAVE", 4) != 0)
        return false;
    // Stays 0 when no format chunk comes before the data, which makes the result false.
    uint16_t bits = 0;
    // The data chunk's size is unknown while writing, so it ends the walk.
    for (size_t at = kFirstChunk; at + kChunkHeading <= bytes.size();) {
        const size_t body = at + kChunkHeading;
        if (std::memcmp(&bytes[at], "data", 4) == 0) {
            dataOffset = body;
            break;
        }
        const uint32_t size = U32(bytes, at + 4);
        // The last field read ends 16 bytes into the body; an extensible chunk's further fields
        // are stepped over by its size.
        if (std::memcmp(&bytes[at], "fmt ", 4) == 0 && body + 16 <= bytes.size()) {
            channels = U16(bytes, body + 2);
            sampleRate = U32(bytes, body + 4);
            bits = U16(bytes, body + 14);
        }
        if (size > bytes.size())
            return false;
        // Chunks are padded to an even length. A 40-byte format chunk at 12 has its body at 20, so
        // the next chunk is at 60 and its data at 68.
        at = body + size + (size % 2);
    }
    return dataOffset != 0 && channels != 0 && sampleRate != 0 && bits == 32;
}

size_t WaveCapture::Frames() const {
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(path, error);
    if (error || dataOffset == 0 || size < dataOffset)
        return 0;
    // The division drops a frame that is only partly written: 28 bytes of stereo samples at 8
    // bytes a frame give 3.
    return static_cast<size_t>(size - dataOffset) / (kSampleBytes * channels);
}

bool WaveCapture::ReadMono(size_t from, size_t to, std::vector<float>& mono) const {
    mono.clear();
    if (to < from || to > Frames())
        return false;
    std::vector<float> interleaved((to - from) * channels);
    std::ifstream stream(path, std::ios::binary);
    stream.seekg(static_cast<std::streamoff>(dataOffset + from * channels * kSampleBytes));
    stream.read(reinterpret_cast<char*>(interleaved.data()),
                static_cast<std::streamsize>(interleaved.size() * kSampleBytes));
    // A short read fails as a whole, so no partly filled stretch gets measured.
    if (static_cast<size_t>(stream.gcount()) != interleaved.size() * kSampleBytes)
        return false;
    mono.resize(to - from);
    for (size_t frame = 0; frame < mono.size(); ++frame) {
        double sum = 0.0;
        for (uint16_t channel = 0; channel < channels; ++channel)
            sum += interleaved[frame * channels + channel];
        mono[frame] = static_cast<float>(sum / channels);
    }
    return true;
}

double Rms(const std::vector<float>& samples) {
    if (samples.empty())
        return 0.0;
    double energy = 0.0;
    for (const float sample : samples)
        energy += static_cast<double>(sample) * sample;
    return std::sqrt(energy / static_cast<double>(samples.size()));
}

double DominantPitch(const std::vector<float>& samples, uint32_t sampleRate, double lowHz, double highHz) {
    const size_t count = samples.size();
    // A few periods of the lowest candidate at least.
    if (sampleRate == 0 || count < 4 * sampleRate / static_cast<size_t>(std::max(1.0, lowHz)))
        return 0.0;
    std::vector<double> windowed(count);
    for (size_t index = 0; index < count; ++index) {
        // The taper to zero at both ends keeps a stretch cut in mid-period from smearing its tones
        // over other candidates.
        const double hann = 0.5 - 0.5 * std::cos(kTwoPi * static_cast<double>(index) / static_cast<double>(count - 1));
        windowed[index] = samples[index] * hann;
    }
    double best = 0.0;
    // Below any real power, so the first candidate is always taken: silent samples of sufficient
    // length give the lowest candidate, not 0.
    double bestPower = -1.0;
    // Goertzel's recurrence, one candidate at a time.
    for (double hz = std::ceil(lowHz); hz <= highHz; hz += 1.0) {
        const double coefficient = 2.0 * std::cos(kTwoPi * hz / sampleRate);
        double previous = 0.0;
        double beforePrevious = 0.0;
        for (const double sample : windowed) {
            const double current = sample + coefficient * previous - beforePrevious;
            beforePrevious = previous;
            previous = current;
        }
        // The squared magnitude follows from the last two values alone; no root is needed, since
        // candidates are only compared.
        const double power = previous * previous + beforePrevious * beforePrevious - coefficient * previous * beforePrevious;
        if (power > bestPower) {
            bestPower = power;
            best = hz;
        }
    }
    return best;
}

}  // namespace Scenario
