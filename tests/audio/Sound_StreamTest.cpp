// The worker's rules, driven tick by tick through the engine's test hook.
#include <gtest/gtest.h>

#include <AL/al.h>

#include <chrono>
#include <thread>

#include "SoundTestSupport.h"

namespace {

using namespace SoundTest;
using Sound::SoundData;
using Sound::SoundSource;

class StreamTest : public EngineTest {
protected:
    SoundSource* StreamSource(const std::string& name, double seconds, float secondsPerBuffer, bool looping) {
        SoundData* stream = engine->LoadStream(ToneWave(name, seconds), secondsPerBuffer, 2);
        EXPECT_NE(stream, nullptr);
        SoundSource* source = engine->CreateSource(stream, false, looping);
        EXPECT_NE(source, nullptr);
        return source;
    }
    SoundSource* IntroAndLoopSource(double seconds, bool looping) {
        SoundData* sound = engine->LoadSound(ToneWave("music.wav", seconds), 0.5f);
        EXPECT_NE(sound, nullptr);
        SoundSource* source = engine->CreateSource(sound, false, looping);
        EXPECT_NE(source, nullptr);
        return source;
    }
    ALint State(const SoundSource* source) { return SourceInteger(source, AL_SOURCE_STATE); }
};

TEST_F(StreamTest, StreamShorterThanItsPrefillPlaysOnceAndEndsRewound) {
    SoundSource* source = StreamSource("short.wav", 0.3, 0.5f, false);
    SoundData* stream = source->GetSoundData();
    // The second buffer was uploaded empty and is not queued at the start.
    EXPECT_EQ(BufferSize(stream->GetBuffer(1)), 0);
    EXPECT_EQ(SourceInteger(source, AL_BUFFERS_QUEUED), 2);

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(engine->PlaySource(source));
        ASSERT_TRUE(TickUntil(*engine, [&] { return !engine->IsSourceStarted(source); }));
        // Stopped at the beginning with the first block queued again.
        EXPECT_EQ(State(source), AL_INITIAL);
        EXPECT_EQ(SourceInteger(source, AL_BUFFERS_QUEUED), 1);
        EXPECT_EQ(SourceInteger(source, AL_BUFFERS_PROCESSED), 0);
        EXPECT_EQ(BufferSize(stream->GetBuffer(0)), static_cast<ALint>(stream->GetBytesPerStreamBuffer()));
    }
}

TEST_F(StreamTest, LoopingStreamReadsAcrossTheEndOfItsFile) {
    // Three blocks of 0.2 s; after the third the next comes from the start.
    SoundSource* source = StreamSource("loop.wav", 0.6, 0.2f, true);
    ASSERT_TRUE(engine->PlaySource(source));
    const auto start = std::chrono::steady_clock::now();
    int ticks = 0;
    // Over twice the file's length, every tick leaves both buffers queued.
    while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(1400)) {
        ASSERT_TRUE(engine->RunWorkerTick());
        ++ticks;
        ASSERT_EQ(SourceInteger(source, AL_BUFFERS_QUEUED), 2) << "tick " << ticks;
        ASSERT_EQ(State(source), AL_PLAYING) << "tick " << ticks;
        // The pace of a fast worker.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(engine->IsSourceStarted(source));
}

TEST_F(StreamTest, StalledStreamPlaysAgain) {
    SoundSource* source = StreamSource("long.wav", 2.0, 0.05f, false);
    ASSERT_TRUE(engine->PlaySource(source));
    // No tick while both buffers play out.
    ASSERT_TRUE(WaitUntil([&] { return State(source) == AL_STOPPED; }));
    ASSERT_TRUE(engine->RunWorkerTick());
    EXPECT_EQ(State(source), AL_PLAYING);
    EXPECT_EQ(SourceInteger(source, AL_BUFFERS_QUEUED), 2);
    EXPECT_TRUE(engine->IsSourceStarted(source));
}

TEST_F(StreamTest, PausedStreamIsRefilledButNotRestarted) {
    SoundSource* source = StreamSource("long.wav", 2.0, 0.25f, false);
    ASSERT_TRUE(engine->PlaySource(source));
    ASSERT_TRUE(WaitUntil([&] { return SourceInteger(source, AL_BUFFERS_PROCESSED) > 0; }));
    ASSERT_TRUE(engine->PauseSource(source));
    ASSERT_TRUE(engine->RunWorkerTick());
    EXPECT_EQ(State(source), AL_PAUSED);
    EXPECT_EQ(SourceInteger(source, AL_BUFFERS_QUEUED), 2);
    EXPECT_EQ(SourceInteger(source, AL_BUFFERS_PROCESSED), 0);
}

TEST_F(StreamTest, StoppedStreamWaitsAtItsBeginningWithItsBuffersRefilled) {
    SoundSource* source = StreamSource("long.wav", 2.0, 0.05f, false);
    SoundData* stream = source->GetSoundData();
    ASSERT_TRUE(engine->PlaySource(source));
    ASSERT_TRUE(WaitUntil([&] { return SourceInteger(source, AL_BUFFERS_PROCESSED) > 0; }));
    ASSERT_TRUE(engine->RunWorkerTick());
    ASSERT_TRUE(engine->StopSource(source));
    EXPECT_FALSE(engine->IsSourcePlaying(source));
    EXPECT_FALSE(engine->IsSourceStarted(source));
    EXPECT_EQ(State(source), AL_INITIAL);
    EXPECT_EQ(SourceInteger(source, AL_BUFFERS_QUEUED), 2);
    // The file stands after the two refilled blocks: the third comes next.
    uint32_t bytes = 0;
    ASSERT_EQ(stream->ReadBlock(bytes), Sound::kSoundOk);
    const std::vector<uint8_t> next(stream->GetSampleData(), stream->GetSampleData() + bytes);
    ASSERT_EQ(stream->Seek(2 * stream->GetBytesPerStreamBuffer()), Sound::kSoundOk);
    ASSERT_EQ(stream->ReadBlock(bytes), Sound::kSoundOk);
    EXPECT_EQ(std::vector<uint8_t>(stream->GetSampleData(), stream->GetSampleData() + bytes), next);

    // A rewind while playing plays on from the beginning.
    ASSERT_TRUE(engine->PlaySource(source));
    ASSERT_TRUE(engine->RewindSource(source));
    EXPECT_EQ(State(source), AL_PLAYING);
    EXPECT_TRUE(engine->IsSourceStarted(source));
}

TEST_F(StreamTest, LoopingIntroAndLoopRepeatsItsLoopPart) {
    // Intro and loop of 0.1 s each.
    SoundSource* source = IntroAndLoopSource(0.2, true);
    ASSERT_EQ(source->GetState(), SoundSource::kIntroAndLoop);
    ASSERT_TRUE(engine->PlaySource(source));
    ASSERT_TRUE(TickUntil(*engine, [&] { return SourceInteger(source, AL_BUFFERS_QUEUED) == 1; }));
    EXPECT_EQ(SourceInteger(source, AL_LOOPING), AL_TRUE);
    // Well past the loop part's length it still plays.
    EXPECT_FALSE(WaitUntil([&] { return State(source) != AL_PLAYING; }, 0.4));
    EXPECT_TRUE(engine->IsSourceStarted(source));
    EXPECT_EQ(source->GetState(), SoundSource::kIntroAndLoop);
}

TEST_F(StreamTest, IntroAndLoopThatRanPastBothPartsIsSwitchedAndPlayed) {
    SoundSource* source = IntroAndLoopSource(0.1, true);
    ASSERT_TRUE(engine->PlaySource(source));
    ASSERT_TRUE(WaitUntil([&] { return State(source) == AL_STOPPED; }));
    ASSERT_TRUE(engine->RunWorkerTick());
    EXPECT_EQ(State(source), AL_PLAYING);
    EXPECT_EQ(SourceInteger(source, AL_BUFFERS_QUEUED), 1);
    EXPECT_EQ(SourceInteger(source, AL_LOOPING), AL_TRUE);
}

TEST_F(StreamTest, IntroAndLoopWithoutLoopingPlaysOnceAndStaysStarted) {
    SoundSource* source = IntroAndLoopSource(0.2, false);
    ASSERT_TRUE(engine->PlaySource(source));
    ASSERT_TRUE(TickUntil(*engine, [&] { return State(source) == AL_STOPPED; }));
    ASSERT_TRUE(engine->RunWorkerTick());
    EXPECT_TRUE(engine->IsSourceStarted(source));
    EXPECT_EQ(SourceInteger(source, AL_BUFFERS_QUEUED), 2);
    EXPECT_EQ(SourceInteger(source, AL_LOOPING), AL_FALSE);
}

TEST_F(StreamTest, VoiceAfterAnIntroSwitchIsServicedInTheSameTick) {
    SoundSource* music = IntroAndLoopSource(0.2, true);
    SoundData* effect = engine->LoadSound(ToneWave("effect.wav", 0.05), 0.0f);
    SoundSource* after = engine->CreateSource(effect, false, false);
    ASSERT_NE(after, nullptr);
    ASSERT_TRUE(engine->PlaySource(music));
    ASSERT_TRUE(engine->PlaySource(after));
    // Both have something for the worker: the intro played, the effect ended.
    ASSERT_TRUE(WaitUntil(
        [&] { return SourceInteger(music, AL_BUFFERS_PROCESSED) >= 1 && State(after) == AL_STOPPED; }));
    ASSERT_TRUE(engine->RunWorkerTick());
    EXPECT_EQ(SourceInteger(music, AL_BUFFERS_QUEUED), 1);
    EXPECT_FALSE(engine->IsSourceStarted(after));
}

TEST_F(StreamTest, RealWorkerPlaysAStreamToItsEnd) {
    // An engine of its own whose worker ticks every 10 ms.
    Sound::SoundEngine running;
    ASSERT_TRUE(running.Init(-1, 10));
    SoundData* stream = running.LoadStream(ToneWave("worker.wav", 0.4), 0.1f, 2);
    ASSERT_NE(stream, nullptr);
    SoundSource* source = running.CreateSource(stream, false, false);
    ASSERT_TRUE(running.PlaySource(source));
    // It ends stopped, rewound and prefilled again (the worker queues the
    // two buffers in its own time after the end).
    ASSERT_TRUE(WaitUntil([&] {
        return !running.IsSourceStarted(source) && SourceInteger(source, AL_BUFFERS_QUEUED) == 2;
    }));
    EXPECT_FALSE(running.IsSourcePlaying(source));
}

}  // namespace
