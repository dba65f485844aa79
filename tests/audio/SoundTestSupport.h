#pragma once
// Shared by the audio tests: an initialised engine on OpenAL's null backend
// whose worker the test drives tick by tick, and polling helpers. OpenAL
// mixes in real time, so states are awaited by polling within generous
// limits, never by fixed sleeps.

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>
#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>

#include "ChildTest.h"
#include "SoundFixtures.h"
#include "Sound_Engine.h"

namespace SoundTest {

// The worker's own period: an hour, so only the test's ticks act.
constexpr int kManualTickPeriod = 3600 * 1000;

inline void UseNullBackend() { setenv("ALSOFT_DRIVERS", "null", 0); }

// Polls the condition until it holds or the limit passes.
inline bool WaitUntil(const std::function<bool()>& condition, double seconds = 5.0) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Runs worker ticks, as a fast worker would, until the condition holds.
inline bool TickUntil(Sound::SoundEngine& engine, const std::function<bool()>& condition, double seconds = 5.0) {
    return WaitUntil([&] { return engine.RunWorkerTick() && condition(); }, seconds);
}

inline ALint SourceInteger(const Sound::SoundSource* source, ALenum property) {
    ALint value = 0;
    alGetSourcei(source->GetALSource(), property, &value);
    return value;
}

inline ALint BufferSize(ALuint buffer) {
    ALint size = -1;
    alGetBufferi(buffer, AL_SIZE, &size);
    return size;
}

// OpenAL reads its configuration once per process, at its first call: a
// test that needs another configuration runs in a child process.
using TestSupport::RunChildTest;

inline std::string ReadText(const std::string& path) {
    std::ifstream stream(path);
    std::stringstream text;
    text << stream.rdbuf();
    return text.str();
}

class EngineTest : public testing::Test {
protected:
    void SetUp() override {
        UseNullBackend();
        engine = std::make_unique<Sound::SoundEngine>();
        ASSERT_TRUE(engine->Init(-1, kManualTickPeriod));
    }

    // A 16-bit tone WAV of the given length in the test's folder.
    std::string ToneWave(const std::string& name, double seconds, uint16_t channels = 2,
                         uint32_t sampleRate = 44100) {
        const std::string path = folder.File(name);
        EXPECT_TRUE(SoundFixtures::WriteToneWave(path, channels, sampleRate, seconds));
        return path;
    }

    SoundFixtures::TemporaryFolder folder;
    std::unique_ptr<Sound::SoundEngine> engine;
};

}  // namespace SoundTest
