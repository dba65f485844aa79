// What the engine really plays, captured by OpenAL's wave file writer: a 44.1
// kHz stereo 32-bit float WAV whose sizes are written when the device closes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>

#include "SoundTestSupport.h"

namespace {

using namespace SoundTest;

// Length of the encoded tone and of the sound looked for in the capture. The child test expects
// two buffers, so the tone must stay long enough to be streamed.
constexpr double kToneSeconds = 2.0;

// Runs in a child process configured for the wave writer.
TEST(SoundWaveOutput, DISABLED_StreamAnOggThroughTheWorker) {
    // The parent test sets this variable. The DISABLED_ prefix keeps gtest from running this body
    // in an ordinary run, where the variable would be unset.
    const std::string folder = std::getenv("QUARROW_AUDIO_FOLDER");
    Sound::SoundEngine engine;
    ASSERT_TRUE(engine.Init(-1, 30));
    Sound::SoundData* music = engine.LoadSoundOrStream(folder + "/music.ogg", Sound::SoundEngine::kStreamThreshold);
    ASSERT_NE(music, nullptr);
    ASSERT_EQ(music->GetBufferCount(), 2u);  // streamed, not loaded whole
    Sound::SoundSource* source = engine.CreateSource(music, true, false);
    ASSERT_NE(source, nullptr);
    ASSERT_TRUE(engine.PlaySource(source));
    // Waits for the source to end by itself. The limit is five times the tone, and leaving earlier
    // would cut the capture short.
    ASSERT_TRUE(WaitUntil([&] { return !engine.IsSourceStarted(source); }, 10.0));
}

struct CapturedWave {
    uint16_t channels = 0;
    uint32_t sampleRate = 0;
    uint16_t bits = 0;
    std::vector<float> samples;
};

// Reads the writer's output chunk by chunk; only 32-bit float samples are
// expected.
bool ReadCapturedWave(const std::string& path, CapturedWave& wave) {
    // A file that cannot be opened yields no bytes, which the size check below turns into a plain
    // failure.
    const SoundFixtures::Bytes bytes = [&] {
        std::ifstream stream(path, std::ios::binary);
        return SoundFixtures::Bytes(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
    }();
    const auto u16 = [&](size_t at) { return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8); };
    const auto u32 = [&](size_t at) { return static_cast<uint32_t>(u16(at) | u16(at + 2) << 16); };
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(&bytes[8], "WAVE", 4) != 0)
        return false;
    // The first chunk follows the 12-byte RIFF header. The bound guarantees eight readable bytes
    // for each chunk's name and size.
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const uint32_t size = u32(at + 4);
        const size_t body = at + 8;
        if (std::memcmp(&bytes[at], "fmt ", 4) == 0 && body + 16 <= bytes.size()) {
            wave.channels = u16(body + 2);
            wave.sampleRate = u32(body + 4);
            wave.bits = u16(body + 14);
        } else if (std::memcmp(&bytes[at], "data", 4) == 0) {
            // A declared size beyond the end of the file is cut to the bytes present: 800 declared
            // with 400 left gives 100 floats.
            const size_t count = std::min<size_t>(size, bytes.size() - body) / sizeof(float);
            wave.samples.resize(count);
            std::memcpy(wave.samples.data(), &bytes[body], count * sizeof(float));
        }
        // Chunks are padded to even length, so a body of 5 bytes moves on by 6.
        at = body + size + (size % 2);
    }
    return wave.channels == 2 && wave.bits == 32 && !wave.samples.empty();
}

TEST(SoundWaveOutput, StreamedOggIsHeardForItsWholeLength) {
    SoundFixtures::TemporaryFolder folder;
    ASSERT_TRUE(SoundFixtures::WriteToneOgg(folder.File("music.ogg"), 2, 44100, kToneSeconds));
    const std::string output = folder.File("out.wav");
    const std::string configuration = folder.File("alsoft.conf");
    {
        // The block closes the stream, so the configuration is written out before the child
        // starts.
        std::ofstream conf(configuration);
        conf << "[general]\ndrivers=wave\n[wave]\nfile=" << output << "\n";
    }
    ASSERT_EQ(RunChildTest("SoundWaveOutput.DISABLED_StreamAnOggThroughTheWorker",
                           {{"ALSOFT_DRIVERS", ""},
                            {"ALSOFT_CONF", configuration},
                            {"QUARROW_AUDIO_FOLDER", folder.GetPath()}}),
              0);

    CapturedWave wave;
    ASSERT_TRUE(ReadCapturedWave(output, wave));
    ASSERT_EQ(wave.sampleRate, 44100u);
    // The span of 10 ms windows that are not silent is the tone's length.
    const size_t window = wave.sampleRate / 100 * wave.channels;
    double first = -1.0, last = -1.0, loudEnergy = 0.0;
    size_t loudSamples = 0;
    // At 44.1 kHz stereo a window is 441 frames or 882 floats; an incomplete window at the end is
    // left out.
    for (size_t start = 0; start + window <= wave.samples.size(); start += window) {
        double energy = 0.0;
        for (size_t i = start; i < start + window; ++i)
            energy += static_cast<double>(wave.samples[i]) * wave.samples[i];
        if (std::sqrt(energy / window) > 0.02) {
            // start counts floats, so it is divided by the channels first: 88200 / 2 / 44100 is 1
            // second.
            const double time = static_cast<double>(start) / wave.channels / wave.sampleRate;
            if (first < 0.0)
                first = time;
            last = time + 0.01;
            loudEnergy += energy;
            loudSamples += window;
        }
    }
    ASSERT_GE(first, 0.0) << "the output is silent";
    EXPECT_NEAR(last - first, kToneSeconds, 0.25);
    // Averaged over the loud windows alone, so silence before or after the tone does not lower it.
    EXPECT_GT(std::sqrt(loudEnergy / loudSamples), 0.1);
}

}  // namespace
