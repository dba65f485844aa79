/*
 * Plays a scenario's steps in order on one harness, gathering screenshots and state dumps, then
 * compares the dumps with a stored golden or rewrites it. A step waits, checks, takes its
 * screenshot, records its checkpoint and then acts, so its action affects only what follows. A
 * wait that times out or a fatal failure ends the steps early, yet the contact sheet and dumps are
 * still written. The functions at the end build closures that scenarios use as conditions and
 * actions.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "Scenario.h"
#include "ScenarioGoldens.h"
#include "ScenarioPictures.h"
#include "Quarrow_Layer.h"

namespace Scenario {

namespace {

// Where a scenario's dumps, screenshots and contact sheet go in the build tree.
std::string OutputFolder(const std::string& scenario) {
    const std::string folder = std::string(QUARROW_SCENARIO_OUTPUT) + "/" + scenario;
    std::error_code error;
    // The error code keeps this from throwing; a folder that already exists is no error.
    std::filesystem::create_directories(folder, error);
    return folder;
}

std::string GoldenPath(const std::string& scenario) { return std::string(QUARROW_SCENARIO_GOLDENS) + "/" + scenario + ".txt"; }

// Unset, empty and "0" count as off; other text, even "false", counts as on.
bool IsSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value && std::string(value) != "0";
}

// A run that checks another's golden (another sound backend) never writes it.
bool Renewing() { return IsSet("QUARROW_RENEW_GOLDENS") && !IsSet("QUARROW_SCENARIO_COMPARE_ONLY"); }

// Such a run may end at a named checkpoint and compare the golden up to it.
std::string LastCheckpoint() {
    // Empty means no early end. A renewing run gets that too, so the golden it writes is not cut
    // short.
    const char* name = std::getenv("QUARROW_SCENARIO_LAST_CHECKPOINT");
    return name && !Renewing() ? name : "";
}

// One frame of a step's wait, and its watch.
void StepFrame(Harness& harness, const Step& step) {
    harness.Step();
    if (step.during)
        step.during(harness);
}

// Runs the step's wait; false when a condition did not come in time.
bool Wait(Harness& harness, const Step& step) {
    // The frames field changes meaning with the kind of wait: an absolute frame number for
    // kAtFrame, a count for kFrames, a limit for kUntil. At frame 100, a value of 130 runs 30
    // frames under kAtFrame and 130 under kFrames.
    switch (step.wait) {
    case Step::Wait::kNone:
        return true;
    case Step::Wait::kAtFrame:
        EXPECT_LE(harness.Frame(), step.frames) << "the scenario is already past frame " << step.frames;
        while (harness.Frame() < step.frames)
            StepFrame(harness, step);
        return true;
    case Step::Wait::kFrames:
        for (int frame = 0; frame < step.frames; ++frame)
            StepFrame(harness, step);
        return true;
    case Step::Wait::kUntil:
        // The condition is tested before the first frame, so one that already holds costs no
        // frame. With a limit of 3 it is tested after 0, 1, 2 and 3 frames before the wait fails.
        for (int waited = 0; !step.until(harness); ++waited) {
            if (waited == step.frames) {
                ADD_FAILURE() << "not within " << step.frames << " frames (frame " << harness.Frame() << ")";
                return false;
            }
            StepFrame(harness, step);
        }
        return true;
    }
    return false;
}

void CompareOrRenew(const std::string& scenario, const std::vector<CheckpointDump>& checkpoints,
                    const std::string& folder) {
    const std::string actual = GoldenText(scenario, checkpoints);
    if (Renewing()) {
        EXPECT_TRUE(WriteTextFile(GoldenPath(scenario), actual)) << GoldenPath(scenario);
        return;
    }
    std::string text;
    std::vector<CheckpointDump> golden;
    if (!ReadTextFile(GoldenPath(scenario), text) || !ParseGolden(text, golden)) {
        ADD_FAILURE() << "no readable golden " << GoldenPath(scenario) << "; make it with scripts/renew-goldens.sh";
        return;
    }
    if (!LastCheckpoint().empty()) {
        const auto last = std::find_if(golden.begin(), golden.end(),
                                       [](const CheckpointDump& dump) { return dump.name == LastCheckpoint(); });
        // The assertion returns from this function when the name is missing, so the erase below
        // does not step past the end. For a golden of A, B, C and a last checkpoint B, A and B
        // remain.
        ASSERT_NE(last, golden.end()) << "the golden has no checkpoint \"" << LastCheckpoint() << "\"";
        golden.erase(last + 1, golden.end());
    }
    const std::string difference = CompareWithGolden(golden, checkpoints);
    EXPECT_TRUE(difference.empty()) << scenario << ": " << difference << "\nthis run's dumps: " << folder
                                    << "/dumps.txt";
}

}  // namespace

void Play(const Definition& scenario) {
    const std::string folder = OutputFolder(scenario.name);
    Pictures pictures(folder);
    std::vector<CheckpointDump> checkpoints;
    {
        // The harness lives only in this block, while the pictures and dumps outlive it for the
        // work after the run.
        Harness harness;
        for (const Step& step : scenario.steps) {
            SCOPED_TRACE(testing::Message() << scenario.name << ": " << step.what);
            if (!Wait(harness, step))
                break;
            if (step.check)
                step.check(harness);
            if (!step.screenshot.empty()) {
                // This runs one more frame: if the check saw frame 120, the screenshot and a
                // checkpoint of the same step show frame 121.
                const std::vector<uint8_t> pixels = harness.StepAndRead();
                EXPECT_TRUE(pictures.Add(step.screenshot, pixels, VelmoraTest::kWidth, VelmoraTest::kHeight))
                    << step.screenshot;
                if (step.look)
                    step.look(harness, pixels);
            }
            if (!step.checkpoint.empty()) {
                const std::string dump = harness.Dump();
                checkpoints.push_back({step.checkpoint, HashText(Fnv1a64(dump)), dump});
                // The dump is already stored, so the last checkpoint takes part in the comparison;
                // its step's action is not run.
                if (step.checkpoint == LastCheckpoint())
                    break;
            }
            if (step.then)
                step.then(harness);
            // An ASSERT inside a callback returns only from that callback, so the loop has to ask
            // for it here. EXPECT failures let the steps go on.
            if (testing::Test::HasFatalFailure())
                break;
        }
        std::printf("%s", harness.FrameCostReport().c_str());
    }
    EXPECT_TRUE(pictures.SaveContactSheet(folder + "/contact-sheet.png"));
    // Written before the comparison, whose failure message points to this file.
    WriteTextFile(folder + "/dumps.txt", GoldenText(scenario.name, checkpoints));
    // A scenario paced by the wall clock (the sound heard) takes no
    // checkpoints and has no golden.
    const bool takesCheckpoints = std::any_of(scenario.steps.begin(), scenario.steps.end(),
                                              [](const Step& step) { return !step.checkpoint.empty(); });
    if (!takesCheckpoints)
        return;
    // A scenario cut short by a failure says so already; its dumps would only
    // add a second report.
    if (!testing::Test::HasFailure() || Renewing())
        CompareOrRenew(scenario.name, checkpoints, folder);
}

Condition LevelIs(const std::string& name) {
    return [name](const Harness& harness) { return harness.LevelName() == name; };
}

Action Click(int32_t x, int32_t y) {
    return [x, y](Harness& harness) { harness.Click(x, y); };
}

// The object is looked up when the action runs, not when the scenario is defined. Positions count
// from the middle of the window, so an object at (-100, 40) is clicked 100 pixels left of the
// centre and 40 above it.
Action ClickOn(const std::string& name) {
    return [name](Harness& harness) {
        const Quarrow::Layer* layer = harness.ObjectLayer();
        const Quarrow::GameObject* object = layer ? layer->FindGameObject<Quarrow::GameObject>(name) : nullptr;
        ASSERT_NE(object, nullptr) << name;
        harness.Click(VelmoraTest::kWidth / 2 + static_cast<int32_t>(object->GetPositionX()),
                      VelmoraTest::kHeight / 2 + static_cast<int32_t>(object->GetPositionY()));
    };
}

Action Tap(int32_t keyCode) {
    return [keyCode](Harness& harness) { harness.Tap(keyCode); };
}

// Unlike a tap, the key is held across frames until it is released, by an action or by the harness
// at a level switch.
Action Press(int32_t keyCode) {
    return [keyCode](Harness& harness) { harness.SetKey(keyCode, true); };
}

Action Release(int32_t keyCode) {
    return [keyCode](Harness& harness) { harness.SetKey(keyCode, false); };
}

// Runs the actions in list order, with no frame between them unless an action steps the harness
// itself.
Action Do(std::vector<Action> actions) {
    return [actions](Harness& harness) {
        for (const Action& action : actions)
            action(harness);
    };
}

}  // namespace Scenario
