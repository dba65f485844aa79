// Starting video where there may be no display: SDL quietly falls back to a
// driver that draws nowhere, which the platform layer takes only when asked.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "PAL_MessageBox.h"
#include "PAL_Window.h"

namespace {

// DISPLAY as the test run has it (Xvfb's).
constexpr const char* kTheRunsDisplay = "the run's display";

struct VideoStartCase {
    const char* name;
    const char* display;  // null: unset
    const char* driver;   // SDL_VIDEODRIVER; null: unset
    int exitCode;
    const char* output;
};

const VideoStartCase kCases[] = {
    {"no display and no driver asked for", nullptr, nullptr, ENXIO,
     "No display could be opened \\(SDL fell back to its \"offscreen\" driver, which shows nothing\\)\\. "
     "DISPLAY is not set\\. .*scripts/play\\.sh, which opens a virtual screen"},
    {"a display no X server answers", ":1999", nullptr, ENXIO,
     "No display could be opened .*DISPLAY is \":1999\", but no X server answers there"},
    {"x11 asked for without a display", nullptr, "x11", ENXIO,
     "The \"SDL_InitSubSystem\" function failed with error [0-9]+: No display could be opened .*"
     "DISPLAY is not set"},
    {"only another driver asked for", kTheRunsDisplay, "wayland", ENXIO,
     "No display could be opened .*SDL_VIDEODRIVER asks for \"wayland\"\\. Start the game"},
    {"offscreen asked for", nullptr, "offscreen", 0, "started offscreen"},
    {"offscreen among the drivers asked for", nullptr, "x11,Offscreen", 0, "started offscreen"},
    {"the run's display", kTheRunsDisplay, nullptr, 0, "started x11"},
};

TEST(StartVideoDeathTest, OnlyADriverThatShowsSomethingOrWasAskedForStarts) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run";
    for (const VideoStartCase& test : kCases) {
        SCOPED_TRACE(test.name);
        EXPECT_EXIT(
            {
                if (test.display != kTheRunsDisplay) {
                    if (test.display)
                        setenv("DISPLAY", test.display, 1);
                    else
                        unsetenv("DISPLAY");
                }
                if (test.driver)
                    setenv("SDL_VIDEODRIVER", test.driver, 1);
                else
                    unsetenv("SDL_VIDEODRIVER");
                unsetenv("WAYLAND_DISPLAY");
                setenv("QUARROW_HEADLESS", "1", 1);
                Core::SetMessageBoxSink(nullptr);
                PAL::StartVideo();
                std::fprintf(stderr, "started %s\n", SDL_GetCurrentVideoDriver());
                std::fflush(stderr);
                std::_Exit(0);
            },
            ::testing::ExitedWithCode(test.exitCode), test.output);
    }
}

}  // namespace
