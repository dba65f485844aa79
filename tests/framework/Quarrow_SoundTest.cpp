// Sound objects on the null backend: loading whole or streamed, shared sound
// data, setters, playing and the end of a voice, placement, streams, the
// table; and the random helpers.

#include <gtest/gtest.h>

#include <cmath>

#include "Core_File.h"
#include "Core_Random.h"
#include "FrameworkTestSupport.h"
#include "ObjectTestSupport.h"
#include "Quarrow_Camera.h"
#include "Quarrow_Layer.h"
#include "Quarrow_Random.h"
#include "Quarrow_Sound.h"
#include "SoundObjectTestSupport.h"

namespace {

using Core::SmartPointer;
using FrameworkTest::RunCode;
using Quarrow::Sound;
using SoundObjectSupport::MonoWave;
using SoundObjectSupport::SoundFile;

// The seed after which Core::Rand draws the value: the generator's step
// solved backwards (its multiplier is odd, so it has an inverse mod 2^32).
uint32_t SeedDrawing(int value) {
    // Returns the seed whose next state is `value` shifted up by 16 bits, so a test can choose the
    // draw it gets.
    const uint32_t multiplier = 214013u;
    uint32_t inverse = multiplier;
    // An odd number is its own inverse mod 8, so the start has 3 right bits and each round doubles
    // them: 6, 12, 24, 48. Four rounds cover 32 bits; the fifth multiplies by 2 - 1 and changes
    // nothing.
    for (int i = 0; i < 5; ++i)
        inverse *= 2u - multiplier * inverse;
    // The draw sits from bit 16 up; 32767 becomes 0x7FFF0000, just below the top bit.
    const uint32_t state = static_cast<uint32_t>(value) << 16;
    // Unsigned arithmetic is needed here: for a draw of 0 the subtraction goes below zero and must
    // wrap mod 2^32.
    return (state - 2531011u) * inverse;
}

// Draws 32767 and 0 are the two ends: with n = -3 they give -3 and 0, and n = 0 gives 0 even at
// the highest draw.
TEST(RandomTest, BothEndsAreReachedAndTheSignFollowsN) {
    const struct {
        int draw;
        int32_t n;
        int32_t expected;
    } cases[] = {{32767, 10, 10}, {0, 10, 0}, {32767, -3, -3}, {0, -3, 0}, {16383, 2, 1}, {32767, 0, 0}};
    for (const auto& entry : cases) {
        // Seeded anew for each row, since every draw moves the generator on.
        Core::SeedRand(SeedDrawing(entry.draw));
        EXPECT_EQ(Quarrow::Random(entry.n), entry.expected) << entry.draw << " " << entry.n;
    }
    Core::SeedRand(SeedDrawing(32767));
    EXPECT_EQ(Quarrow::RandomInt(-5, 7), 7);
    Core::SeedRand(SeedDrawing(0));
    EXPECT_EQ(Quarrow::RandomFloat(2.0f, 3.0f), 2.0f);
    Core::SeedRand(1);
    // Ordinary draws from a fixed seed, so a failure repeats with the same values.
    for (int i = 0; i < 200; ++i) {
        const int32_t value = Quarrow::RandomInt(-3, 4);
        EXPECT_TRUE(value >= -3 && value <= 4) << value;
        const float fraction = Quarrow::RandomFloat(-1.0f, 1.0f);
        EXPECT_TRUE(fraction >= -1.0f && fraction <= 1.0f) << fraction;
    }
    // The extremes of 32 bits neither overflow nor leave the range.
    Core::SeedRand(SeedDrawing(32767));
    // The lower end is written as a difference because 2147483648 does not fit an int. The span of
    // 4294967295 does not fit one either, and the highest draw must still land exactly on the
    // upper end.
    EXPECT_EQ(Quarrow::RandomInt(-2147483647 - 1, 2147483647), 2147483647);
    // Back to the unseeded sequence for the tests after this one.
    Core::SeedRand(1);
}

class SoundObjectTest : public SoundObjectSupport::SoundGameFixture {};

// The two files differ by one in the size passed to MonoWave, which puts them on either side of
// the threshold.
TEST_F(SoundObjectTest, LoadsWholeBelowTheThresholdAndStreamsFromIt) {
    SoundFixtures::TemporaryFolder folder;
    const std::string below = folder.File("below.wav");
    const std::string at = folder.File("at.wav");
    ASSERT_TRUE(SoundFixtures::WriteFile(below, MonoWave(8000, Sound::kStreamThreshold - 1)));
    ASSERT_TRUE(SoundFixtures::WriteFile(at, MonoWave(8000, Sound::kStreamThreshold)));
    // A file at the threshold streams through two buffers and stays out of the cache, unless
    // `loadWhole` is set or a split is given. The split of 0.5 also has two buffers, but it is
    // cached, so the buffer count alone does not tell it from a stream.
    const struct {
        std::string path;
        bool loadWhole;
        float split;
        bool cached;
        uint32_t buffers;
    } cases[] = {{below, false, 0.0f, true, 1}, {at, false, 0.0f, false, 2}, {at, true, 0.0f, true, 1},
                 {at, false, 0.5f, true, 2}};
    for (const auto& entry : cases) {
        SmartPointer<Sound> sound =
            new ("Quarrow_SoundTest", __LINE__) Sound(entry.path, 0, 10.0f, false, entry.split, entry.loadWhole);
        ASSERT_NE(sound->GetSoundData(), nullptr) << entry.path;
        EXPECT_EQ(sound->GetFileName(), entry.path);
        // The cache is asked with path and split together. A null answer counts as not cached,
        // because the object's own data was asserted non-null above.
        EXPECT_EQ(engine->FindCachedSound(entry.path, entry.split) == sound->GetSoundData(), entry.cached)
            << entry.path << " " << entry.loadWhole << " " << entry.split;
        EXPECT_EQ(sound->GetSoundData()->GetBufferCount(), entry.buffers);
    }
}

TEST_F(SoundObjectTest, ObjectsOfOnePathShareTheSoundAndPlayOnSourcesOfTheirOwn) {
    SoundFixtures::TemporaryFolder folder;
    const std::string path = folder.File("shot.wav");
    ASSERT_TRUE(SoundFixtures::WriteFile(path, MonoWave(8000, 8000)));
    SmartPointer<Sound> first = new ("Quarrow_SoundTest", __LINE__) Sound(path, 0, 10.0f, false, 0.0f, false);
    SmartPointer<Sound> second = new ("Quarrow_SoundTest", __LINE__) Sound(path, 0, 10.0f, false, 0.0f, false);
    EXPECT_EQ(first->GetSoundData(), second->GetSoundData());
    // One entry for two objects shows that the second construction reused the data instead of
    // loading it again.
    EXPECT_EQ(engine->GetLoadedSoundCount(), 1u);
    EXPECT_TRUE(first->Play(false));
    EXPECT_TRUE(second->Play(false));
    // Without this check a null first source would differ from the second one and let the next
    // line pass.
    ASSERT_NE(first->GetSource(), nullptr);
    EXPECT_NE(first->GetSource(), second->GetSource());

    // A missing file leaves an object without sound that plays nothing.
    SmartPointer<Sound> missing =
        new ("Quarrow_SoundTest", __LINE__) Sound(folder.File("none.wav"), 0, 1.0f, false, 0.0f, false);
    EXPECT_EQ(missing->GetSoundData(), nullptr);
    // The object does not keep the requested path: after a failed load the name is blank.
    EXPECT_EQ(missing->GetFileName(), "");
    EXPECT_FALSE(missing->Play(true));
    EXPECT_FALSE(missing->IsPlaying());
}

TEST_F(SoundObjectTest, SettersIgnoreValuesOutOfRangeAndReachTheSource) {
    SoundFixtures::TemporaryFolder folder;
    const std::string path = folder.File("tone.wav");
    ASSERT_TRUE(SoundFixtures::WriteFile(path, MonoWave(8000, 16000)));
    SmartPointer<Sound> sound = new ("Quarrow_SoundTest", __LINE__) Sound(path, 0, 10.0f, false, 0.0f, false);
    // The rows build on one another. The second row's -0.5 and 0 are refused, so it expects the
    // 0.5 and 1.5 left by the first; the third shows that 0 is a valid volume while a pitch of -1
    // is refused.
    const struct {
        float volume;
        float pitch;
        float expectedVolume;
        float expectedPitch;
    } cases[] = {{0.5f, 1.5f, 0.5f, 1.5f}, {-0.5f, 0.0f, 0.5f, 1.5f}, {0.0f, -1.0f, 0.0f, 1.5f}};
    // The first pass runs before the object has a source and the second with a live one, so the
    // same rows cover stored settings and settings passed on.
    for (const bool withSource : {false, true}) {
        if (withSource) {
            ASSERT_TRUE(sound->Play(false));
        }
        for (const auto& entry : cases) {
            sound->SetVolume(entry.volume);
            sound->SetPitch(entry.pitch);
            EXPECT_EQ(sound->GetVolume(), entry.expectedVolume) << withSource << " " << entry.volume;
            EXPECT_EQ(sound->GetPitch(), entry.expectedPitch) << withSource << " " << entry.pitch;
        }
        // The last row leaves the volume at 0; this lets the second pass start playing at full
        // volume.
        sound->SetVolume(1.0f);
    }
    sound->SetLooping(true);
    // Read from the source itself, because the object's own getter would not show that the setter
    // reached it.
    EXPECT_TRUE(sound->GetSource()->IsLooping());
}

// The wave is short so that it plays out by itself; nothing here calls Stop before the source is
// dropped.
TEST_F(SoundObjectTest, APlayedOutSoundLosesItsSourceAtTheNextTick) {
    SoundFixtures::TemporaryFolder folder;
    const std::string path = folder.File("blip.wav");
    ASSERT_TRUE(SoundFixtures::WriteFile(path, MonoWave(8000, 400)));
    SmartPointer<Sound> sound = new ("Quarrow_SoundTest", __LINE__) Sound(path, 0, 10.0f, false, 0.0f, false);
    sound->SetVolume(0.25f);
    ASSERT_TRUE(sound->Play(false));
    ::Sound::SoundSource* source = sound->GetSource();
    sound->Tick(0.01f);
    // A tick during playback must keep the very same source, not replace it.
    EXPECT_EQ(sound->GetSource(), source);
    // The game's worker marks the voice stopped once it has played out.
    ASSERT_TRUE(SoundTest::WaitUntil([&] { return !engine->IsSourceStarted(source); }));
    // Counted after the voice has stopped but before the tick, so the drop by one below belongs to
    // that tick.
    const size_t sources = engine->GetSourceCount();
    sound->Tick(0.01f);
    EXPECT_EQ(sound->GetSource(), nullptr);
    EXPECT_EQ(engine->GetSourceCount(), sources - 1);
    EXPECT_FALSE(sound->IsPlaying());
    // The volume was set before there was a source and is still there after it has gone: the
    // object holds it.
    EXPECT_EQ(sound->GetVolume(), 0.25f);
    // The next Play makes a new source; Stop lets it go at the next Tick,
    // while a pause keeps it.
    ASSERT_TRUE(sound->Play(false));
    sound->Pause();
    sound->Tick(0.01f);
    EXPECT_NE(sound->GetSource(), nullptr);
    sound->Stop();
    sound->Tick(0.01f);
    EXPECT_EQ(sound->GetSource(), nullptr);
    // Destroying the object silences it.
    ASSERT_TRUE(sound->Play(false));
    // The smart pointer still holds the object, so it can be asked after Destroy.
    sound->Destroy();
    EXPECT_FALSE(sound->IsPlaying());
}

TEST_F(SoundObjectTest, PlayFromScriptsRestartsOnlyWhenAsked) {
    SoundFixtures::TemporaryFolder folder;
    const std::string path = folder.File("long.wav");
    // Long enough that the sound is still playing through all the script calls below.
    ASSERT_TRUE(SoundFixtures::WriteFile(path, MonoWave(8000, 80000)));
    SmartPointer<Sound> sound = new ("Quarrow_SoundTest", __LINE__) Sound(path, 0, 10.0f, false, 0.0f, false);
    lua_State* state = Quarrow::ScriptEngine::GetMainState();
    sound->PushToScript(state);
    lua_setglobal(state, "sound");
    ASSERT_TRUE(RunCode(state, "sound:Play()"));
    // Asks the object for its source on every call, so the offset stays right if a restart brings
    // a new source.
    const auto offset = [&] { return SoundTest::SourceInteger(sound->GetSource(), AL_SAMPLE_OFFSET); };
    ASSERT_TRUE(SoundTest::WaitUntil([&] { return offset() >= 800; }));
    // Past 800 samples, a Play without an argument must leave the position alone; had it
    // restarted, the offset would fall below 800.
    ASSERT_TRUE(RunCode(state, "sound:Play() assert(sound:IsPlaying())"));
    EXPECT_GE(offset(), 800);
    ASSERT_TRUE(RunCode(state, "sound:Play(true) assert(sound:IsPlaying())"));
    // This read has to come before the restarted sound passes 800 samples again, so nothing slow
    // should be put between it and Play(true).
    EXPECT_LT(offset(), 800);
    // Clears the global so that scripts no longer reach the object after the test.
    lua_pushnil(state);
    lua_setglobal(state, "sound");
}

// Counts the updates and passes each one on to the base class, so the sound behaves as usual while
// it is counted.
class CountingSound : public Sound {
public:
    using Sound::Sound;
    void Update(float dt) override {
        ++updates;
        Sound::Update(dt);
    }
    int updates = 0;
};

TEST_F(SoundObjectTest, TickUpdatesTwiceAndPlacesTheSourceByItsMode) {
    SoundFixtures::TemporaryFolder folder;
    const std::string path = folder.File("step.wav");
    ASSERT_TRUE(SoundFixtures::WriteFile(path, MonoWave(8000, 80000)));
    SmartPointer<Quarrow::Layer> layer = new ("Quarrow_SoundTest", __LINE__) Quarrow::Layer();
    // A depth other than 0 is needed to tell the layer's depth of mode 2 from the 0 of mode 1.
    layer->SetZOrder(-4.0f);
    // The first row means nothing if an earlier test left a camera active, so this stops the test
    // at once.
    ASSERT_EQ(Quarrow::Camera::GetActiveCamera(), nullptr);
    // Mode 1 stands at the active camera's layer depth: 0 without a camera,
    // and 0 for a camera in no layer.
    const struct {
        int32_t mode;
        bool withCamera;
        float z;
    } cases[] = {{1, false, 0.0f}, {2, false, -4.0f}, {1, true, 0.0f}};
    for (const auto& entry : cases) {
        // Declared inside the loop, so the reference to a row's camera ends with that row.
        SmartPointer<Quarrow::Camera> camera;
        if (entry.withCamera)
            camera = new ("Quarrow_SoundTest", __LINE__) Quarrow::Camera();
        SmartPointer<CountingSound> sound =
            new ("Quarrow_SoundTest", __LINE__) CountingSound(path, entry.mode, 7.0f, false, 0.0f, false);
        // The sound is in the layer at -4 in every row. Mode 1 must still give 0, so a mix-up of
        // the sound's layer with the camera's shows up.
        sound->SetLayer(layer);
        sound->SetPositionXY(3.0f, 5.0f);
        ASSERT_TRUE(sound->Play(false));
        EXPECT_FALSE(sound->GetSource()->IsRelative());
        sound->Tick(0.02f);
        // A single Tick makes both updates; script or game code hooked to Update runs twice per
        // tick.
        EXPECT_EQ(sound->updates, 2);
        const float* position = sound->GetSource()->GetPosition();
        EXPECT_EQ(position[0], 3.0f);
        EXPECT_EQ(position[1], 5.0f);
        EXPECT_EQ(position[2], entry.z) << entry.mode << " " << entry.withCamera;
        // The 7 given to the constructor as intensity arrives at the source as its reference
        // distance.
        EXPECT_EQ(sound->GetSource()->GetReferenceDistance(), 7.0f);
        // The layer outlives this pass and serves the next row, so the sound is taken out before
        // its pointer goes.
        sound->SetLayer(nullptr);
    }
}

TEST_F(SoundObjectTest, StreamsKeepTheSettingsAndRefuseNamesThatAreNoPlainFileNames) {
    SoundFile file("music", MonoWave(8000, 16000));
    // Mode, intensity and looping differ from the plain values used for the replica below, so that
    // equal values there can only come from the sync.
    SmartPointer<Sound> sound = new ("Quarrow_SoundTest", __LINE__) Sound(file.EnginePath(), 2, 7.0f, true, 0.0f, true);
    sound->SetName("theme");
    sound->SetVolume(0.5f);
    sound->SetPitch(1.25f);
    // Saved while playing, so that the stream also carries the playing state, which the loaded
    // copy must take up on a source of its own.
    ASSERT_TRUE(sound->Play(false));

    const std::vector<uint8_t> bytes = ObjectTest::SavedBytes(*sound);
    SmartPointer<Sound> loaded = ObjectTest::RoundTrip(*sound);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetFileName(), file.EnginePath());
    // The very same data pointer shows that loading found the cached sound by its name.
    EXPECT_EQ(loaded->GetSoundData(), sound->GetSoundData());
    EXPECT_EQ(loaded->GetName(), "theme");
    EXPECT_EQ(loaded->GetPositionMode(), 2);
    EXPECT_EQ(loaded->GetIntensity(), 7.0f);
    EXPECT_TRUE(loaded->GetLooping());
    EXPECT_EQ(loaded->GetVolume(), 0.5f);
    EXPECT_EQ(loaded->GetPitch(), 1.25f);
    EXPECT_TRUE(loaded->IsPlaying());
    EXPECT_NE(loaded->GetSource(), sound->GetSource());

    // The stored name is the plain file name; any other name loads as a
    // missing file.
    const std::vector<uint8_t> name(file.name.begin(), file.name.end());
    // The name is searched for rather than taken from a fixed offset, because the game object's
    // part in front of it has no length known here.
    const auto at = std::search(bytes.begin(), bytes.end(), name.begin(), name.end());
    ASSERT_NE(at, bytes.end());
    // The name has a 32-bit length before it, low byte first, so four bytes back is its lowest
    // byte. Comparing that byte alone works for names shorter than 256.
    EXPECT_EQ(at[-4], file.name.size());
    // A bare parent folder, a way up through one, and a backslash path; the last two end in the
    // name of a file that does exist, so a missing file is not why they fail.
    for (const std::string& refused : std::vector<std::string>{"..", "../" + file.name, "Sounds\\" + file.name}) {
        Core::MemoryFile out;
        // Builds the stream anew from a plain game object's part, the refused name and the
        // untouched bytes after the original name. This order has to follow the one in which a
        // sound is saved.
        Quarrow::GameObject().Save(out);
        out.WriteString(refused.data(), static_cast<uint32_t>(refused.size()));
        const std::vector<uint8_t> rest(at + static_cast<long>(file.name.size()), bytes.end());
        out.Write(rest.data(), rest.size());
        Core::MemoryFile in(out.GetData(), out.GetSize());
        SmartPointer<Sound> refusedSound = new ("Quarrow_SoundTest", __LINE__) Sound();
        refusedSound->Load(in);
        // A refused name is no stream error: the settings after it are still read, which keeps
        // whatever follows in the stream in step.
        EXPECT_FALSE(in.HasFailed());
        EXPECT_EQ(refusedSound->GetSoundData(), nullptr) << refused;
        EXPECT_EQ(refusedSound->GetFileName(), "");
        // The stream still says the sound was playing, so the silence comes from the refused name.
        EXPECT_FALSE(refusedSound->IsPlaying());
    }

    // A sync plays and stops the replica as the original does.
    SmartPointer<Sound> replica = new ("Quarrow_SoundTest", __LINE__) Sound(file.EnginePath(), 0, 1.0f, false, 0.0f, true);
    // The first pass sends the original while it plays and the second after Stop, so the replica
    // has to follow in both directions.
    for (const bool playing : {true, false}) {
        if (!playing)
            sound->Stop();
        Core::MemoryFile sync;
        sound->NetworkSyncSend(sync);
        // Reading needs a second file over the same bytes, one that starts at the beginning.
        Core::MemoryFile received(sync.GetData(), sync.GetSize());
        replica->NetworkSyncReceive(received);
        EXPECT_EQ(replica->IsPlaying(), playing);
        EXPECT_EQ(replica->GetVolume(), 0.5f);
        EXPECT_EQ(replica->GetIntensity(), 7.0f);
        EXPECT_TRUE(replica->GetLooping());
    }

    // A clone finds the cached sound and takes the name, place and settings.
    sound->SetPositionXY(2.0f, 9.0f);
    SmartPointer<Sound> copy = sound->Clone();
    EXPECT_EQ(copy->GetSoundData(), sound->GetSoundData());
    EXPECT_EQ(copy->GetName(), "theme");
    EXPECT_EQ(copy->GetPositionX(), 2.0f);
    EXPECT_EQ(copy->GetVolume(), 0.5f);
    // A clone starts without a source and gets one when it is played.
    EXPECT_EQ(copy->GetSource(), nullptr);
    EXPECT_NE(copy->GetID(), sound->GetID());
}

TEST_F(SoundObjectTest, ACloneCallsTheOriginalsOnCloneWithTheOriginal) {
    SoundFixtures::TemporaryFolder folder;
    const std::string path = folder.File("clone.wav");
    ASSERT_TRUE(SoundFixtures::WriteFile(path, MonoWave(8000, 800)));
    // The script changes only the object it is handed, so the two volumes checked below tell which
    // one that was.
    FrameworkTest::ScriptFile script("SoundClone.lua", "function OnClone(original) original:SetVolume(0.25) end");
    SmartPointer<Sound> sound = new ("Quarrow_SoundTest", __LINE__) Sound(path, 0, 1.0f, false, 0.0f, false);
    sound->SetScript(script.name);
    sound->SetScriptHooksEnabled(true);
    // The script has to run once before the clone is made, because that run defines OnClone.
    sound->RunScript(true);
    SmartPointer<Sound> copy = sound->Clone();
    EXPECT_EQ(sound->GetVolume(), 0.25f);
    // The clone keeps the volume from before the hook, 1, so its settings were not taken after the
    // script changed the original.
    EXPECT_EQ(copy->GetVolume(), 1.0f);
    EXPECT_EQ(copy->GetScript(), nullptr);
}

TEST_F(SoundObjectTest, TheTableFollowsTheGameObjectTableAndItsRowsWork) {
    const std::vector<std::string> names = ObjectTest::MethodNames(Sound::scriptMethods.data());
    // An assert, since a shorter table would make the index 105 and the range from 106 below read
    // past its end. The 123 rows are 106 of the game object and 17 listed here.
    ASSERT_EQ(names.size(), 123u);
    EXPECT_EQ(names[105], "GetNetworkOwner");
    EXPECT_EQ(std::vector<std::string>(names.begin() + 106, names.end()),
              (std::vector<std::string>{"SaveNetworkData", "LoadNetworkData", "GetFileName", "Play", "Stop", "Pause",
                                        "Rewind", "IsPlaying", "SetVolume", "GetVolume", "SetPitch", "GetPitch",
                                        "SetIntensity", "GetIntensity", "SetLooping", "GetLooping", "Clone"}));

    SoundFixtures::TemporaryFolder folder;
    const std::string path = folder.File("row.wav");
    ASSERT_TRUE(SoundFixtures::WriteFile(path, MonoWave(8000, 80000)));
    SmartPointer<Sound> sound = new ("Quarrow_SoundTest", __LINE__) Sound(path, 0, 3.0f, false, 0.0f, false);
    lua_State* state = Quarrow::ScriptEngine::GetMainState();
    sound->PushToScript(state);
    lua_setglobal(state, "sound");
    // Handed over as a value and not pasted into the script text, where backslashes in a path
    // would be read as escapes.
    lua_pushstring(state, path.c_str());
    lua_setglobal(state, "soundPath");
    // Each setter is called with a good value first and then without an argument, some also with
    // one out of range; the getter must still give the good value. The copy is left in a global so
    // that it can be fetched afterwards.
    EXPECT_TRUE(RunCode(state, R"(
        assert(sound:GetFileName() == soundPath)
        assert(not sound:IsPlaying())
        sound:SetVolume(0.5) sound:SetVolume() sound:SetVolume(-1)
        assert(sound:GetVolume() == 0.5)
        sound:SetPitch(2) sound:SetPitch(0) sound:SetPitch()
        assert(sound:GetPitch() == 2)
        sound:SetIntensity(9) sound:SetIntensity()
        assert(sound:GetIntensity() == 9)
        sound:SetLooping(true) sound:SetLooping()
        assert(sound:GetLooping())
        sound:Play()
        assert(sound:IsPlaying() and sound:GetVolume() == 0.5 and sound:GetPitch() == 2)
        sound:Pause()
        assert(not sound:IsPlaying())
        sound:Rewind()
        sound:Play()
        assert(sound:IsPlaying())
        sound:Stop()
        assert(not sound:IsPlaying())
        local copy = sound:Clone()
        assert(copy:GetFileName() == soundPath and copy:GetIntensity() == 9 and copy ~= sound)
        assert(sound:GetVolume() == 0.5 and copy:GetVolume() == 0.5)
        soundCopy = copy
    )"));
    lua_getglobal(state, "soundCopy");
    // Takes a reference to the copy before the globals are cleared, so that it lives until the end
    // of the test.
    SmartPointer<Quarrow::GameObject> copy = Quarrow::ToScriptObject<Quarrow::GameObject>(state, -1);
    lua_pop(state, 1);
    EXPECT_TRUE(RunCode(state, "sound = nil soundCopy = nil soundPath = nil"));
}

}  // namespace
