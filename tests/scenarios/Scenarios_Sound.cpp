// The sound a player hears: the game mixes into OpenAL's wave file writer,
// named by a configuration written in a temporary folder, and stretches of
// the stream are measured while the game runs. The writer mixes at the wall
// clock's pace, so the listened stretches run at the real frame rate and the
// rest as fast as it can. Each track carries its own dominant pitch: the
// menu's 220 Hz, the first stage's 262 Hz and its boss's 330 Hz. Effects are
// switched off in the options so that only the music is heard.
//
// The frames at which the stretches end follow the wall clock, so this
// scenario takes no checkpoints and has no golden.

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Scenario.h"
#include "ScenarioSound.h"
#include "ScenarioStages.h"

namespace Scenario {
namespace {

// Frames at the real rate, and a gap after which the pace starts afresh.
constexpr std::chrono::microseconds kFramePeriod(16667);
constexpr std::chrono::milliseconds kPaceGap(100);
// Listening starts this long after a change, once the mixer has taken it.
constexpr double kSettleSeconds = 0.25;
// Music at full volume stays well above this; silence well below.
constexpr double kLoudnessFloor = 0.02;
constexpr double kPitchToleranceHz = 3.0;
// The range searched for the dominant pitch.
constexpr double kLowestHz = 80.0;
constexpr double kHighestHz = 1000.0;

// The writer's file and the stretch being listened to.
struct Listening {
    explicit Listening(const std::string& path) : capture(path) {}

    WaveCapture capture;
    bool opened = false;
    size_t from = 0;
    size_t to = 0;
    std::chrono::steady_clock::time_point nextFrame;
};

// After a frame, waits for the real frame's end; frames that ran long, or a
// stretch run fast before, start the pace afresh.
Action RealFrameRate(const std::shared_ptr<Listening>& listening) {
    return [listening](Harness&) {
        const auto now = std::chrono::steady_clock::now();
        if (now - listening->nextFrame > kPaceGap)
            listening->nextFrame = now;
        listening->nextFrame += kFramePeriod;
        std::this_thread::sleep_until(listening->nextFrame);
    };
}

struct Heard {
    double rms = 0.0;
    double pitch = 0.0;
};

// Listens to a stretch of the given seconds that starts once the last change
// has settled, at the real frame rate; then checks what was heard.
std::vector<Step> Listen(const std::shared_ptr<Listening>& listening, const std::string& what, double seconds,
                         std::function<void(const Heard&)> check) {
    return {
        For(0, what + " begins").Then([listening, seconds](Harness& harness) {
            ASSERT_TRUE(harness.HasSoundDevice()) << "the wave writer did not open";
            if (!listening->opened)
                listening->opened = listening->capture.Open();
            ASSERT_TRUE(listening->opened) << "no readable wave heading";
            const double rate = listening->capture.SampleRate();
            listening->from = listening->capture.Frames() + static_cast<size_t>(kSettleSeconds * rate);
            listening->to = listening->from + static_cast<size_t>(seconds * rate);
        }),
        // However slow the frames, the writer keeps the wall clock's pace.
        Until(what, [listening](const Harness&) { return listening->capture.Frames() >= listening->to; },
              static_cast<int>((seconds + kSettleSeconds) * 60.0 * 4.0))
            .During(RealFrameRate(listening))
            .Check([listening, what, check](Harness&) {
                std::vector<float> mono;
                ASSERT_TRUE(listening->capture.ReadMono(listening->from, listening->to, mono));
                Heard heard;
                heard.rms = Rms(mono);
                heard.pitch = DominantPitch(mono, listening->capture.SampleRate(), kLowestHz, kHighestHz);
                std::printf("%s: RMS %.4f, dominant pitch %.0f Hz\n", what.c_str(), heard.rms, heard.pitch);
                check(heard);
            }),
    };
}

std::function<void(const Heard&)> MusicAt(double hz) {
    return [hz](const Heard& heard) {
        EXPECT_GT(heard.rms, kLoudnessFloor);
        EXPECT_NEAR(heard.pitch, hz, kPitchToleranceHz);
    };
}

Definition Sound(const std::shared_ptr<Listening>& listening) {
    auto marks = std::make_shared<Marks>();
    return {"Sound",
            Join({
                ToTheMenu(),
                Listen(listening, "the main menu", 2.0, MusicAt(220.0)),
                {
                    For(0, "the options").Then(ClickOn("BtnOptions")),
                    For(2, "the options page").Then(ClickOn("Radio_SFX_OFF")),
                    For(2, "effects off").Then(ClickOn("Radio_BGM_OFF")),
                    For(2, "music off").Check([](Harness& harness) { EXPECT_EQ(harness.Game().MusicOn, 0); }),
                },
                Listen(listening, "the menu with music off", 1.0,
                       [](const Heard& heard) { EXPECT_LT(heard.rms, kLoudnessFloor); }),
                {For(0, "music on again").Then(ClickOn("Radio_BGM_ON")), For(2, "music on")},
                Listen(listening, "the menu with music on", 1.0, MusicAt(220.0)),
                {
                    For(0, "the options closed").Then(ClickOn("BtnOk")),
                    For(2, "the start button").Then(Click(kStartX, kStartY)),
                    Until("the first stage", LevelIs("Level1"), kFadeUpdates + 3)
                        .Check(CheckStageBuilt("Level1", kFirstStageTemplates, "sound_level1", marks)),
                },
                Listen(listening, "the first stage", 1.5, MusicAt(262.0)),
                {
                    For(0, "god mode and the bot").Then(GodModeAndBot(true)),
                    // Played fast: the boss comes about a minute in.
                    Until("Aries", [](const Harness& harness) { return harness.Boss() != nullptr; }, 4500)
                        .Check([](Harness& harness) {
                            EXPECT_EQ(harness.Game().EffectsOn, 0);
                            EXPECT_EQ(harness.MusicPlaying(), std::vector<std::string>{"sound_level1boss"});
                        }),
                },
                Listen(listening, "Aries' arrival", 1.5, MusicAt(330.0)),
            })};
}

// A folder of the test's own for the writer's configuration and its file.
class TemporaryFolder {
public:
    TemporaryFolder() {
        char pattern[] = "/tmp/scenario-sound-XXXXXX";
        if (mkdtemp(pattern))
            path = pattern;
    }
    ~TemporaryFolder() {
        std::error_code error;
        if (!path.empty())
            std::filesystem::remove_all(path, error);
    }
    std::string path;
};

TEST(Scenario, Sound) {
    TemporaryFolder folder;
    ASSERT_FALSE(folder.path.empty());
    const std::string configuration = folder.path + "/alsoft.conf";
    const std::string output = folder.path + "/mix.wav";
    {
        std::ofstream conf(configuration);
        conf << "[general]\ndrivers=wave\n[wave]\nfile=" << output << "\n";
    }
    // OpenAL reads its configuration when the game opens the first device.
    setenv("ALSOFT_CONF", configuration.c_str(), 1);
    setenv("ALSOFT_DRIVERS", "wave", 1);
    Play(Sound(std::make_shared<Listening>(output)));
}

}  // namespace
}  // namespace Scenario
