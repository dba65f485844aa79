/*
 * Checks how extension strings are split and searched, how holders share one adapter, how display
 * modes are chosen and switched, and how rendering contexts become current. The adapter is
 * process-wide and counted by its holders, so the tests keep a holder alive for as long as they
 * use the reference taken from it. The display mode tests install a fake service before the holder
 * is built, then read back which modes were tested, switched to or restored. The current context
 * is shared state as well, so the context tests compare it before and after each step.
 */
#include <gtest/gtest.h>

#include <string>

#include "FakeDisplayModeService.h"
#include "PAL_Window.h"
#include "Renderer_AdapterInformation.h"

namespace {

using namespace Renderer;
using RenderingTest::FakeDisplayModeService;
using RenderingTest::ScopedDisplayModeService;

TEST(ExtensionStringTest, SplitsAtSingleSpaces) {
    EXPECT_EQ(SplitExtensionString("GL_A GL_B GL_C"), (ExtensionList{"GL_A", "GL_B", "GL_C"}));
    // Two spaces in a row enclose an empty name, while a space at the end adds none. Repeated
    // names are kept, so the list is not a set.
    EXPECT_EQ(SplitExtensionString("GL_A  GL_B"), (ExtensionList{"GL_A", "", "GL_B"}));
    EXPECT_EQ(SplitExtensionString("GL_A GL_B "), (ExtensionList{"GL_A", "GL_B"}));
    EXPECT_EQ(SplitExtensionString("GL_A GL_A"), (ExtensionList{"GL_A", "GL_A"}));
    EXPECT_TRUE(SplitExtensionString("").empty());
    EXPECT_TRUE(SplitExtensionString(nullptr).empty());
}

TEST(ExtensionStringTest, NamesHoldAtMost255Characters) {
    // The name is cut to 255 characters and the other 45 are dropped. They must not turn into a
    // name of their own, hence the check for two entries.
    const std::string longName(300, 'x');
    const ExtensionList names = SplitExtensionString((longName + " GL_B").c_str());
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0].size(), 255u);
    EXPECT_EQ(names[1], "GL_B");
}

TEST(ExtensionStringTest, NamesCompareWhole) {
    const ExtensionList names = {"GLX_EXT_swap_control_tear", "GLX_ARB_multisample"};
    // The asked name is a prefix of a listed one. A plain substring search would report swap
    // control where just its tear variant is offered.
    EXPECT_FALSE(HasExtension(names, "GLX_EXT_swap_control"));
    EXPECT_TRUE(HasExtension(names, "GLX_ARB_multisample"));
    EXPECT_FALSE(HasExtension(names, "GLX_ARB_multi"));
}

TEST(AdapterTest, HoldersShareOneAdapterThatTheLastReleaseDeletes) {
    // The count spans the whole process, so a holder left over from an earlier test stops this one
    // here.
    ASSERT_EQ(Adapter::GetHolderCount(), 0);
    EXPECT_FALSE(Adapter::GetInstance());
    auto first = std::make_unique<AdapterHolder>();
    Adapter* shared = first->Get();
    ASSERT_NE(shared, nullptr);
    auto second = std::make_unique<AdapterHolder>();
    EXPECT_EQ(second->Get(), shared);
    EXPECT_EQ(Adapter::GetHolderCount(), 2);
    EXPECT_EQ(shared->GetReferenceCount(), 2);

    // The holder that came first goes first. The adapter has to outlive it, because the second
    // holder still counts.
    first.reset();
    EXPECT_EQ(Adapter::GetInstance().Get(), shared);
    second.reset();
    EXPECT_EQ(Adapter::GetHolderCount(), 0);
    EXPECT_FALSE(Adapter::GetInstance());
}

TEST(AdapterTest, LearnsTheWindowSystemAndAPixelFormat) {
    AdapterHolder holder;
    Adapter& adapter = *holder.Get();
    EXPECT_EQ(adapter.HasMultisample(), OffersMultisample(adapter.GetWindowSystemExtensions()));
    EXPECT_EQ(adapter.HasSwapControl(), OffersSwapControl(adapter.GetWindowSystemExtensions()));
    ASSERT_FALSE(adapter.GetPixelFormats().empty());
    // Pixel format indices start at 1 and run up to the number of formats. Both 0 and size + 1 lie
    // outside and give null.
    const PixelFormat* first = adapter.GetPixelFormat(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->index, 1);
    EXPECT_GE(first->depthBits, 16);
    EXPECT_EQ(adapter.GetPixelFormat(0), nullptr);
    EXPECT_EQ(adapter.GetPixelFormat(int32_t(adapter.GetPixelFormats().size()) + 1), nullptr);
    // These are the values before any call to SetRequestedDisplayMode.
    EXPECT_EQ(adapter.GetRequestedDisplayMode(), (DisplayMode{100, 100, 16, 60}));
}

TEST(AdapterTest, ChoosesAWorkingPixelFormatAndFallsBackFromImpossibleSampleCounts) {
    AdapterHolder holder;
    Adapter& adapter = *holder.Get();
    PixelFormat request;
    request.colorBits = 24;
    request.depthBits = 24;
    request.stencilBits = 8;
    request.swapMethod = kSwapExchange;
    const int32_t plain = adapter.ChoosePixelFormat(request);
    ASSERT_GT(plain, 0);
    EXPECT_EQ(adapter.GetPixelFormat(plain)->depthBits, 24);
    // The same request finds the same entry.
    EXPECT_EQ(adapter.ChoosePixelFormat(request), plain);

    // No format is expected to offer 64 samples. The choice then has to drop multisampling and
    // still return a usable index rather than 0.
    request.samples = 64;
    request.multisample = true;
    const int32_t fallback = adapter.ChoosePixelFormat(request);
    ASSERT_GT(fallback, 0);
    EXPECT_FALSE(adapter.GetPixelFormat(fallback)->multisample);
    EXPECT_EQ(adapter.GetPixelFormat(fallback)->samples, 0);
}

TEST(AdapterTest, MultisampledFormatsEnterTheSampleCounts) {
    AdapterHolder holder;
    Adapter& adapter = *holder.Get();
    if (!adapter.HasMultisample())
        GTEST_SKIP() << "needs multisampling";
    PixelFormat request;
    request.colorBits = 24;
    request.depthBits = 24;
    request.stencilBits = 8;
    request.samples = 4;
    request.multisample = true;
    const int32_t index = adapter.GetExtendedPixelFormat(request);
    ASSERT_GT(index, 0);
    // A format without multisampling may come back even where the extension is present, so the
    // sample counts are checked just when the format has it.
    if (adapter.GetPixelFormat(index)->multisample) {
        EXPECT_EQ(adapter.GetSampleCounts(), std::vector<int32_t>{4});
    }
}

class AdapterDisplayModeTest : public testing::Test {
protected:
    // Members are built in this order and destroyed in reverse. The fake is therefore installed
    // before the adapter exists and is still there when the holder lets go of it.
    FakeDisplayModeService display{{{640, 480, 32, 60}, {1024, 768, 32, 60}, {1024, 768, 32, 75}}};
    ScopedDisplayModeService installed{display};
    AdapterHolder holder;
    Adapter& adapter = *holder.Get();
};

TEST_F(AdapterDisplayModeTest, TestAsksForTheChosenMode) {
    // No listed mode equals this request. Of the three, 1024 x 768 with 32 bits at 75 Hz alone is
    // not below it in any value: the 60 Hz entry misses the 70 Hz asked for.
    adapter.SetRequestedDisplayMode(1000, 700, 16, 70);
    EXPECT_TRUE(adapter.TestDisplayMode());
    ASSERT_EQ(display.tested.size(), 1u);
    EXPECT_EQ(display.tested[0], (DisplayMode{1024, 768, 32, 75}));
    EXPECT_TRUE(display.switched.empty());
}

TEST_F(AdapterDisplayModeTest, SwitchAndRestoreEachHappenAtMostOnceInARow) {
    // Nothing has been switched yet, so leaving full screen has no mode to restore.
    adapter.SetFullScreenDisplayMode(false, nullptr);
    EXPECT_EQ(display.restoreCount, 0);

    adapter.SetRequestedDisplayMode(1024, 768, 32, 60);
    adapter.SetFullScreenDisplayMode(true, nullptr);
    adapter.SetFullScreenDisplayMode(true, nullptr);
    ASSERT_EQ(display.switched.size(), 1u);
    EXPECT_EQ(display.switched[0], (DisplayMode{1024, 768, 32, 60}));
    EXPECT_TRUE(adapter.IsDisplayModeSwitched());

    adapter.SetFullScreenDisplayMode(false, nullptr);
    adapter.SetFullScreenDisplayMode(false, nullptr);
    EXPECT_EQ(display.restoreCount, 1);
    EXPECT_FALSE(adapter.IsDisplayModeSwitched());
}

TEST_F(AdapterDisplayModeTest, RefusedModeIsNotSwitchedTo) {
    display.acceptModes = false;
    EXPECT_FALSE(adapter.ChangeDisplayMode({800, 600, 32, 60}, nullptr));
    EXPECT_TRUE(display.switched.empty());
    adapter.SetFullScreenDisplayMode(true, nullptr);
    EXPECT_FALSE(adapter.IsDisplayModeSwitched());
}

TEST(RenderingContextTest, BecomesCurrentOnItsWindowAndMovesToAnother) {
    AdapterHolder holder;
    PAL::Window first(64, 64);
    PAL::Window second(64, 64);
    Core::SmartPointer<RenderingContext> context = new ("Renderer_AdapterTest", __LINE__) RenderingContext(&first);
    EXPECT_TRUE(context->MakeCurrent(nullptr));
    EXPECT_EQ(context->GetWindow(), &first);
    EXPECT_EQ(context->GetExtensions().windowSystem, holder.Get()->GetWindowSystemExtensions());
    EXPECT_TRUE(context->GetExtensions().gl.empty());
    EXPECT_NE(GetExtensionEntryPoints().activeTexture, nullptr);

    EXPECT_TRUE(context->MakeCurrent(&second));
    EXPECT_EQ(context->GetWindow(), &second);
    EXPECT_EQ(Platform::GetCurrentContext().window, static_cast<void*>(second.GetHandle()));
    // This drops the test's reference. The context is destroyed with it and must not stay behind
    // as the current one.
    context = nullptr;
    EXPECT_EQ(Platform::GetCurrentContext().context, nullptr);
}

TEST(DummyRenderContextTest, LeavesThePreviousContextCurrent) {
    AdapterHolder holder;
    PAL::Window window(64, 64);
    Core::SmartPointer<RenderingContext> context = new ("Renderer_AdapterTest", __LINE__) RenderingContext(&window);
    ASSERT_TRUE(context->MakeCurrent(nullptr));
    // Both the context and its window are kept for comparison, since the dummy context has to put
    // back the pair when its block ends.
    const Platform::CurrentContext before = Platform::GetCurrentContext();
    {
        DummyRenderContext dummy(true);
        EXPECT_TRUE(dummy.IsMade());
        EXPECT_NE(Platform::GetCurrentContext().context, before.context);
    }
    EXPECT_EQ(Platform::GetCurrentContext().context, before.context);
    EXPECT_EQ(Platform::GetCurrentContext().window, before.window);
}

}  // namespace
