#pragma once
// Sound files for the sound object and jukebox tests: small WAVs written
// field by field into Resources/Sounds beside the test program (the names
// carry the process id, as CTest runs tests side by side) and a game whose
// sound engine runs on OpenAL's null backend.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "PAL_Platform.h"
#include "Quarrow_Game.h"
#include "SoundFixtures.h"
#include "SoundTestSupport.h"

namespace SoundObjectSupport {

// A mono WAV of 8-bit samples; at 1000 samples a second a byte is a
// millisecond, so long tracks stay small.
inline SoundFixtures::Bytes MonoWave(uint32_t sampleRate, uint32_t bytes) {
    SoundFixtures::Bytes samples(bytes);
    for (uint32_t i = 0; i < bytes; ++i)
        samples[i] = static_cast<uint8_t>(128 + ((i / 4) % 2 ? 40 : -40));
    return SoundFixtures::WaveBuilder().Format(SoundFixtures::PcmFormat(1, sampleRate, 8)).Data(samples).GetBytes();
}

// A WAV under Resources/Sounds beside the program, removed with the object.
class SoundFile {
public:
    SoundFile(const std::string& stem, const SoundFixtures::Bytes& bytes)
        : name(stem + "_" + std::to_string(getpid()) + ".wav") {
        const std::string folder = std::string(PAL::GetExecutableDirectory()) + "/Resources/Sounds";
        std::error_code ignored;
        std::filesystem::create_directories(folder, ignored);
        path = folder + "/" + name;
        EXPECT_TRUE(SoundFixtures::WriteFile(path, bytes));
    }
    ~SoundFile() { std::remove(path.c_str()); }
    SoundFile(const SoundFile&) = delete;
    SoundFile& operator=(const SoundFile&) = delete;

    // The path the game builds for the file.
    std::string EnginePath() const { return Quarrow::Game::GetDirectory() + "\\Resources\\Sounds\\" + name; }

    std::string name;
    std::string path;
};

// A running test game: its sound engine is initialised on the null backend.
class SoundGameFixture : public GameTest::GameFixture {
protected:
    void SetUp() override {
        SoundTest::UseNullBackend();
        GameFixture::SetUp();
        Build();
        engine = game->GetSoundEngine();
        ASSERT_TRUE(engine->IsInitialized());
    }

    Sound::SoundEngine* engine = nullptr;
};

}  // namespace SoundObjectSupport
