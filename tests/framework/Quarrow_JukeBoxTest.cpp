// The jukebox on the null backend: the order of a playlist with repeat and
// shuffle, fades and cross-fades read back as gains, replays of an entry,
// the streams of jukebox and playlists, and the table.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "Core_File.h"
#include "FrameworkTestSupport.h"
#include "ObjectTestSupport.h"
#include "Quarrow_JukeBox.h"
#include "SoundObjectTestSupport.h"

namespace {

using Core::SmartPointer;
using FrameworkTest::RunCode;
using Quarrow::JukeBox;
using SoundObjectSupport::MonoWave;
using SoundObjectSupport::SoundFile;

// Gives the tests short sound files and a jukebox that plays them. Except where a track has to
// play out for real, time is driven by the step handed to Update, so a ten-second track needs no
// ten seconds of waiting.
class JukeBoxTest : public SoundObjectSupport::SoundGameFixture {
protected:
    // Tracks of the given lengths in milliseconds, each a file of its own.
    void MakeTracks(const std::vector<uint32_t>& milliseconds) {
        for (size_t i = 0; i < milliseconds.size(); ++i) {
            // The index in the name gives each track its own file, and paths grows in step with
            // files, so paths[i] always belongs to files[i].
            files.push_back(std::make_unique<SoundFile>("track" + std::to_string(i), MonoWave(1000, milliseconds[i])));
            paths.push_back(files.back()->EnginePath());
        }
    }
    // Sets the tracks up, playing the given paths in order.
    SmartPointer<JukeBox> MakeJukeBox(const std::vector<std::string>& trackPaths) {
        SmartPointer<JukeBox> jukeBox = new ("Quarrow_JukeBoxTest", __LINE__) JukeBox();
        jukeBox->SetTracks(trackPaths);
        return jukeBox;
    }
    // Updates in steps of dt until no track is current, logging each new
    // current track.
    static std::vector<int32_t> PlayedOrder(JukeBox& jukeBox, float dt) {
        // Starts with the track that is current on entry, so PlayMusic has to come first; without
        // it the list would be just -1.
        std::vector<int32_t> order{jukeBox.GetCurrentTrack()};
        // A repeating playlist never ends by itself, so the run is cut at eight entries, with 100
        // steps as a second bound in case the track never changes.
        for (int step = 0; step < 100 && jukeBox.GetCurrentSource() && order.size() < 8; ++step) {
            jukeBox.Update(dt);
            // Only a change is logged. The same track played twice in a row counts once, and the
            // -1 after the last track is left out because there is no current source by then.
            if (jukeBox.GetCurrentSource() && jukeBox.GetCurrentTrack() != order.back())
                order.push_back(jukeBox.GetCurrentTrack());
        }
        return order;
    }

    // Holds the files for as long as the fixture lives, since the jukebox plays from their paths.
    std::vector<std::unique_ptr<SoundFile>> files;
    std::vector<std::string> paths;
};

TEST_F(JukeBoxTest, APlaylistPlaysInOrderAndStopsOrRepeats) {
    MakeTracks({10000, 10000, 10000});
    // Without repeat the run ends by itself after track 2. With repeat it starts over and is cut
    // by the limit of eight in PlayedOrder, which is why the expected list stops at 1 in its third
    // round.
    const struct {
        bool repeat;
        std::vector<int32_t> order;
    } cases[] = {{false, {0, 1, 2}}, {true, {0, 1, 2, 0, 1, 2, 0, 1}}};
    for (const auto& entry : cases) {
        SmartPointer<JukeBox> jukeBox = MakeJukeBox(paths);
        ASSERT_EQ(jukeBox->GetCurrentPlaylist()->GetName(), "Default");
        ASSERT_EQ(jukeBox->GetCurrentPlaylist()->GetEntries().size(), 3u);
        jukeBox->SetRepeat(entry.repeat);
        // -1 names no entry: the playlist picks where to begin, which without shuffle is entry 0.
        ASSERT_TRUE(jukeBox->PlayMusic(-1));
        EXPECT_EQ(PlayedOrder(*jukeBox, 5.0f), entry.order) << entry.repeat;
        EXPECT_EQ(jukeBox->GetFadingSource(), nullptr);
    }
}

TEST_F(JukeBoxTest, ShufflePlaysEveryEntryOnceBeforeTheListEnds) {
    MakeTracks({10000, 10000, 10000, 10000});
    SmartPointer<JukeBox> jukeBox = MakeJukeBox(paths);
    jukeBox->SetShuffle(true);
    ASSERT_TRUE(jukeBox->PlayMusic(-1));
    std::vector<int32_t> order = PlayedOrder(*jukeBox, 5.0f);
    // The order is random, so only the set can be checked. Sorted, it must be exactly 0 to 3; a
    // track left out or one that came back later would show as a gap or a duplicate.
    std::sort(order.begin(), order.end());
    EXPECT_EQ(order, (std::vector<int32_t>{0, 1, 2, 3}));
}

TEST_F(JukeBoxTest, ACrossFadeBeginsAsManySecondsBeforeTheEndAsTheFadeTakes) {
    MakeTracks({60000, 60000});
    SmartPointer<JukeBox> jukeBox = MakeJukeBox(paths);
    jukeBox->SetFadeTime(2.0f);
    ASSERT_TRUE(jukeBox->PlayMusic(0));
    // With a fade time the first track fades in as well: it starts at 0, and one second of the two
    // brings it to 0.5.
    EXPECT_EQ(jukeBox->GetMusicVolume(), 0.0f);
    jukeBox->Update(1.0f);
    EXPECT_EQ(jukeBox->GetMusicVolume(), 0.5f);
    // Runs from second 2 to 57. At 57 s three seconds are left, more than the fade of two, so the
    // first track must still play alone at full volume.
    for (int second = 2; second < 58; ++second)
        jukeBox->Update(1.0f);
    EXPECT_EQ(jukeBox->GetCurrentTrack(), 0);
    EXPECT_EQ(jukeBox->GetMusicVolume(), 1.0f);
    EXPECT_EQ(jukeBox->GetFadingSource(), nullptr);

    // At 58 s the next track comes in from 0 while the first fades out over
    // its last 2 s.
    ::Sound::SoundSource* first = jukeBox->GetCurrentSource();
    // The Update that reaches 58 s starts the cross-fade and also applies its own second to it, so
    // both tracks stand at 0.5 straight away.
    jukeBox->Update(1.0f);
    EXPECT_EQ(jukeBox->GetCurrentTrack(), 1);
    EXPECT_EQ(jukeBox->GetFadingSource(), first);
    EXPECT_EQ(first->GetGain(), 0.5f);
    EXPECT_EQ(jukeBox->GetMusicVolume(), 0.5f);
    // The second half of the fade: the old track reaches 0 and is let go, the new one reaches 1.
    jukeBox->Update(1.0f);
    EXPECT_EQ(jukeBox->GetFadingSource(), nullptr);
    EXPECT_EQ(jukeBox->GetMusicVolume(), 1.0f);
}

TEST_F(JukeBoxTest, WithoutAFadeAReplacedTrackIsCutAtTheNextUpdate) {
    MakeTracks({10000, 10000, 10000});
    SmartPointer<JukeBox> jukeBox = MakeJukeBox(paths);
    // A negative fade time is stored as 0, which means no fade.
    jukeBox->SetFadeTime(-1.0f);
    EXPECT_EQ(jukeBox->GetFadeTime(), 0.0f);
    ASSERT_TRUE(jukeBox->PlayMusic(0));
    ASSERT_TRUE(jukeBox->PlayMusic(1));
    // Even without a fade, the replaced track moves to the fading slot first. Letting it go is the
    // job of Update, and a step of 0 is enough for that.
    EXPECT_NE(jukeBox->GetFadingSource(), nullptr);
    jukeBox->Update(0.0f);
    EXPECT_EQ(jukeBox->GetFadingSource(), nullptr);
    EXPECT_EQ(jukeBox->GetMusicVolume(), 1.0f);

    // A stopped track fades over the fade time while the next one starts.
    jukeBox->SetFadeTime(1.0f);
    jukeBox->Update(0.5f);
    // There is no current track from this moment on, but the sound goes on in the fading slot
    // until its fade is over.
    jukeBox->StopMusic();
    EXPECT_EQ(jukeBox->GetCurrentTrack(), -1);
    ::Sound::SoundSource* stopped = jukeBox->GetFadingSource();
    ASSERT_NE(stopped, nullptr);
    // Starting a track when none is current replaces nothing, so the stopped one must keep its
    // place in the fading slot and not be cut off.
    ASSERT_TRUE(jukeBox->PlayMusic(2));
    EXPECT_EQ(jukeBox->GetFadingSource(), stopped);
    jukeBox->Update(0.5f);
    // Half of the one-second fade has passed for both: the stopped track fell from 1 to 0.5 while
    // the new one rose from 0 to 0.5.
    EXPECT_EQ(stopped->GetGain(), 0.5f);
    EXPECT_EQ(jukeBox->GetMusicVolume(), 0.5f);
}

TEST_F(JukeBoxTest, EntriesOfOneTrackSwitchWithoutACrossFade) {
    MakeTracks({10000});
    // The same path twice gives two entries that share one track.
    SmartPointer<JukeBox> jukeBox = MakeJukeBox({paths[0], paths[0]});
    jukeBox->SetFadeTime(2.0f);
    ASSERT_EQ(jukeBox->GetCurrentPlaylist()->GetEntries().size(), 2u);
    ASSERT_TRUE(jukeBox->PlayMusic(0));
    const size_t sources = engine->GetSourceCount();
    ASSERT_TRUE(jukeBox->PlayMusic(1));
    EXPECT_EQ(jukeBox->GetFadingSource(), nullptr);
    // An unchanged number of sources shows that the second entry took over the existing source. A
    // cross-fade would have needed a second source of the same track.
    EXPECT_EQ(engine->GetSourceCount(), sources);
}

TEST_F(JukeBoxTest, AnEntryReplaysItsRepeatCountBeforeTheNext) {
    // These tracks last 60 ms because they have to play out in real time: the end is seen on the
    // source itself and not reckoned from the steps given to Update.
    MakeTracks({60, 60});
    SmartPointer<JukeBox> jukeBox = MakeJukeBox(paths);
    // Counts the replays after the first play, so 1 means that the entry is heard twice.
    jukeBox->GetCurrentPlaylist()->GetEntries()[0].repeatCount = 1;
    ASSERT_TRUE(jukeBox->PlayMusic(0));
    ::Sound::SoundSource* source = jukeBox->GetCurrentSource();
    // The game's worker marks a track that has played out as stopped.
    const auto playedOut = [&] { return !engine->IsSourceStarted(jukeBox->GetCurrentSource()); };
    ASSERT_TRUE(SoundTest::WaitUntil(playedOut));
    // The small step is far from the track's length. It is the stopped source that makes Update
    // act, and it starts the same source again because a replay is left.
    jukeBox->Update(0.01f);
    EXPECT_EQ(jukeBox->GetCurrentSource(), source);
    EXPECT_EQ(jukeBox->GetCurrentTrack(), 0);
    EXPECT_TRUE(engine->IsSourceStarted(source));
    ASSERT_TRUE(SoundTest::WaitUntil(playedOut));
    jukeBox->Update(0.01f);
    // The single replay is used up, so the second end leads on to the next entry.
    EXPECT_EQ(jukeBox->GetCurrentTrack(), 1);
}

TEST_F(JukeBoxTest, PlaylistsSurviveASaveRoundTrip) {
    MakeTracks({10000, 10000});
    SmartPointer<JukeBox> jukeBox = MakeJukeBox(paths);
    Quarrow::Playlist* calm = jukeBox->AddPlaylist("Calm");
    ASSERT_TRUE(calm->AddEntry(paths[1], 2));
    // A negative repeat count is stored as 0, as the loaded entry shows further down.
    ASSERT_TRUE(calm->AddEntry(paths[0], -3));
    // A path that is not among the tracks is refused and adds nothing, so "Calm" keeps two
    // entries.
    EXPECT_FALSE(calm->AddEntry("\\Resources\\Sounds\\none.wav", 0));
    ASSERT_TRUE(jukeBox->SetCurrentPlaylist("Calm"));
    jukeBox->SetFadeTime(1.5f);
    jukeBox->SetRepeat(true);
    // "Calm" lists the tracks in reverse, so its entry 1 is the first track. That makes the check
    // of the current track below tell the index of an entry from the index of a track.
    ASSERT_TRUE(jukeBox->PlayMusic(1));

    const std::vector<uint8_t> bytes = ObjectTest::SavedBytes(*jukeBox);
    // Tracks are stored from "\Resources" on.
    const std::string first = "\\Resources\\Sounds\\" + files[0]->name;
    // Eight bytes come before the name: the number of tracks and the length of the name, four
    // bytes each.
    EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 8 + static_cast<long>(first.size())), first);

    SmartPointer<JukeBox> loaded = ObjectTest::RoundTrip(*jukeBox);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->GetTracks().size(), 2u);
    // "Default" made by the set-up, then the two read.
    ASSERT_EQ(loaded->GetPlaylistCount(), 3u);
    EXPECT_EQ(loaded->FindPlaylist("Calm"), loaded->GetCurrentPlaylist());
    const std::vector<Quarrow::Playlist::Entry>& entries = loaded->GetCurrentPlaylist()->GetEntries();
    ASSERT_EQ(entries.size(), 2u);
    // The name was stored in its short form but has to come back as the full path the track was
    // added with.
    EXPECT_EQ(entries[0].trackPath, paths[1]);
    EXPECT_EQ(entries[0].repeatCount, 2);
    // The entry has to point to a track of the loaded jukebox, not to one of the jukebox that was
    // saved.
    EXPECT_EQ(entries[0].sound, loaded->GetTracks()[1]);
    EXPECT_EQ(entries[1].repeatCount, 0);
    EXPECT_EQ(loaded->GetCurrentPlaylist()->GetOwner(), loaded.Get());
    EXPECT_EQ(loaded->GetFadeTime(), 1.5f);
    EXPECT_TRUE(loaded->GetRepeat());
    EXPECT_EQ(loaded->GetCurrentTrack(), 1);
    // The jukebox was saved while playing, and loading takes the playback up again.
    EXPECT_TRUE(loaded->IsPlaying());
}

TEST_F(JukeBoxTest, TrackNamesAreStoredWholeOutsideResourcesAndNeverClimbOut) {
    SoundFixtures::TemporaryFolder folder;
    const std::string outside = folder.File("outside.wav");
    ASSERT_TRUE(SoundFixtures::WriteFile(outside, MonoWave(1000, 100)));
    SmartPointer<JukeBox> jukeBox = MakeJukeBox({outside});
    ASSERT_EQ(jukeBox->GetTracks().size(), 1u);
    const std::vector<uint8_t> bytes = ObjectTest::SavedBytes(*jukeBox);
    // This file lies outside the resources, so there is no "\Resources" to start from and the
    // whole path is stored.
    EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 8 + static_cast<long>(outside.size())), outside);

    // A name that climbs out of the game's directory loads as a missing file.
    MakeTracks({100});
    // Both names lead to the same existing file. If the first one gives no track, that is due to
    // the ".." in it and not to a file that isn't there.
    for (const std::string& name : std::vector<std::string>{"\\Resources\\..\\Resources\\Sounds\\" + files[0]->name,
                                   "\\Resources\\Sounds\\" + files[0]->name}) {
        Core::MemoryFile out;
        // Builds a saved jukebox by hand, with a single track. Load reads by position, so the
        // values must keep the types and the order used here, or everything after the first
        // difference is misread.
        out << uint32_t{1};
        out.WriteString(name.data(), static_cast<uint32_t>(name.size()));
        out << uint32_t{0} << uint8_t{0} << int32_t{-1} << int32_t{0} << uint8_t{0} << uint8_t{0} << uint8_t{0}
            << 1.0f << 0.0f << 0.0f << 0.0f << 0.0f << uint8_t{0};
        Core::MemoryFile in(out.GetData(), out.GetSize());
        SmartPointer<JukeBox> read = new ("Quarrow_JukeBoxTest", __LINE__) JukeBox();
        read->Load(in);
        // Refusing the name must not upset the reading: the rest of the data is still taken in
        // order and the stream ends without an error.
        EXPECT_FALSE(in.HasFailed());
        EXPECT_EQ(read->GetTracks().size(), name.find("..") == std::string::npos ? 1u : 0u) << name;
    }
}

TEST_F(JukeBoxTest, TheTableHoldsItsRowsInOrderAndTheyWork) {
    EXPECT_EQ(ObjectTest::MethodNames(JukeBox::scriptMethods),
              (std::vector<std::string>{"PlayMusic", "SetCurrentPlaylist", "StopMusic", "PauseMusic", "RewindMusic",
                                        "IsPlaying", "SetMusicVolume", "GetMusicVolume", "SetRepeat", "GetRepeat",
                                        "SetShuffle", "GetShuffle", "SetFadeTime", "GetFadeTime", "GetCurrentTrack",
                                        "NextTrack", "PreviousTrack"}));
    MakeTracks({10000, 10000});
    SmartPointer<JukeBox> jukeBox = MakeJukeBox(paths);
    lua_State* state = Quarrow::ScriptEngine::GetMainState();
    jukeBox->PushToScript(state);
    lua_setglobal(state, "jukeBox");
    // A new track starts silent and takes the music volume at the next update.
    EXPECT_TRUE(RunCode(state, R"(
        local box = jukeBox
        assert(box:GetCurrentTrack() == -1 and not box:IsPlaying() and box:GetMusicVolume() == 0)
        box:SetMusicVolume(0.25)
        box:PlayMusic()
        assert(box:GetCurrentTrack() == 0 and box:IsPlaying() and box:GetMusicVolume() == 0)
    )"));
    // The track's fade-in ends with this step, so the script below reads a volume of 1. The 0.25
    // set before any track was playing has left no mark on it.
    jukeBox->Update(0.1f);
    EXPECT_TRUE(RunCode(state, "assert(jukeBox:GetMusicVolume() == 1) jukeBox:SetMusicVolume(0.5) jukeBox:SetMusicVolume()"));
    // This step must not bring back the full volume: the script below still expects 0.5. It also
    // shows that NextTrack stays on the last entry even with repeat on, that PreviousTrack stays
    // on the first, that setters without an argument change nothing, that 1.7 is cut to entry 1,
    // and that choosing a playlist leaves no current track.
    jukeBox->Update(0.1f);
    EXPECT_TRUE(RunCode(state, R"(
        local box = jukeBox
        assert(box:GetMusicVolume() == 0.5)
        box:NextTrack()
        assert(box:GetCurrentTrack() == 1)
        box:SetRepeat(true) box:SetRepeat()
        assert(box:GetRepeat())
        box:NextTrack()
        assert(box:GetCurrentTrack() == 1)
        box:PreviousTrack()
        assert(box:GetCurrentTrack() == 0)
        box:PreviousTrack()
        assert(box:GetCurrentTrack() == 0)
        box:SetShuffle(true) box:SetShuffle()
        assert(box:GetShuffle())
        box:SetFadeTime(-2) assert(box:GetFadeTime() == 0)
        box:SetFadeTime(3) box:SetFadeTime() assert(box:GetFadeTime() == 3)
        box:PauseMusic()
        assert(not box:IsPlaying())
        box:RewindMusic()
        box:PlayMusic(1.7)
        assert(box:GetCurrentTrack() == 1)
        assert(box:SetCurrentPlaylist('Default') == true)
        assert(box:SetCurrentPlaylist('Nothing') == false)
        assert(box:SetCurrentPlaylist() == nil)
        assert(box:GetCurrentTrack() == -1)
        box:PlayMusic(0)
        box:StopMusic()
        assert(box:GetCurrentTrack() == -1 and not box:IsPlaying())
    )"));
    // Gives up the script's reference to the jukebox, so that no global is left behind in the
    // shared state.
    EXPECT_TRUE(RunCode(state, "jukeBox = nil"));
}

}  // namespace
