// Starting video where there may be no display: SDL quietly falls back to a
// driver that draws nowhere, which the platform layer takes only when asked.
//
// Each case runs in a fresh process that sees no screen but the one the case
// names: not the Wayland compositor nor the graphics card of a desktop the
// tests may be run from.

#include <gtest/gtest.h>

#include <SDL.h>
#include <fcntl.h>
#include <glob.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>

#include "PAL_MessageBox.h"
#include "PAL_Window.h"

namespace {

// DISPLAY as the test run has it (Xvfb's).
constexpr const char* kTheRunsDisplay = "the run's display";

struct VideoStartCase {
    const char* id;
    const char* display;  // null: unset
    const char* driver;   // SDL_VIDEODRIVER; null: unset
    int exitCode;
    const char* output;
};

const VideoStartCase kCases[] = {
    {"NoDisplayAndNoDriverAskedFor", nullptr, nullptr, ENXIO,
     "No display could be opened \\(SDL fell back to its \"offscreen\" driver, which shows nothing\\)\\. "
     "DISPLAY is not set\\. .*scripts/play\\.sh, which opens a virtual screen"},
    {"ADisplayNoXServerAnswers", ":1999", nullptr, ENXIO,
     "No display could be opened .*DISPLAY is \":1999\", but no X server answers there"},
    {"X11AskedForWithoutADisplay", nullptr, "x11", ENXIO,
     "The \"SDL_InitSubSystem\" function failed with error [0-9]+: No display could be opened .*"
     "DISPLAY is not set"},
    {"OnlyAnotherDriverAskedFor", kTheRunsDisplay, "wayland", ENXIO,
     "No display could be opened .*SDL_VIDEODRIVER asks for \"wayland\"\\. Start the game"},
    {"OffscreenAskedFor", nullptr, "offscreen", 0, "started offscreen"},
    {"OffscreenAmongTheDriversAskedFor", nullptr, "x11,Offscreen", 0, "started offscreen"},
    {"TheRunsDisplay", kTheRunsDisplay, nullptr, 0, "started x11"},
};

// Failures name the case, not its bytes.
void PrintTo(const VideoStartCase& test, std::ostream* out) { *out << test.id; }

// With no driver asked for and no X display, SDL goes on to its KMSDRM
// driver before its offscreen one, and that shows on a card with a screen.
bool TriesKmsdrm(const VideoStartCase& test) { return test.driver == nullptr && test.display != kTheRunsDisplay; }

// A graphics card this user may open, as the user of a desktop seat may.
std::string OpenableGraphicsCard() {
    glob_t cards{};
    std::string openable;
    if (glob("/dev/dri/card*", 0, nullptr, &cards) == 0) {
        for (size_t index = 0; index < cards.gl_pathc && openable.empty(); ++index) {
            const int card = open(cards.gl_pathv[index], O_RDWR | O_CLOEXEC);
            if (card >= 0) {
                close(card);
                openable = cards.gl_pathv[index];
            }
        }
    }
    globfree(&cards);
    return openable;
}

// An empty folder of the test's own for XDG_RUNTIME_DIR, so that Wayland finds
// no compositor's socket. A death test's child runs the test again from the
// start, so it takes the folder its parent made, through the environment.
constexpr const char* kRuntimeFolderVariable = "QUARROW_TEST_EMPTY_RUNTIME_DIR";

class StartVideoDeathTest : public ::testing::TestWithParam<VideoStartCase> {
protected:
    static void SetUpTestSuite() {
        if (std::getenv(kRuntimeFolderVariable))
            return;
        std::string folder = ::testing::TempDir() + "quarrow-runtime-XXXXXX";
        ASSERT_NE(mkdtemp(folder.data()), nullptr);
        setenv(kRuntimeFolderVariable, folder.c_str(), 1);
    }
    static void TearDownTestSuite() {
        if (const char* folder = std::getenv(kRuntimeFolderVariable))
            rmdir(folder);
        unsetenv(kRuntimeFolderVariable);
    }
};

TEST_P(StartVideoDeathTest, OnlyADriverThatShowsSomethingOrWasAskedForStarts) {
    const VideoStartCase& test = GetParam();
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run";
    const char* runtimeFolder = std::getenv(kRuntimeFolderVariable);
    ASSERT_NE(runtimeFolder, nullptr);
    if (TriesKmsdrm(test)) {
        const std::string card = OpenableGraphicsCard();
        if (!card.empty())
            GTEST_SKIP() << "SDL's KMSDRM driver could show on " << card
                         << ", which this user may open: there is a display to be found here";
    }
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
            unsetenv("WAYLAND_SOCKET");
            setenv("XDG_RUNTIME_DIR", runtimeFolder, 1);
            setenv("XDG_SESSION_TYPE", "tty", 1);
            setenv("QUARROW_HEADLESS", "1", 1);
            Core::SetMessageBoxSink(nullptr);
            PAL::StartVideo();
            std::fprintf(stderr, "started %s\n", SDL_GetCurrentVideoDriver());
            std::fflush(stderr);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(test.exitCode), test.output);
}

INSTANTIATE_TEST_SUITE_P(Cases, StartVideoDeathTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<VideoStartCase>& info) { return info.param.id; });

}  // namespace
