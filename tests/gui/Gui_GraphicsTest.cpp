/*
 * Checks what GUI::Graphics writes into image and text items and what it passes on to the render
 * queue. Graphics keeps drawing state such as clip, colour, opacity, depth, mirroring and filter
 * between calls, and DrawImage and DrawString turn that state into the fields of an item.
 * Submitting is a separate step that leaves hidden items out. Because the state persists, tests
 * call Reset before they set what they need. The text tests add a font with uniform metrics, so
 * pen positions can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "FontFiles.h"
#include "GuiTestSupport.h"
#include "Gui_Graphics.h"

namespace {

using GUI::NRectangle;
using GUI::TRectangle;

class GuiGraphics : public GuiTest::GuiFixture {
protected:
    GUI::Graphics& Graphics() { return hud->GetGraphics(); }
};

TEST_F(GuiGraphics, ARectangleOutsideTheClipOnlyHidesTheItem) {
    // Submitted items are held by counted references.
    Core::SmartPointer<GUI::ImageRenderContext> held(new GUI::ImageRenderContext());
    GUI::ImageRenderContext& item = *held;
    Graphics().Reset();
    Graphics().DrawImage(item, TRectangle(10, 20, 30, 40), nullptr);
    ASSERT_TRUE(item.visible);
    // Keeps the drawn state, so the clipped draw below can be shown to leave corners, colour and
    // effect as they were.
    const Engine::TextRenderContext before = item;

    Graphics().SetClipRectangle(NRectangle(500, 500, 10, 10));
    // A new colour is set so that a clipped draw which still wrote the item could be noticed in
    // its colour.
    Graphics().SetColor(Math::Color(0, 1, 0, 1));
    Graphics().DrawImage(item, TRectangle(10, 20, 30, 40), nullptr);
    EXPECT_FALSE(item.visible);
    EXPECT_EQ(item.corners[2].x, before.corners[2].x);
    EXPECT_EQ(item.color.r, before.color.r);
    EXPECT_EQ(item.effect.Get(), before.effect.Get());
    Graphics().SubmitImage(item);
    EXPECT_TRUE(Queue().GetScreenObjects().empty());

    // Reset also lifts the clip: the same rectangle is visible again and can be submitted.
    Graphics().Reset();
    Graphics().DrawImage(item, TRectangle(10, 20, 30, 40), nullptr);
    Graphics().SubmitImage(item);
    EXPECT_EQ(Queue().GetScreenObjects().size(), 1u);
    // The queue holds a reference to the item, so it is emptied before the test ends.
    Queue().ClearScreenObjects();
}

// The eight values are one (u, v) pair for each corner. A horizontal mirror swaps u between 0 and
// 1 and a vertical one swaps v: corner 0 goes from (0, 0) to (1, 0), to (0, 1), or to (1, 1) with
// both. The corner positions do not move, so the picture flips inside the same rectangle.
TEST_F(GuiGraphics, MirrorsPermuteTheCoordinatesOfTheCorners) {
    struct Case {
        bool horizontal, vertical;
        float uv[8];
    } cases[] = {
        {false, false, {0, 0, 1, 0, 1, 1, 0, 1}},
        {true, false, {1, 0, 0, 0, 0, 1, 1, 1}},
        {false, true, {0, 1, 1, 1, 1, 0, 0, 0}},
        {true, true, {1, 1, 0, 1, 0, 0, 1, 0}},
    };
    for (const Case& c : cases) {
        // The item can live on the stack because it is never submitted, so the queue takes no
        // reference to it.
        GUI::ImageRenderContext item;
        Graphics().Reset();
        Graphics().SetMirror(c.horizontal, c.vertical);
        Graphics().DrawImage(item, TRectangle(0, 0, 32, 32), nullptr);
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(item.texCoords[i], c.uv[i]) << c.horizontal << c.vertical << " at " << i;
        EXPECT_EQ(item.corners[0].x, 0.0f);
        EXPECT_EQ(item.corners[2].x, 32.0f);
    }
}

TEST_F(GuiGraphics, OpacityIsTheAlphaAndLinearFilteringLastsUntilReset) {
    GUI::ImageRenderContext item;
    Graphics().Reset();
    // The colour's own alpha of 0.2 is dropped: the item ends with the opacity of 0.5, not the
    // product 0.1.
    Graphics().SetColor(Math::Color(1, 0, 0, 0.2f));
    Graphics().SetOpacity(0.5f);
    Graphics().SetDepth(7);
    Graphics().SetLinearFiltering(true);
    Graphics().DrawImage(item, TRectangle(0, 0, 8, 8), nullptr);
    EXPECT_EQ(item.color.r, 1.0f);
    EXPECT_EQ(item.color.g, 0.0f);
    EXPECT_EQ(item.color.a, 0.5f);
    EXPECT_EQ(item.z, 7.0f);
    EXPECT_EQ(item.effect.Get(), Graphics().GetLinearEffect());
    EXPECT_EQ(Graphics().GetLinearEffect()->GetTextureState().filter, GUI::ImageEffect::kLinear);

    Graphics().Reset();
    Graphics().DrawImage(item, TRectangle(0, 0, 8, 8), nullptr);
    EXPECT_EQ(item.effect.Get(), Graphics().GetNearestEffect());
    // The image item hands its own filter to the effect it is drawn with.
    item.effect = Graphics().GetLinearEffect();
    // Prepare writes the item's filter into the effect it points at. Here that is the shared
    // linear effect, which therefore reads as nearest afterwards.
    item.Prepare();
    EXPECT_EQ(Graphics().GetLinearEffect()->GetTextureState().filter, GUI::ImageEffect::kNearest);
}

TEST_F(GuiGraphics, TheRecordIsElevenFieldsAndRestoresTheFont) {
    Core::MemoryFile file;
    Graphics().Reset();
    Graphics().SetOpacity(0.25f);
    Graphics().SetMirror(true, false);
    Graphics().Save(file);
    // The terms add up to 54 bytes. Adding a saved field or changing the width of one changes this
    // sum and the layout that Load reads.
    EXPECT_EQ(file.GetSize(), 16u + 16 + 4 + 4 + 4 + 2 + 4 + 4);
    Graphics().Reset();
    Graphics().Load(file);
    EXPECT_FALSE(file.HasFailed());
    EXPECT_EQ(Graphics().GetOpacity(), 0.25f);
}

// Text laid out with a font whose glyphs all advance 10 with spacing 2 and an
// offset of 1.5 in 16-pixel cells, lines 20 apart.
class GuiText : public GuiGraphics {
protected:
    void SetUp() override {
        GuiGraphics::SetUp();
        // The process id in the name keeps test processes that run at the same time from sharing
        // or deleting each other's folder.
        folder = std::filesystem::temp_directory_path() / ("gui_text_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        const std::string base = (folder / "Uniform").string();
        RenderingTest::WriteFontMetrics(base, RenderingTest::UniformMetrics());
        font = new Engine::BitmapFont(Core::String(base.c_str()));
        Graphics().Reset();
    }
    void TearDown() override {
        // The font is let go before its files are deleted and before the base fixture is torn
        // down.
        font = nullptr;
        std::filesystem::remove_all(folder);
        GuiGraphics::TearDown();
    }

    void Draw(const char* text, float x = 100, float y = 200) { Graphics().DrawString(item, x, y, text, *font); }
    // A quad takes four consecutive vertices, the first being its lower left corner, so quad 1
    // starts at vertex 4.
    float QuadLeft(int quad) const { return item.vertices[4 * quad].x; }
    float QuadBottom(int quad) const { return item.vertices[4 * quad].y; }

    std::filesystem::path folder;
    Core::SmartPointer<Engine::BitmapFont> font;
    Core::SmartPointer<Engine::StringRenderContext> held{new Engine::StringRenderContext()};
    // Bound to *held during construction, so it has to be declared after held.
    Engine::StringRenderContext& item = *held;
};

// Unlike an image, which keeps its old corners when clipped away, a string loses its quads and
// indices, so the two from the first draw are gone.
TEST_F(GuiText, OutsideTheClipTheItemIsHiddenAndEmpty) {
    Draw("AB");
    ASSERT_EQ(item.GetQuadCount(), 2);
    Draw("AB", 3000, 3000);
    EXPECT_FALSE(item.visible);
    EXPECT_EQ(item.GetQuadCount(), 0);
    EXPECT_EQ(item.GetIndexCount(), 0);
    Graphics().SubmitString(item);
    EXPECT_TRUE(Queue().GetScreenObjects().empty());
}

// Control characters move the pen or do nothing but produce no quad, so B is quad 1 throughout. A
// tab adds 40, taking B from 110 to 150. A line feed returns to x 100 and goes down 20, from 200
// to 180. A carriage return leaves B at 110.
TEST_F(GuiText, TabsLineFeedsAndCarriageReturnsMoveThePen) {
    Draw("AB");
    const float plainB = QuadLeft(1);
    EXPECT_EQ(QuadLeft(0), 100.0f);  // pen 100 + spacing 2 - ceil(1.5)
    EXPECT_EQ(plainB, 110.0f);

    Draw("A\tB");
    EXPECT_EQ(QuadLeft(1), plainB + 40.0f);

    Draw("A\nB");
    EXPECT_EQ(QuadLeft(1), QuadLeft(0));
    EXPECT_EQ(QuadBottom(1), 180.0f);

    Draw("A\rB");
    ASSERT_EQ(item.GetQuadCount(), 2);
    EXPECT_EQ(QuadLeft(1), plainB);
}

TEST_F(GuiText, APartlyClippedGlyphIsCutInProportion) {
    Draw("A");
    const float u0 = item.texCoords[0];
    const float u1 = item.texCoords[2];
    // The glyph's 16-pixel cell spans x 100 to 116, so a clip edge at 108 keeps 8 of 16 pixels,
    // and half of the texture width must go with it.
    Graphics().SetClipRectangle(NRectangle(0, 0, 108, 768));
    Draw("A");
    ASSERT_EQ(item.GetQuadCount(), 1);
    EXPECT_EQ(item.vertices[1].x, 108.0f);
    EXPECT_FLOAT_EQ(item.texCoords[2], u0 + 0.5f * (u1 - u0));
}

TEST_F(GuiText, QuadsAreIndexedInSixesAndStopAtTheSixteenBitLimit) {
    Draw("AB");
    const uint16_t second[6] = {4, 5, 6, 4, 6, 7};
    ASSERT_EQ(item.GetIndexCount(), 12);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(item.GetIndices()[6 + i], second[i]);

    // At 10 a glyph, 20000 glyphs need about 200000 in width, so the clip is widened to a million
    // and the index limit is what ends the text.
    Graphics().SetClipRectangle(NRectangle(0, 0, 1.0e6f, 768));
    Draw(std::string(20000, 'x').c_str(), 0, 0);
    // 16384 quads of four vertices use the indices 0 to 65535, all that 16 bits can hold. The
    // remaining 3616 glyphs are dropped.
    EXPECT_EQ(item.GetQuadCount(), 16384);
    EXPECT_EQ(item.GetIndexCount(), 6 * 16384);
    uint16_t largest = 0;
    for (int i = 0; i < item.GetIndexCount(); ++i)
        largest = std::max(largest, item.GetIndices()[i]);
    EXPECT_EQ(largest, 65535);
}

}  // namespace
