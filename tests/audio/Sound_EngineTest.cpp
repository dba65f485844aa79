/*
 * Checks the sound engine by driving it through its public calls and comparing its getters with
 * the state OpenAL itself reports. The lifetime tests build their own engines to cover Init,
 * Shutdown, failure and destruction; the EngineTest cases use the fixture's engine and temporary
 * folder. Two DISABLED_ tests are bodies for child processes, started by name from the tests after
 * them, because OpenAL Soft takes its driver and log settings from the environment. Voices play in
 * real time, so tests wait for OpenAL to reach a state and then run a worker tick by hand to see
 * the engine react.
 */
#include <gtest/gtest.h>

#include <AL/al.h>

#include <cmath>

#include "SoundTestSupport.h"

namespace {

using namespace SoundTest;
using Sound::SoundData;
using Sound::SoundEngine;
using Sound::SoundSource;

TEST(SoundEngineLifetime, InitOpensTheDefaultDeviceForAnyIndexOutOfRange) {
    UseNullBackend();
    // The list is asserted non-empty below, so 0 names a real entry, while -1 lies below it and 5
    // is past the end of a short list.
    for (const int index : {-1, 0, 5}) {
        SCOPED_TRACE(index);
        // Each index needs a fresh engine, because Init is refused once an engine is initialised.
        SoundEngine engine;
        ASSERT_FALSE(engine.GetDeviceNames().empty());
        // The cast keeps the comparison signed; compared as unsigned, a negative index would turn
        // into a huge number.
        EXPECT_LT(engine.GetDefaultDeviceIndex(), static_cast<int>(engine.GetDeviceNames().size()));
        ASSERT_TRUE(engine.Init(index, 30));
        EXPECT_TRUE(engine.IsInitialized());
        ASSERT_NE(engine.GetDefaultSource(), nullptr);
        EXPECT_TRUE(engine.GetDefaultSource()->IsRelative());
        EXPECT_EQ(engine.GetSourceCount(), 1u);
        EXPECT_GT(engine.GetSpeedOfSound(), 300.0f);
        ALint model = 0;
        // This asks the current context, so it also depends on Init having made its context
        // current.
        alGetIntegerv(AL_DISTANCE_MODEL, &model);
        EXPECT_EQ(model, AL_INVERSE_DISTANCE_CLAMPED);

        // A second Init changes nothing.
        SoundSource* const defaultSource = engine.GetDefaultSource();
        EXPECT_FALSE(engine.Init(-1, 30));
        EXPECT_EQ(engine.GetDefaultSource(), defaultSource);
        EXPECT_EQ(engine.GetSourceCount(), 1u);
    }
}

TEST(SoundEngineLifetime, ShutdownStopsTheWorkerAndKeepsTheRecords) {
    UseNullBackend();
    SoundEngine engine;
    engine.Shutdown();  // Never initialised: nothing happens.
    // The tick's result tells whether the engine was running: false here, true after Init and
    // false again after Shutdown.
    EXPECT_FALSE(engine.RunWorkerTick());
    // The period is 1 ms, so the engine's own worker may be ticking around the manual tick below.
    ASSERT_TRUE(engine.Init(-1, 1));
    EXPECT_TRUE(engine.RunWorkerTick());
    engine.Shutdown();
    EXPECT_FALSE(engine.IsInitialized());
    EXPECT_EQ(engine.GetSpeedOfSound(), 0.0f);
    // The one record left is the default source, which is why its pointer can still be passed to
    // the calls below.
    EXPECT_EQ(engine.GetSourceCount(), 1u);
    // Without the lock the locked operations do nothing.
    EXPECT_FALSE(engine.RunWorkerTick());
    EXPECT_FALSE(engine.PlaySource(engine.GetDefaultSource()));
    EXPECT_FALSE(engine.DestroySource(engine.GetDefaultSource()));
    engine.DestroyAllSources();
    // On a running engine DestroyAllSources brings this count to 0; here the record has to survive
    // it.
    EXPECT_EQ(engine.GetSourceCount(), 1u);
    // A repeated Shutdown has to be harmless as well.
    engine.Shutdown();
}

// Runs in a child process whose OpenAL logs its warnings to a file: closing
// a device that still holds sources or buffers is reported there.
TEST(SoundEngineLifetime, DISABLED_DestroyARunningEngineWithSourcesAndSounds) {
    // The parent test must set this variable: getenv returns null for an unset one, and a
    // std::string cannot be built from null.
    const std::string path = std::string(std::getenv("QUARROW_AUDIO_FOLDER")) + "/tone.wav";
    ASSERT_TRUE(SoundFixtures::WriteToneWave(path, 2, 44100, 0.2));
    auto engine = std::make_unique<SoundEngine>();
    ASSERT_TRUE(engine->Init(-1, 30));
    SoundData* whole = engine->LoadSound(path, 0.0f);
    SoundData* stream = engine->LoadStream(path, 0.05f, 3);
    ASSERT_NE(whole, nullptr);
    ASSERT_NE(stream, nullptr);
    ASSERT_NE(engine->CreateSource(whole, false, true), nullptr);
    SoundSource* streaming = engine->CreateSource(stream, false, false);
    ASSERT_TRUE(engine->PlaySource(streaming));
    // The engine goes away without Shutdown or DestroyAllSources and with a stream playing, so its
    // destructor alone has to release everything in the right order.
    engine.reset();
}

TEST(SoundEngineLifetime, DestructionReleasesSourcesAndBuffersBeforeTheDeviceCloses) {
    SoundFixtures::TemporaryFolder folder;
    const std::string log = folder.File("openal.log");
    // The result is 0 only if the child's own assertions held, so a child that failed early is not
    // mistaken for a quiet log.
    ASSERT_EQ(RunChildTest("SoundEngineLifetime.DISABLED_DestroyARunningEngineWithSourcesAndSounds",
                           {{"ALSOFT_DRIVERS", "null"},
                            {"ALSOFT_LOGLEVEL", "2"},
                            {"ALSOFT_LOGFILE", log},
                            {"QUARROW_AUDIO_FOLDER", folder.GetPath()}}),
              0);
    const std::string warnings = ReadText(log);
    // The search is for the word the library uses when it reports objects it had to delete itself;
    // the whole log is printed if it turns up.
    EXPECT_EQ(warnings.find("Deleted"), std::string::npos) << warnings;
}

// Runs in a child process whose OpenAL has no usable backend.
TEST(SoundEngineLifetime, DISABLED_InitWithoutADevice) {
    SoundEngine engine;
    // The second attempt shows that the first failure left nothing behind that would change the
    // outcome of another Init.
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        EXPECT_FALSE(engine.Init(-1, 30));
        // Rolled back: as constructed.
        EXPECT_FALSE(engine.IsInitialized());
        EXPECT_EQ(engine.GetDefaultSource(), nullptr);
        EXPECT_EQ(engine.GetSourceCount(), 0u);
        EXPECT_EQ(engine.GetSpeedOfSound(), 0.0f);
        EXPECT_FALSE(engine.RunWorkerTick());
        // No context may stay current after the failure, or later OpenAL calls would reach a
        // half-built engine's context.
        EXPECT_EQ(alcGetCurrentContext(), nullptr);
    }
    // Shutdown must also cope with an engine whose Init never succeeded.
    engine.Shutdown();
}

TEST(SoundEngineLifetime, FailedInitRollsBackAndMayBeRepeated) {
    EXPECT_EQ(RunChildTest("SoundEngineLifetime.DISABLED_InitWithoutADevice", {{"ALSOFT_DRIVERS", "nosuchbackend"}}),
              0);
}

// A game without a sound device still reports the volume it asked for, and
// a device opened later starts at that gain.
TEST(SoundEngineLifetime, MasterGainIsKeptWithoutAContextAndAppliedByInit) {
    UseNullBackend();
    SoundEngine engine;
    EXPECT_TRUE(engine.SetMasterGain(0.5f));
    // Exact comparison works because 0.5 and 0.25 have exact binary forms and the value is stored
    // without arithmetic.
    EXPECT_EQ(engine.GetMasterGain(), 0.5f);
    // What OpenAL would refuse is refused without it too.
    for (const float refused : {-1.0f, std::nanf(""), INFINITY}) {
        SCOPED_TRACE(refused);
        // NaN compares false with everything, so a plain test for values below zero would let it
        // through, and infinity would pass that test too.
        EXPECT_FALSE(engine.SetMasterGain(refused));
        EXPECT_EQ(engine.GetMasterGain(), 0.5f);
    }
    ASSERT_TRUE(engine.Init(-1, kManualTickPeriod));
    ALfloat gain = 0.0f;
    // The gain is read from the listener, because the engine's getter would return 0.5 even if
    // Init had not passed it on.
    alGetListenerf(AL_GAIN, &gain);
    EXPECT_EQ(gain, 0.5f);

    engine.Shutdown();
    EXPECT_TRUE(engine.SetMasterGain(0.25f));
    EXPECT_EQ(engine.GetMasterGain(), 0.25f);
}

TEST_F(EngineTest, DistanceModelsMapToOpenALAndOthersAreOnlyStored) {
    // The position in this table is the engine's model number: 0 is AL_NONE and 2 is the clamped
    // inverse model that Init selects.
    const ALint expected[] = {AL_NONE,
                              AL_INVERSE_DISTANCE,
                              AL_INVERSE_DISTANCE_CLAMPED,
                              AL_LINEAR_DISTANCE,
                              AL_LINEAR_DISTANCE_CLAMPED,
                              AL_EXPONENT_DISTANCE,
                              AL_EXPONENT_DISTANCE_CLAMPED};
    for (int model = 0; model < 7; ++model) {
        SCOPED_TRACE(model);
        ASSERT_TRUE(engine->SetDistanceModel(model));
        EXPECT_EQ(engine->GetDistanceModel(), model);
        ALint applied = 0;
        alGetIntegerv(AL_DISTANCE_MODEL, &applied);
        EXPECT_EQ(applied, expected[model]);
    }
    // 9 has no entry in the table, yet the call succeeds and the getter returns it.
    EXPECT_TRUE(engine->SetDistanceModel(9));
    EXPECT_EQ(engine->GetDistanceModel(), 9);
    ALint applied = 0;
    alGetIntegerv(AL_DISTANCE_MODEL, &applied);
    // OpenAL still has model 6, the last one the loop applied.
    EXPECT_EQ(applied, AL_EXPONENT_DISTANCE_CLAMPED);
}

TEST_F(EngineTest, ListenerAndSourceSettersStoreOnlyWhatOpenALAccepts) {
    EXPECT_TRUE(engine->SetMasterGain(0.5f));
    // The pattern repeats below: a valid value, then a negative one that must be refused and leave
    // the earlier value in the getter.
    EXPECT_FALSE(engine->SetMasterGain(-1.0f));
    EXPECT_EQ(engine->GetMasterGain(), 0.5f);
    ALfloat gain = 0.0f;
    alGetListenerf(AL_GAIN, &gain);
    EXPECT_EQ(gain, 0.5f);

    ASSERT_TRUE(engine->SetListenerPosition(Math::Vector3D(1.0f, 2.0f, 3.0f)));
    ALfloat x = 0, y = 0, z = 0;
    alGetListener3f(AL_POSITION, &x, &y, &z);
    EXPECT_EQ(engine->GetListenerPosition().y, 2.0f);
    // The three coordinates differ, so a mix-up of axes would show in this one component.
    EXPECT_EQ(y, 2.0f);

    SoundSource* source = engine->GetDefaultSource();
    EXPECT_TRUE(source->SetGain(0.25f));
    EXPECT_FALSE(source->SetGain(-2.0f));
    EXPECT_EQ(source->GetGain(), 0.25f);
    EXPECT_TRUE(source->SetPitch(1.5f));
    EXPECT_FALSE(source->SetPitch(-1.0f));
    EXPECT_EQ(source->GetPitch(), 1.5f);
    EXPECT_TRUE(source->SetReferenceDistance(4.0f));
    EXPECT_FALSE(source->SetReferenceDistance(-4.0f));
    EXPECT_EQ(source->GetReferenceDistance(), 4.0f);
    EXPECT_TRUE(source->SetPosition(5.0f, 6.0f, 7.0f));
    EXPECT_EQ(source->GetPosition()[2], 7.0f);

    // A record without an OpenAL source refuses every setter.
    SoundSource unmade;
    EXPECT_FALSE(unmade.SetGain(0.5f));
    // 1.0 is the gain a new record starts with; the refused 0.5 must not replace it.
    EXPECT_EQ(unmade.GetGain(), 1.0f);
}

TEST_F(EngineTest, PlayPauseAndStopFollowTheStartedFlag) {
    // Three seconds of tone leave ample time for every step below, so the voice does not end by
    // itself in the middle of the test.
    SoundData* sound = engine->LoadSound(ToneWave("tone.wav", 3.0), 0.0f);
    ASSERT_NE(sound, nullptr);
    SoundSource* source = engine->CreateSource(sound, false, false);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->GetState(), SoundSource::kStatic);

    ASSERT_TRUE(engine->PlaySource(source));
    EXPECT_TRUE(engine->IsSourcePlaying(source));
    // Already playing: refused, and it plays on.
    EXPECT_FALSE(engine->PlaySource(source));
    EXPECT_TRUE(engine->IsSourcePlaying(source));

    ASSERT_TRUE(engine->PauseSource(source));
    EXPECT_FALSE(engine->IsSourcePlaying(source));
    EXPECT_TRUE(engine->IsSourceStarted(source));
    engine->RunWorkerTick();  // A paused voice has not ended.
    EXPECT_TRUE(engine->IsSourceStarted(source));

    // PlaySource refuses a source that is playing, not one that is merely started, so it can
    // resume a paused voice.
    EXPECT_TRUE(engine->PlaySource(source));
    EXPECT_TRUE(engine->IsSourcePlaying(source));
    ASSERT_TRUE(engine->StopSource(source));
    EXPECT_FALSE(engine->IsSourcePlaying(source));
    EXPECT_FALSE(engine->IsSourceStarted(source));

    // All six calls run while the list is built, before the loop looks at the first result.
    for (const bool result : {engine->PlaySource(nullptr), engine->PauseSource(nullptr),
                              engine->StopSource(nullptr), engine->RewindSource(nullptr),
                              engine->IsSourcePlaying(nullptr), engine->IsSourceStarted(nullptr)})
        EXPECT_FALSE(result);
}

TEST_F(EngineTest, StaticVoiceEndsAndTheWorkerClearsStarted) {
    SoundData* sound = engine->LoadSound(ToneWave("short.wav", 0.1), 0.0f);
    SoundSource* source = engine->CreateSource(sound, false, false);
    ASSERT_TRUE(engine->PlaySource(source));
    ASSERT_TRUE(WaitUntil([&] { return !engine->IsSourcePlaying(source); }));
    // OpenAL has already stopped the voice, but the flag stays set until a worker tick notices the
    // end.
    EXPECT_TRUE(engine->IsSourceStarted(source));
    ASSERT_TRUE(engine->RunWorkerTick());
    EXPECT_FALSE(engine->IsSourceStarted(source));
    // The record stays until its owner destroys it.
    EXPECT_EQ(engine->GetSourceCount(), 2u);
}

TEST_F(EngineTest, SourcesAreDestroyedOnceByAddress) {
    SoundData* sound = engine->LoadSound(ToneWave("tone.wav", 0.2), 0.0f);
    EXPECT_EQ(engine->CreateSource(nullptr, false, false), nullptr);
    SoundSource* source = engine->CreateSource(sound, false, false);
    ASSERT_NE(source, nullptr);
    // This record was not made by the engine, so its address matches nothing in the engine's list.
    SoundSource stranger;
    EXPECT_FALSE(engine->DestroySource(&stranger));
    EXPECT_FALSE(engine->DestroySource(nullptr));
    EXPECT_TRUE(engine->DestroySource(source));
    EXPECT_FALSE(engine->DestroySource(source));
    // Only the default source is left; the refused calls must not have removed it.
    EXPECT_EQ(engine->GetSourceCount(), 1u);
}

TEST_F(EngineTest, DestroyAllSourcesEmptiesListsSoundsAndCache) {
    SoundData* sound = engine->LoadSound(ToneWave("tone.wav", 0.2), 0.0f);
    SoundData* stream = engine->LoadStream(ToneWave("long.wav", 2.0), 0.5f, 2);
    ASSERT_NE(stream, nullptr);
    ASSERT_NE(engine->CreateSource(sound, false, false), nullptr);
    SoundSource* streaming = engine->CreateSource(stream, false, false);
    ASSERT_NE(streaming, nullptr);
    ASSERT_TRUE(engine->PlaySource(streaming));
    // The OpenAL name is copied now because the record is not to be used after DestroyAllSources.
    const ALuint alSource = streaming->GetALSource();
    EXPECT_EQ(engine->GetLoadedSoundCount(), 2u);
    // Both sounds are loaded, but only the whole one is cached; streams stay out of the cache.
    EXPECT_EQ(engine->GetCachedSoundCount(), 1u);

    engine->DestroyAllSources();
    EXPECT_EQ(engine->GetSourceCount(), 0u);
    EXPECT_EQ(engine->GetLoadedSoundCount(), 0u);
    EXPECT_EQ(engine->GetCachedSoundCount(), 0u);
    // The default source goes with the others, so callers must expect null here even though the
    // engine is still running.
    EXPECT_EQ(engine->GetDefaultSource(), nullptr);
    EXPECT_FALSE(alIsSource(alSource));
    EXPECT_TRUE(engine->RunWorkerTick());

    // The engine stays usable at once.
    SoundData* again = engine->LoadSound(ToneWave("again.wav", 0.2), 0.0f);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(engine->CreateSource(again, true, false), nullptr);
}

TEST_F(EngineTest, WholeSoundsSplitIntoIntroAndLoopBuffers) {
    // 100,004 bytes of 16-bit stereo: 25,001 frames.
    const std::string path = folder.File("split.wav");
    ASSERT_TRUE(SoundFixtures::WriteFile(path, SoundFixtures::WaveBuilder()
                                                   .Format(SoundFixtures::PcmFormat(2, 44100, 16))
                                                   .Data(SoundFixtures::SineSamples16(2, 44100, 25001))
                                                   .GetBytes()));
    struct Case {
        float split;
        float stored;
        std::vector<ALint> bufferSizes;
    };
    // A quarter of 25,001 frames is 6,250.25, cut to 6,250 whole frames or 25,000 bytes, which
    // leaves 75,004 for the loop. A split of 1.5 is clamped to 1.0 and still makes two buffers,
    // the second empty; -0.5 is clamped to 0 and makes one.
    const Case cases[] = {
        {0.0f, 0.0f, {100004}},
        {0.25f, 0.25f, {25000, 75004}},
        {1.5f, 1.0f, {100004, 0}},
        {-0.5f, 0.0f, {100004}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.split);
        SoundData* sound = engine->LoadSound(path, test.split);
        ASSERT_NE(sound, nullptr);
        EXPECT_EQ(sound->GetSplit(), test.stored);
        EXPECT_EQ(sound->GetSampleData(), nullptr);
        ASSERT_EQ(sound->GetBufferCount(), test.bufferSizes.size());
        for (size_t i = 0; i < test.bufferSizes.size(); ++i)
            EXPECT_EQ(BufferSize(sound->GetBuffer(static_cast<uint32_t>(i))), test.bufferSizes[i]);
        // The cache key is the clamped split, so a sound requested with 1.5 is found under 1.0.
        EXPECT_EQ(engine->FindCachedSound(path, test.stored), sound);

        SoundSource* source = engine->CreateSource(sound, false, false);
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(source->GetState(),
                  test.bufferSizes.size() == 1 ? SoundSource::kStatic : SoundSource::kIntroAndLoop);
        // This empties the cache between cases; the last case would otherwise share its key, split
        // 0, with the first.
        engine->DestroyAllSources();
    }
}

TEST_F(EngineTest, CacheMatchesNameAndSplitExactly) {
    const std::string path = ToneWave("tone.wav", 0.2);
    SoundData* whole = engine->LoadSound(path, 0.0f);
    SoundData* split = engine->LoadSound(path, 0.5f);
    EXPECT_EQ(engine->FindCachedSound(path, 0.0f), whole);
    EXPECT_EQ(engine->FindCachedSound(path, 0.5f), split);
    EXPECT_EQ(engine->FindCachedSound(path, 0.25f), nullptr);
    // Names are compared as text, so a difference in case is a miss even where the file system
    // would open the same file.
    EXPECT_EQ(engine->FindCachedSound(folder.File("TONE.wav"), 0.0f), nullptr);
    EXPECT_EQ(engine->LoadSound(folder.File("missing.wav"), 0.0f), nullptr);
    // The missing file must not leave an entry in either count.
    EXPECT_EQ(engine->GetLoadedSoundCount(), 2u);
    EXPECT_EQ(engine->GetCachedSoundCount(), 2u);
}

TEST_F(EngineTest, StreamsGetAtLeastTwoBuffersOfWholeFrames) {
    const std::string path = ToneWave("long.wav", 2.0);
    for (const uint32_t count : {0u, 1u, 2u, 3u}) {
        SCOPED_TRACE(count);
        SoundData* stream = engine->LoadStream(path, 0.5f, count);
        ASSERT_NE(stream, nullptr);
        EXPECT_EQ(stream->GetBufferCount(), std::max(count, 2u));
        // Half a second at 44,100 frames per second is 22,050 frames, and at 4 bytes per 16-bit
        // stereo frame that makes 88,200 bytes.
        EXPECT_EQ(stream->GetBytesPerStreamBuffer(), 88200u);
        EXPECT_EQ(BufferSize(stream->GetBuffer(0)), 88200);
        EXPECT_TRUE(stream->IsOpen());
    }
    EXPECT_EQ(engine->GetCachedSoundCount(), 0u);
    EXPECT_EQ(engine->LoadStream(folder.File("missing.ogg"), 0.5f, 2), nullptr);
    // Four successful loads of one path give four separate streams; the failed load adds none.
    EXPECT_EQ(engine->GetLoadedSoundCount(), 4u);
}

TEST_F(EngineTest, SoundsFromTheThresholdOnAreStreamedEachOnItsOwn) {
    // 200 KiB and 300 KiB of decoded 16-bit stereo.
    const std::string small = folder.File("small.ogg");
    const std::string large = folder.File("large.ogg");
    // Dividing by 4 bytes per frame turns sizes into frame counts: 51,200 here and 76,800 for the
    // large file.
    ASSERT_TRUE(SoundFixtures::WriteFile(small, SoundFixtures::EncodeToneOgg(2, 44100, 200 * 1024 / 4)));
    ASSERT_TRUE(SoundFixtures::WriteFile(large, SoundFixtures::EncodeToneOgg(2, 44100, 300 * 1024 / 4)));

    SoundData* whole = engine->LoadSoundOrStream(small, SoundEngine::kStreamThreshold);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->GetBufferCount(), 1u);
    EXPECT_EQ(whole->GetDataSize(), 200u * 1024);
    // A sound loaded whole on this path is cached under split 0, as if LoadSound had been called
    // with 0.
    EXPECT_EQ(engine->FindCachedSound(small, 0.0f), whole);

    SoundData* stream = engine->LoadSoundOrStream(large, SoundEngine::kStreamThreshold);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->GetBufferCount(), 2u);
    EXPECT_EQ(stream->GetBytesPerStreamBuffer(), 88200u);
    EXPECT_EQ(engine->FindCachedSound(large, 0.0f), nullptr);
    SoundData* secondStream = engine->LoadSoundOrStream(large, SoundEngine::kStreamThreshold);
    ASSERT_NE(secondStream, nullptr);
    // Each stream reads through the file at its own position, so two voices cannot share one.
    EXPECT_NE(secondStream, stream);
    EXPECT_EQ(engine->GetLoadedSoundCount(), 3u);
    EXPECT_EQ(engine->GetCachedSoundCount(), 1u);
    EXPECT_EQ(engine->LoadSoundOrStream(folder.File("missing.ogg"), SoundEngine::kStreamThreshold), nullptr);
}

TEST_F(EngineTest, OggLoadsFailWithoutTheDecoder) {
    const std::string path = folder.File("tone.ogg");
    ASSERT_TRUE(SoundFixtures::WriteFile(path, SoundFixtures::EncodeToneOgg(2, 44100, 4410)));
    // This clears the decoder for the whole process. The checks up to the restoring call are
    // EXPECTs, so a failure among them does not skip it and break later Ogg tests.
    Sound::ClearVorbisEntryPoints();
    EXPECT_EQ(engine->LoadSound(path, 0.0f), nullptr);
    EXPECT_EQ(engine->LoadSoundOrStream(path, SoundEngine::kStreamThreshold), nullptr);
    EXPECT_EQ(engine->LoadStream(path, 0.5f, 2), nullptr);
    EXPECT_EQ(engine->GetLoadedSoundCount(), 0u);
    Sound::InitVorbisEntryPoints();
    // The same path loads now, so the failed attempts left nothing that blocks it.
    EXPECT_NE(engine->LoadSound(path, 0.0f), nullptr);
}

TEST_F(EngineTest, LoopingIsOpenALsOnlyForStaticSources) {
    SoundData* whole = engine->LoadSound(ToneWave("tone.wav", 0.2), 0.0f);
    SoundData* stream = engine->LoadStream(ToneWave("long.wav", 2.0), 0.5f, 2);
    SoundSource* staticSource = engine->CreateSource(whole, false, true);
    SoundSource* streamSource = engine->CreateSource(stream, false, false);
    ASSERT_NE(staticSource, nullptr);
    ASSERT_NE(streamSource, nullptr);
    EXPECT_EQ(SourceInteger(staticSource, AL_LOOPING), AL_TRUE);
    EXPECT_EQ(streamSource->GetState(), SoundSource::kStream);
    EXPECT_TRUE(streamSource->SetLooping(true));
    EXPECT_TRUE(streamSource->IsLooping());
    // OpenAL's own looping would repeat just the queued buffers, not the whole file, so the wish
    // to loop is kept in the record alone.
    EXPECT_EQ(SourceInteger(streamSource, AL_LOOPING), AL_FALSE);

    // A static source that looped and then takes a stream queues it unlooped.
    ASSERT_TRUE(staticSource->Attach(stream));
    EXPECT_EQ(staticSource->GetState(), SoundSource::kStream);
    EXPECT_EQ(SourceInteger(staticSource, AL_LOOPING), AL_FALSE);
    // Attaching changes only OpenAL's flag; the looping asked for at creation still holds.
    EXPECT_TRUE(staticSource->IsLooping());
}

}  // namespace
