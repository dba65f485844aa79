#pragma once
// A scenario is data: a list of steps, each waiting for a frame, a number of
// frames or a condition, then checking the state it reached, optionally
// drawing a screenshot and probing its pixels, taking a named checkpoint (a
// state dump compared with the golden file) and setting the input and test
// actions for the frames that follow.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ScenarioHarness.h"

namespace Scenario {

using Condition = std::function<bool(const Harness&)>;
using Action = std::function<void(Harness&)>;
// Pixel probes of a screenshot: RGB, rows bottom-up, 1024 x 768.
using Look = std::function<void(const Harness&, const std::vector<uint8_t>&)>;

struct Step {
    enum class Wait { kNone, kAtFrame, kFrames, kUntil };

    Wait wait = Wait::kNone;
    // The frame to reach, the frames to run, or the most frames to wait.
    int frames = 0;
    Condition until;
    // Runs after every frame of the wait: watches that need each frame.
    Action during;
    // Names the step in failure messages.
    std::string what;
    Action check;
    // The screenshot is one more frame, drawn and read back.
    std::string screenshot;
    Look look;
    std::string checkpoint;
    Action then;

    Step&& During(Action action) && { during = std::move(action); return std::move(*this); }
    Step&& Check(Action action) && { check = std::move(action); return std::move(*this); }
    Step&& Screenshot(std::string name, Look probes = nullptr) && {
        screenshot = std::move(name);
        look = std::move(probes);
        return std::move(*this);
    }
    Step&& Checkpoint(std::string name) && { checkpoint = std::move(name); return std::move(*this); }
    Step&& Then(Action action) && { then = std::move(action); return std::move(*this); }
};

// Runs to an absolute frame, where frame 1 built the start-up level.
inline Step AtFrame(int frame, std::string what) {
    Step step;
    step.wait = Step::Wait::kAtFrame;
    step.frames = frame;
    step.what = std::move(what);
    return step;
}

// Runs a number of frames.
inline Step For(int frames, std::string what) {
    Step step;
    step.wait = Step::Wait::kFrames;
    step.frames = frames;
    step.what = std::move(what);
    return step;
}

// Runs until the condition holds, checked before each frame; fails after
// the limit.
inline Step Until(std::string what, Condition condition, int limit) {
    Step step;
    step.wait = Step::Wait::kUntil;
    step.until = std::move(condition);
    step.frames = limit;
    step.what = std::move(what);
    return step;
}

struct Definition {
    std::string name;
    std::vector<Step> steps;
};

// Plays the scenario in a fresh game and compares its checkpoints with the
// golden file, or rewrites that file when QUARROW_RENEW_GOLDENS is set.
void Play(const Definition& scenario);

// ---- Common conditions and actions ------------------------------------------------------
Condition LevelIs(const std::string& name);
// The button goes down at a client point (bottom-up) for the next frame only;
// the step after it waits at least two frames, so that the game sees it up.
Action Click(int32_t x, int32_t y);
// The same at a layer-1 object's place.
Action ClickOn(const std::string& name);
// A key down for one frame.
Action Tap(int32_t keyCode);
Action Press(int32_t keyCode);
Action Release(int32_t keyCode);
Action Do(std::vector<Action> actions);

}  // namespace Scenario
