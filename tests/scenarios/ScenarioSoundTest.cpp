// The sound scenario's measures on tones made here: the dominant pitch of
// chords built the way the generated music is, and the wave writer's file
// read while its sizes are still unwritten.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "ScenarioSound.h"

namespace Scenario {
namespace {

constexpr uint32_t kRate = 44100;

// Plucked beats over a root that sounds loudest, half its pitch below and a
// triad above, each beat starting its tones afresh.
std::vector<float> Chord(double rootHz, double seconds, double beatSeconds) {
    std::vector<float> samples(static_cast<size_t>(seconds * kRate));
    for (size_t index = 0; index < samples.size(); ++index) {
        const double t = static_cast<double>(index) / kRate;
        const double inBeat = std::fmod(t, beatSeconds);
        const double envelope = std::exp(-inBeat / (beatSeconds * 0.6));
        double value = std::sin(kTwoPi * rootHz * inBeat) * (0.6 + 0.2 * envelope) +
                       std::sin(kTwoPi * rootHz * 0.5 * inBeat) * 0.3 * envelope;
        for (const double ratio : {1.25, 1.5, 2.0})
            value += std::sin(kTwoPi * rootHz * ratio * inBeat) * 0.18 * envelope;
        samples[index] = static_cast<float>(value * 0.5);
    }
    return samples;
}

TEST(ScenarioSound, DominantPitchIsTheChordsRoot) {
    // The seven tracks' roots, at both tempos, over the scenario's windows.
    for (const double root : {196.0, 220.0, 262.0, 294.0, 330.0, 370.0, 415.0}) {
        for (const double beat : {0.5, 0.375}) {
            const std::vector<float> tone = Chord(root, 1.0, beat);
            EXPECT_NEAR(DominantPitch(tone, kRate, 80.0, 1000.0), root, 2.0) << root << " Hz, beat " << beat;
        }
    }
    // A plain sine off the grid lands on its nearest step.
    std::vector<float> sine(kRate / 2);
    for (size_t index = 0; index < sine.size(); ++index)
        sine[index] = static_cast<float>(0.25 * std::sin(kTwoPi * 440.4 * static_cast<double>(index) / kRate));
    EXPECT_EQ(DominantPitch(sine, kRate, 80.0, 1000.0), 440.0);
    EXPECT_NEAR(Rms(sine), 0.25 / std::sqrt(2.0), 1e-3);
    // Too short to hold a few periods, and silence.
    EXPECT_EQ(DominantPitch(std::vector<float>(100, 0.5f), kRate, 80.0, 1000.0), 0.0);
    EXPECT_EQ(Rms({}), 0.0);
    EXPECT_EQ(Rms(std::vector<float>(1000, 0.0f)), 0.0);
}

// A file in the writer's form while it writes: an extensible format chunk and
// a data chunk whose size is still the placeholder.
std::string WriterHeading(uint16_t channels, uint16_t bits) {
    std::string bytes;
    const auto u16 = [&bytes](uint32_t value) {
        bytes += static_cast<char>(value & 0xFF);
        bytes += static_cast<char>(value >> 8 & 0xFF);
    };
    const auto u32 = [&u16](uint32_t value) {
        u16(value & 0xFFFF);
        u16(value >> 16);
    };
    bytes += "RIFF";
    u32(0xFFFFFFFF);
    bytes += "WAVEfmt ";
    u32(40);
    u16(0xFFFE);
    u16(channels);
    u32(kRate);
    u32(kRate * channels * bits / 8);
    u16(channels * bits / 8);
    u16(bits);
    u16(22);
    u16(bits);
    u32(3);
    bytes += std::string(16, '\x03');
    bytes += "data";
    u32(0xFFFFFFFF);
    return bytes;
}

class TemporaryFile {
public:
    TemporaryFile() {
        char pattern[] = "/tmp/scenario-wave-XXXXXX";
        const int descriptor = mkstemp(pattern);
        if (descriptor >= 0)
            close(descriptor);
        path = pattern;
    }
    ~TemporaryFile() { std::remove(path.c_str()); }
    void Write(const std::string& bytes) const { std::ofstream(path, std::ios::binary) << bytes; }

    std::string path;
};

TEST(ScenarioSound, ReadsTheWritersFileWhileItGrows) {
    TemporaryFile file;
    std::string bytes = WriterHeading(2, 32);
    // Three stereo frames and half of a fourth.
    for (const float sample : {0.5f, -0.5f, 0.25f, 0.75f, -1.0f, -0.5f, 0.125f}) {
        char raw[sizeof(float)];
        std::memcpy(raw, &sample, sizeof raw);
        bytes.append(raw, sizeof raw);
    }
    file.Write(bytes);
    WaveCapture capture(file.path);
    ASSERT_TRUE(capture.Open());
    EXPECT_EQ(capture.SampleRate(), kRate);
    EXPECT_EQ(capture.Frames(), 3u);
    std::vector<float> mono;
    ASSERT_TRUE(capture.ReadMono(1, 3, mono));
    EXPECT_EQ(mono, (std::vector<float>{0.5f, -0.75f}));
    EXPECT_FALSE(capture.ReadMono(2, 4, mono));
    EXPECT_FALSE(capture.ReadMono(2, 1, mono));

    // Headings it cannot read: none yet, 16-bit samples, a chunk size past
    // the end, no data chunk.
    const std::string whole = WriterHeading(2, 32);
    std::string oversized = whole;
    oversized[16] = '\xFF';
    oversized[17] = '\xFF';
    for (const std::string& broken :
         {std::string(), whole.substr(0, 30), WriterHeading(2, 16), oversized, whole.substr(0, whole.size() - 8)}) {
        file.Write(broken);
        WaveCapture unreadable(file.path);
        EXPECT_FALSE(unreadable.Open()) << broken.size() << " bytes";
        EXPECT_EQ(unreadable.Frames(), 0u);
    }
}

}  // namespace
}  // namespace Scenario
