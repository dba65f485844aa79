/*
 * Checks how a display's modes are sorted into lists and how one mode is picked for a request. The
 * tests fill a fake service with modes, install it through a scoped object and only then ask
 * DisplayModes, which is handed no service itself. One test reads the sorted lists, a
 * parameterised one runs ChooseDisplayMode over named cases, and the last reads the desktop's
 * mode, which the fake takes apart from its list.
 */
#include <gtest/gtest.h>

#include "FakeDisplayModeService.h"
#include "Renderer_DisplayModes.h"

namespace {

using Renderer::DisplayMode;
using Renderer::DisplayModes;
using Renderer::Resolution;
using RenderingTest::FakeDisplayModeService;
using RenderingTest::ScopedDisplayModeService;

// Rates vary fastest: 1024x768 with rates 60 and 70 gives two neighbouring modes. One call covers
// one colour depth, so a table of mixed depths is joined from several calls.
std::vector<DisplayMode> ModesOf(std::vector<Resolution> resolutions, int32_t colorBits, std::vector<int32_t> rates) {
    std::vector<DisplayMode> modes;
    for (const Resolution& resolution : resolutions)
        for (int32_t rate : rates)
            modes.push_back({resolution.width, resolution.height, colorBits, rate});
    return modes;
}

// The 1024x768 mode at 32 bits and 60 Hz is given twice: the raw list keeps both, hence seven,
// while the sorted lists show it once. Resolutions go by width, then height, so 1024x600 precedes
// 1024x768.
TEST(DisplayModesTest, TableOrdersDepthsResolutionsAndRatesAndDropsDuplicates) {
    FakeDisplayModeService display({{1280, 1024, 32, 75},
                                    {800, 600, 16, 60},
                                    {1024, 768, 32, 60},
                                    {1024, 600, 32, 60},
                                    {1024, 768, 32, 60},
                                    {1024, 768, 32, 70},
                                    {800, 600, 32, 85}});
    ScopedDisplayModeService installed(display);
    const DisplayModes modes;

    EXPECT_EQ(modes.GetRawList().size(), 7u);
    EXPECT_EQ(modes.GetColorDepths(), (std::vector<int32_t>{16, 32}));
    EXPECT_EQ(modes.GetResolutions(32),
              (std::vector<Resolution>{{800, 600}, {1024, 600}, {1024, 768}, {1280, 1024}}));
    EXPECT_EQ(modes.GetRefreshRates(32, {1024, 768}), (std::vector<int32_t>{60, 70}));
    EXPECT_TRUE(modes.GetResolutions(24).empty());
    EXPECT_TRUE(modes.GetRefreshRates(32, {640, 480}).empty());
}

struct ChoiceCase {
    const char* name;
    std::vector<DisplayMode> modes;
    DisplayMode request;
    DisplayMode expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// struct's bytes.
void PrintTo(const ChoiceCase& choice, std::ostream* out) { *out << choice.name; }

class ChooseDisplayModeTest : public testing::TestWithParam<ChoiceCase> {};

TEST_P(ChooseDisplayModeTest, ChoosesDepthThenResolutionThenRate) {
    FakeDisplayModeService display(GetParam().modes);
    ScopedDisplayModeService installed(display);
    const DisplayModes modes;
    EXPECT_EQ(modes.ChooseDisplayMode(GetParam().request), GetParam().expected);
}

const std::vector<Resolution> kFourResolutions = {{800, 600}, {1024, 600}, {1024, 768}, {1280, 1024}};

// With 1024x768 absent, 1024x600 is too low and 1280x1024 is taken; without that one, the choice
// falls back to 1024x600. Rates go alike: 65 among 60, 70 and 85 takes 70, and 75 among 60 and 70
// falls back to 70.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChooseDisplayModeTest,
    testing::Values(
        ChoiceCase{"SixteenBitsOnThirtyTwoOnlyDisplay", ModesOf({{1024, 768}}, 32, {60}), {1024, 768, 16, 60},
                   {1024, 768, 32, 60}},
        ChoiceCase{"DepthAboveEveryDepthTakesLargest",
                   [] {
                       auto modes = ModesOf({{1024, 768}}, 16, {60});
                       auto more = ModesOf({{1024, 768}}, 24, {60});
                       modes.insert(modes.end(), more.begin(), more.end());
                       return modes;
                   }(),
                   {1024, 768, 32, 60}, {1024, 768, 24, 60}},
        ChoiceCase{"RequestedResolutionChoosesItself", ModesOf(kFourResolutions, 32, {60}), {1024, 768, 32, 60},
                   {1024, 768, 32, 60}},
        ChoiceCase{"NextLargerWhenAbsent", ModesOf({{800, 600}, {1024, 600}, {1280, 1024}}, 32, {60}),
                   {1024, 768, 32, 60}, {1280, 1024, 32, 60}},
        ChoiceCase{"LargestRemainingWhenNothingIsAtOrAbove", ModesOf({{800, 600}, {1024, 600}}, 32, {60}),
                   {1024, 768, 32, 60}, {1024, 600, 32, 60}},
        ChoiceCase{"RateAboveEveryRateTakesLargest", ModesOf({{1024, 768}}, 32, {60, 70}), {1024, 768, 32, 75},
                   {1024, 768, 32, 70}},
        ChoiceCase{"RateChoosesFirstAtOrAbove", ModesOf({{1024, 768}}, 32, {60, 70, 85}), {1024, 768, 32, 65},
                   {1024, 768, 32, 70}},
        ChoiceCase{"ZeroRateTakesLowest", ModesOf({{1024, 768}}, 32, {60, 70}), {1024, 768, 32, 0},
                   {1024, 768, 32, 60}},
        ChoiceCase{"EmptyTableAnswersTheRequest", {}, {1024, 768, 32, 60}, {1024, 768, 32, 60}}),
    [](const testing::TestParamInfo<ChoiceCase>& info) { return std::string(info.param.name); });

// The desktop's mode is missing from the one-entry list, so an answer drawn from the list would
// fail here.
TEST(DisplayModesTest, CurrentModeComesFromTheDesktop) {
    FakeDisplayModeService display({{640, 480, 16, 60}}, {1920, 1080, 32, 144});
    ScopedDisplayModeService installed(display);
    EXPECT_EQ(DisplayModes::GetCurrentDisplayMode(), (DisplayMode{1920, 1080, 32, 144}));
}

}  // namespace
