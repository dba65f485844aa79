#pragma once
// The sound the game really mixes, as OpenAL's wave file writer captures it
// while the game runs: stretches of the stream are marked by the file's
// growing size and read back as mono samples, then measured by loudness and
// by their dominant pitch.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Scenario {

constexpr double kTwoPi = 6.283185307179586;

// The writer's file while it is still being written: its heading names the
// format, but its sizes are filled in only when the device closes.
class WaveCapture {
public:
    explicit WaveCapture(std::string path) : path(std::move(path)) {}

    // Reads the heading once it is there; false until then, or when the
    // samples are not 32-bit float.
    bool Open();
    uint32_t SampleRate() const { return sampleRate; }
    // Whole sample frames written so far.
    size_t Frames() const;
    // The frames in [from, to), their channels averaged; false when the file
    // does not hold them all.
    bool ReadMono(size_t from, size_t to, std::vector<float>& mono) const;

private:
    std::string path;
    size_t dataOffset = 0;
    uint16_t channels = 0;
    uint32_t sampleRate = 0;
};

// Root mean square of the samples; 0 for none.
double Rms(const std::vector<float>& samples);
// The frequency in [lowHz, highHz], on a 1 Hz grid, where a Hann-windowed
// spectrum of the samples is strongest; 0 for too few samples.
double DominantPitch(const std::vector<float>& samples, uint32_t sampleRate, double lowHz, double highHz);

}  // namespace Scenario
