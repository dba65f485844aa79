/*
 * Lays out strings with a small bitmap font, renders them into the scene's queue and sends them
 * through a memory stream, checking vertices, queued items and saved bytes. The fixture writes a
 * metrics file, loads one font from it and gives that font to the texts from MakeText, so expected
 * positions follow from a few known numbers. Tests that depend on placement update the scene
 * before they call Render. The stream tests save a text to bytes, load it back and compare the
 * result, in one case after exchanging the font name inside the bytes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Core_File.h"
#include "CameraFrustum.h"
#include "Engine_Text.h"
#include "Engine_TransformationGroup.h"
#include "FontFiles.h"
#include "PAL_Platform.h"
#include "SceneFixture.h"

namespace {

using Core::SmartPointer;
using Engine::BitmapFont;
using Engine::Text;

// xOffset 1.5 for every glyph but B, which has 2.25.
Engine::FontMetrics LayoutMetrics() {
    // The glyph table starts at character 32, so B (66) is entry 34. Its offset rounds up to 3
    // where the others round up to 2, which lets the layout test tell whose offset was applied.
    Engine::FontMetrics metrics = RenderingTest::UniformMetrics();
    metrics.glyphs['B' - 32].xOffset = 2.25f;
    return metrics;
}

// Exact comparison works because the expected coordinates, such as -1.5 and 14.5, are binary
// fractions that a float holds without rounding.
void ExpectPoint(const Math::Vector3D& point, float x, float y, float z) {
    EXPECT_EQ(point.x, x);
    EXPECT_EQ(point.y, y);
    EXPECT_EQ(point.z, z);
}

class TextTest : public SceneTest::SceneFixture {
protected:
    // The metrics file has to exist before the font is constructed from its path. Without metrics
    // the expected positions would mean nothing, so the assertion ends the test here.
    void SetUp() override {
        const std::string base = folder.File("layout");
        RenderingTest::WriteFontMetrics(base, LayoutMetrics());
        font = new BitmapFont(base.c_str());
        ASSERT_TRUE(font->HasMetrics());
    }

    // The false makes this a text of the scene; a screen text would queue nothing when rendered.
    SmartPointer<Text> MakeText(const char* string) {
        SmartPointer<Text> text = new Text(string, false);
        text->SetFont(font);
        return text;
    }

    // The quad of character i: its bottom-left and top-right corners.
    static std::pair<Math::Vector3D, Math::Vector3D> Quad(const Text& text, size_t character) {
        // Each character owns six vertices, control characters included, so character 1 starts at
        // vertex 6 and has its top-right corner at vertex 8. The index is not checked here:
        // callers render the text and assert the vertex count first.
        const auto& vertices = text.GetMesh()->GetVertices();
        return {vertices[6 * character], vertices[6 * character + 2]};
    }

    // Declared before the font, so it is destroyed after it.
    RenderingTest::TemporaryFolder folder;
    SmartPointer<BitmapFont> font;
};

TEST_F(TextTest, GlyphsFollowThePenWithTheirSpacingAndOffsets) {
    SmartPointer<Text> text = MakeText("ABA");
    text->Render();
    ASSERT_EQ(text->GetMesh()->GetVertices().size(), 18u);
    ASSERT_EQ(text->GetMesh()->GetTexCoords().size(), 18u);
    // A starts the line with its exact offset; the pen then stands at 8.
    ExpectPoint(Quad(*text, 0).first, -1.5f, 0.0f, 0.0f);
    // The quad is 16 units on a side: -1.5 + 16 = 14.5.
    ExpectPoint(Quad(*text, 0).second, 14.5f, 16.0f, 0.0f);
    // B: 8 + spacing 2, less the ceiling of 2.25; the pen ends at 18.
    ExpectPoint(Quad(*text, 1).first, 7.0f, 0.0f, 0.0f);
    // The next A: 18 + 2 less the ceiling of 1.5.
    ExpectPoint(Quad(*text, 2).first, 18.0f, 0.0f, 0.0f);
    // The first triangle runs bottom-left, bottom-right, top-right, the second top-right,
    // top-left, bottom-left; both wind counter-clockwise.
    const auto& vertices = text->GetMesh()->GetVertices();
    const float expectedX[6] = {-1.5f, 14.5f, 14.5f, 14.5f, -1.5f, -1.5f};
    const float expectedY[6] = {0.0f, 0.0f, 16.0f, 16.0f, 16.0f, 0.0f};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(vertices[i].x, expectedX[i]) << "vertex " << i;
        EXPECT_EQ(vertices[i].y, expectedY[i]) << "vertex " << i;
    }
    const Engine::MeshPart* part = text->GetMesh()->GetPart(0);
    ASSERT_NE(part, nullptr);
    // The last index is inclusive: 18 vertices end at 17.
    EXPECT_EQ(part->lastIndex, 17);
    EXPECT_TRUE(part->blended);
}

TEST_F(TextTest, ControlCharactersMoveThePenAndKeepEmptyQuads) {
    // After the first character on a line, spacing 2 and the ceiling of 1.5 cancel out, so x
    // equals the pen: 8 after the first A, 18 after a further space, and 48 after a tab, which is
    // four steps of 10.
    const struct {
        const char* text;
        // Bottom-left corner of the last character's quad.
        float x;
        float y;
    } cases[] = {
        // Line feed: a line lower, back at x = 0 with the exact offset.
        {"A\nA", -1.5f, -20.0f},
        // Carriage return: the pen stays at 8.
        {"A\rA", 8.0f, 0.0f},
        // Space and tab add glyph 32's advance (once, four times) to the pen.
        {"A A", 18.0f, 0.0f},
        {"A\tA", 48.0f, 0.0f},
        // Bytes above 127 are laid out as glyph 0 in cell 0.
        {"A\xC8", 8.0f, 0.0f},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(test.text)));
        SmartPointer<Text> text = MakeText(test.text);
        text->Render();
        const size_t last = std::string(test.text).size() - 1;
        ASSERT_EQ(text->GetMesh()->GetVertices().size(), 6 * (last + 1));
        ExpectPoint(Quad(*text, last).first, test.x, test.y, 0.0f);
        // The middle character draws nothing but keeps six vertices at the origin, so vertex
        // offsets still match string positions. In the \xC8 case the second character is itself a
        // laid-out glyph and has no such empty quad.
        if (test.text[1] != '\xC8') {
            for (int i = 0; i < 6; ++i)
                ExpectPoint(text->GetMesh()->GetVertices()[6 + i], 0.0f, 0.0f, 0.0f);
        }
    }
}

TEST_F(TextTest, SubmitsOneBlendedItemPlacedByItsParent) {
    SmartPointer<Engine::TransformationGroup> mount = new Engine::TransformationGroup();
    mount->SetTransformation(Math::Matrix4x4::Translation(30.0f, 40.0f, 0.0f));
    SmartPointer<Text> text = MakeText("Hi");
    mount->AddChild(text);
    scene->AddChild(mount);
    // The update carries the mount's translation down to the text; it must come before Render for
    // the item to hold 30 and 40.
    scene->UpdateAsCurrent(0.016f);
    text->SetColor(Math::Color(0.25f, 0.5f, 0.75f, 0.1f));
    // The queued alpha is this 0.6, neither the colour's 0.1 nor their product 0.06.
    text->SetOpacity(0.6f);

    text->Render();
    ASSERT_EQ(Queue().GetBlendedItems().size(), 1u);
    const Engine::RenderItem& item = Queue().GetBlendedItems()[0];
    EXPECT_EQ(item.worldMatrix.m[12], 30.0f);
    EXPECT_EQ(item.worldMatrix.m[13], 40.0f);
    EXPECT_EQ(item.color.r, 0.25f);
    EXPECT_EQ(item.color.b, 0.75f);
    EXPECT_EQ(item.color.a, 0.6f);
    EXPECT_EQ(item.mesh.Get(), text->GetMesh().Get());
    EXPECT_EQ(item.effect.Get(), text->GetEffect().Get());
    EXPECT_EQ(item.meshPart, 0);
    EXPECT_EQ(item.primitiveType, 4);
    EXPECT_FALSE(item.batched);
    EXPECT_EQ(text->GetEffect()->PeekTexture(1), font->GetTexture().Get());
}

TEST_F(TextTest, SubmitsNothingWhenEmptyHiddenWithoutAFontOrAScreenText) {
    SmartPointer<Text> empty = MakeText("");
    SmartPointer<Text> hidden = MakeText("A");
    hidden->SetVisible(false, false);
    SmartPointer<Text> screen = new Text("A", true);
    screen->SetFont(font);
    SmartPointer<Text> fontless = new Text("A", false);
    // All three queues are checked afterwards, so an item cannot go unnoticed by landing in
    // another one.
    for (Text* text : {empty.Get(), hidden.Get(), screen.Get(), fontless.Get()})
        text->Render();
    EXPECT_TRUE(Queue().GetBlendedItems().empty());
    EXPECT_TRUE(Queue().GetOverlayItems().empty());
    EXPECT_TRUE(Queue().GetOpaqueItems().empty());
}

TEST_F(TextTest, AnOffFrustumTextIsCulledUnlessItIsAHudObject) {
    SceneTest::StoreCameraFrustum(*scene, kScreenWidth, kScreenHeight);
    SmartPointer<Engine::TransformationGroup> inside = new Engine::TransformationGroup();
    SmartPointer<Engine::TransformationGroup> outside = new Engine::TransformationGroup();
    outside->SetTransformation(Math::Matrix4x4::Translation(5000.0f, 0.0f, 0.0f));
    SmartPointer<Text> seen = MakeText("In");
    SmartPointer<Text> culled = MakeText("Out");
    SmartPointer<Text> hud = MakeText("Hud");
    hud->SetHUDObject(true);
    inside->AddChild(seen);
    outside->AddChild(culled);
    // Shares the mount of the culled text, so only the HUD flag can account for its being queued.
    outside->AddChild(hud);
    scene->AddChild(inside);
    scene->AddChild(outside);
    scene->UpdateAsCurrent(0.016f);

    culled->Render();
    EXPECT_TRUE(Queue().GetBlendedItems().empty());
    seen->Render();
    EXPECT_EQ(Queue().GetBlendedItems().size(), 1u);
    hud->Render();
    ASSERT_EQ(Queue().GetOverlayItems().size(), 1u);
    EXPECT_EQ(Queue().GetOverlayItems()[0].mesh.Get(), hud->GetMesh().Get());
    // Still the one item from the seen text: the HUD text went to the overlay queue alone.
    EXPECT_EQ(Queue().GetBlendedItems().size(), 1u);
}

// The bytes are copied into a vector because the file that holds them ends with this function.
std::vector<uint8_t> SavedBytes(const Core::Object& object) {
    Core::MemoryFile file;
    file.WriteObject(&object);
    return std::vector<uint8_t>(file.GetData(), file.GetData() + file.GetSize());
}

// A failed read is reported without stopping, so callers assert the returned pointer before using
// it.
SmartPointer<Text> LoadedText(const std::vector<uint8_t>& bytes) {
    Core::MemoryFile file(bytes.data(), bytes.size());
    SmartPointer<Text> text = file.ReadObjectAs<Text>();
    EXPECT_FALSE(file.HasFailed());
    return text;
}

TEST_F(TextTest, StreamRoundTripIsByteExact) {
    const std::string resources = std::string(PAL::GetExecutableDirectory()) + "\\Resources\\Fonts\\Menu\\Menu";
    for (const std::string& fontName : {std::string(), resources}) {
        SCOPED_TRACE(fontName);
        SmartPointer<Text> text = new Text("Score: 100\n\tx", false);
        text->SetFont(new BitmapFont(fontName.c_str()));
        text->SetColor(Math::Color(0.1f, 0.2f, 0.3f, 0.4f));
        text->SetOpacity(0.5f);
        text->SetName("score");
        text->SetHUDObject(true);
        const std::vector<uint8_t> bytes = SavedBytes(*text);
        SmartPointer<Text> loaded = LoadedText(bytes);
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->GetText(), text->GetText());
        ASSERT_TRUE(loaded->GetFont());
        // The font is rebuilt from its stored name, so the loaded text has a separate font object
        // with an equal name.
        EXPECT_NE(loaded->GetFont().Get(), text->GetFont().Get());
        EXPECT_EQ(loaded->GetFont()->GetName(), text->GetFont()->GetName());
        EXPECT_EQ(loaded->GetOpacity(), 0.5f);
        EXPECT_TRUE(loaded->IsHUDObject());
        // Saving the loaded text again also covers written state that is not compared one by one
        // above.
        EXPECT_EQ(SavedBytes(*loaded), bytes);
    }

    SmartPointer<Text> screen = new Text("Paused", true);
    const std::vector<uint8_t> bytes = SavedBytes(*screen);
    SmartPointer<Text> loaded = LoadedText(bytes);
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->IsScreenText());
    EXPECT_NE(loaded->GetEffect().Get(), screen->GetEffect().Get());
}

// Stored font paths outside the Resources folder beside the executable load
// the default font instead.
TEST_F(TextTest, LoadedFontPathsMustLieUnderTheResourcesFolder) {
    // A matching beginning is not enough: the bare folder, a sibling whose name starts with
    // Resources and a path that climbs out with .. all give the default font. In the last case the
    // null is appended as a character, so the stored name continues past it, while the loaded name
    // is the part before it.
    const std::string directory = PAL::GetExecutableDirectory();
    const std::string defaultFont = BitmapFont::GetDefaultFontPath().c_str();
    const struct {
        std::string stored;
        std::string loaded;
    } cases[] = {
        {directory + "\\Resources\\Fonts\\Menu\\Menu", directory + "\\Resources\\Fonts\\Menu\\Menu"},
        {directory + "/Resources/Menu", directory + "/Resources/Menu"},
        {"", defaultFont},
        {folder.File("layout"), defaultFont},
        {directory + "\\Resources\\..\\..\\secret", defaultFont},
        {directory + "\\Resources", defaultFont},
        {directory + "\\ResourcesElsewhere\\Font", defaultFont},
        {"/etc/passwd", defaultFont},
        {"..\\..\\..\\etc\\passwd", defaultFont},
        {std::string(directory + "\\Resources\\A") + '\0' + "/../../../x", directory + "\\Resources\\A"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.stored);
        SmartPointer<Text> text = new Text("A", false);
        text->SetFont(new BitmapFont("unused"));
        std::vector<uint8_t> bytes = SavedBytes(*text);
        // Replace the stored font name ("unused", after its length).
        const std::string unused = "unused";
        auto at = std::search(bytes.begin(), bytes.end(), unused.begin(), unused.end());
        ASSERT_NE(at, bytes.end());
        // Starting four bytes early removes the length along with the six letters, ten bytes in
        // all. The iterator returned by erase marks the gap, since the old one is no longer valid.
        at = bytes.erase(at - 4, at + unused.size());
        std::vector<uint8_t> name;
        Core::MemoryFile encoded;
        // Writing the new name through the same stream type gives it a matching length prefix, so
        // names of other sizes still load.
        encoded << Core::String(test.stored.data(), test.stored.size());
        bytes.insert(at, encoded.GetData(), encoded.GetData() + encoded.GetSize());

        SmartPointer<Text> loaded = LoadedText(bytes);
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->GetFont()->GetName(), test.loaded.c_str());
    }
}

TEST_F(TextTest, CloneSharesTheFontAndCopiesTheMesh) {
    SmartPointer<Text> text = MakeText("AB");
    text->Render();
    SmartPointer<Text> copy = text->Clone();
    EXPECT_EQ(copy->GetFont().Get(), font.Get());
    EXPECT_EQ(copy->GetEffect().Get(), text->GetEffect().Get());
    EXPECT_NE(copy->GetMesh().Get(), text->GetMesh().Get());
    // Two characters of six vertices are present without rendering the copy, so the laid-out mesh
    // came over with the clone.
    EXPECT_EQ(copy->GetMesh()->GetVertices().size(), 12u);
    EXPECT_EQ(copy->GetText(), "AB");
}

}  // namespace
