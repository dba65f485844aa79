/*
 * Checks how skin images are read, sliced, drawn and streamed, and how the cursor is placed and
 * saved. The skin tests write small .gui files into a temporary folder, build images from them and
 * count what Draw puts in the render queue. That queue is shared, so the helpers and tests empty
 * it around their drawing. Damaged input is made by giving false counts, cutting bytes or patching
 * a saved stream at offsets measured from its end.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Core_File.h"
#include "GuiTestSupport.h"
#include "Gui_Cursor.h"
#include "Gui_GuiImage.h"

namespace {

using GUI::GuiImage;
using GUI::SkinFrame;

// A 100 x 40 frame: left border 10, right line 90, bottom border 8, top line 32.
const SkinFrame kFrame{0, 0, 100, 40, 10, 90, 8, 32};

class GuiSkin : public GuiTest::GuiFixture {
protected:
    void SetUp() override {
        GuiFixture::SetUp();
        // The process id keeps test processes running at the same time from writing to or deleting
        // each other's folder.
        folder = std::filesystem::temp_directory_path() / ("gui_skin_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        std::filesystem::remove_all(folder);
        GuiFixture::TearDown();
    }

    // Writes "<name>.gui" with the count and frames given; returns the base path.
    Core::String WriteSkin(const char* name, int32_t count, const std::vector<SkinFrame>& frames,
                           size_t cutBytes = 0) {
        // The count is written as given and need not match the frames, and cutBytes drops bytes
        // from the end. This is how damaged files are made; a whole file is 4 bytes plus 32 per
        // frame.
        Core::MemoryFile bytes;
        bytes << count;
        for (const SkinFrame& f : frames)
            bytes << f.x << f.y << f.width << f.height << f.leftBorder << f.rightLine << f.bottomBorder << f.topLine;
        const std::string base = (folder / name).string();
        Core::DiskFile file((base + ".gui").c_str(), Core::DiskFile::kWrite);
        file.Write(bytes.GetData(), bytes.GetSize() - cutBytes);
        // Closed before the path is returned, so the contents are written out by the time an image
        // opens the file.
        file.Close();
        return Core::String(base.c_str());
    }

    // Clearing first keeps earlier entries out of the count, and clearing again leaves nothing
    // queued for the next check. Drawing also makes a dirty image clean, which one test relies on.
    size_t Submitted(GuiImage& image) {
        Queue().ClearScreenObjects();
        image.Draw(GUI::NRectangle(0, 0, 1024, 768));
        const size_t count = Queue().GetScreenObjects().size();
        Queue().ClearScreenObjects();
        return count;
    }

    std::filesystem::path folder;
};

TEST_F(GuiSkin, NineSlicesKeepCornersAndStretchTheRest) {
    Core::SmartPointer<GuiImage> image(new GuiImage(WriteSkin("Panel", 1, {kFrame}), Math::Point2D(200, 60)));
    // Borders keep their size from the frame: 10 on the left and 100 - 90 = 10 on the right, so
    // the middle gets 200 - 20 = 180. In height, 60 - 8 - 8 = 44 remains.
    const float widths[3] = {10, 180, 10};
    const float heights[3] = {8, 44, 8};  // top, middle, bottom
    for (int piece = 0; piece < 9; ++piece) {
        EXPECT_EQ(image->GetPiece(piece).width, widths[piece % 3]) << piece;
        EXPECT_EQ(image->GetPiece(piece).height, heights[piece / 3]) << piece;
    }
    EXPECT_EQ(image->GetPiece(0).GetPosition().x, 0.0f);
    // Pieces are numbered from the top row down while y grows upward, so piece 0 starts at 60 - 8
    // = 52 and piece 8 at y = 0.
    EXPECT_EQ(image->GetPiece(0).GetPosition().y, 52.0f);
    EXPECT_EQ(image->GetPiece(4).GetPosition().x, 10.0f);
    EXPECT_EQ(image->GetPiece(4).GetPosition().y, 8.0f);
    EXPECT_EQ(image->GetPiece(8).GetPosition().x, 190.0f);
    EXPECT_EQ(image->GetPiece(8).GetPosition().y, 0.0f);
    EXPECT_EQ(Submitted(*image), 9u);

    // The two side borders need 20 units but only 15 are there. The middle width stops at 0, the
    // right column starts at 15 - 10 = 5 and overlaps the left one, and the three pieces without
    // width are not submitted.
    image->SetWidth(15);
    EXPECT_EQ(image->GetPiece(4).width, 0.0f);
    EXPECT_EQ(image->GetPiece(5).GetPosition().x, 5.0f);
    EXPECT_EQ(Submitted(*image), 6u);
}

TEST_F(GuiSkin, UnchangedStateLeavesTheImageClean) {
    Core::SmartPointer<GuiImage> image(
        new GuiImage(WriteSkin("Three", 3, {kFrame, kFrame, kFrame}), Math::Point2D(200, 60)));
    // A new image has to be drawn once to become clean; only then can the setters below show that
    // they leave it so.
    Submitted(*image);
    ASSERT_FALSE(image->IsDirty());
    // Frames run from 0 to 2, so 3 is out of range and is ignored without marking the image dirty.
    image->SetFrame(3);
    image->SetFrame(0);
    image->SetOpacity(1);
    image->SetDepth(0);
    image->SetWidth(200);
    image->SetHeight(60);
    image->SetPosition(Math::Point2D(0, 0));
    image->SetModulationColor(Math::Color(1, 1, 1, 1));
    EXPECT_FALSE(image->IsDirty());
    image->SetFrame(2);
    EXPECT_TRUE(image->IsDirty());
    EXPECT_EQ(image->GetSelectedFrame(), 2u);

    Core::SmartPointer<GuiImage> six(
        new GuiImage(WriteSkin("Six", 6, std::vector<SkinFrame>(6, kFrame)), Math::Point2D(50, 50)));
    six->SetFrame(5);
    // The copy takes its skin from the name and its size from six. That skin has three frames, so
    // frame 5 of six cannot be shown and the copy is at frame 0.
    Core::SmartPointer<GuiImage> copy(GuiImage::CreateFrom(image->GetName(), *six));
    EXPECT_EQ(copy->GetSelectedFrame(), 0u);
    EXPECT_EQ(copy->GetWidth(), 50.0f);
}

TEST_F(GuiSkin, MissingEmptyNegativeAndCutSkinsDrawNothing) {
    const Core::String names[] = {
        Core::String((folder / "Missing").string().c_str()),
        WriteSkin("Empty", 0, {}),
        WriteSkin("Negative", -3, {kFrame}),
        WriteSkin("Cut", 2, {kFrame, kFrame}, 4),
        WriteSkin("Huge", 0x7FFFFFFF, {kFrame}),
    };
    for (const Core::String& name : names) {
        Core::SmartPointer<GuiImage> image(new GuiImage(name, Math::Point2D(200, 60)));
        // One bad count or one incomplete frame rejects the whole skin: the cut file still holds a
        // full first frame, yet no frame is kept.
        EXPECT_EQ(image->GetFrameCount(), 0u) << name.c_str();
        // Resizing and selecting a frame must also work on an image that has no frames at all.
        image->SetWidth(300);
        image->SetFrame(0);
        EXPECT_EQ(Submitted(*image), 0u) << name.c_str();
    }
}

TEST_F(GuiSkin, TheStreamRoundTripsAndRefusesImpossibleCounts) {
    Core::SmartPointer<GuiImage> image(new GuiImage(WriteSkin("Two", 2, {kFrame, kFrame}), Math::Point2D(200, 60)));
    image->SetFrame(1);
    image->SetPosition(Math::Point2D(30, 40));
    Core::MemoryFile file;
    image->Save(file);
    Core::SmartPointer<GuiImage> loaded(new GuiImage());
    loaded->Load(file);
    EXPECT_FALSE(file.HasFailed());
    EXPECT_EQ(loaded->GetFrameCount(), 2u);
    EXPECT_EQ(loaded->GetSelectedFrame(), 1u);
    // Piece 8 starts at 200 - 10 = 190 within the image, and the saved position adds 30.
    EXPECT_EQ(loaded->GetPiece(8).GetPosition().x, 220.0f);
    EXPECT_EQ(Submitted(*loaded), 9u);

    // A count far beyond the stream's bytes reads no frames and fails the stream.
    std::vector<uint8_t> bytes(file.GetData(), file.GetData() + file.GetSize());
    // Counts back from the end: 16 trailing bytes, two frames of 32 bytes, then the 4 bytes of the
    // count itself.
    const size_t countOffset = bytes.size() - 16 - 2 * 32 - 4;
    std::vector<uint8_t> beyond = bytes;
    // Sets the highest byte of the little-endian count, turning 2 into 0x7F000002. The copy in
    // beyond was made before this, so its count is still 2.
    bytes[countOffset + 3] = 0x7F;
    Core::MemoryFile hostile(bytes.data(), bytes.size());
    Core::SmartPointer<GuiImage> refused(new GuiImage());
    refused->Load(hostile);
    EXPECT_TRUE(hostile.HasFailed());
    EXPECT_EQ(refused->GetFrameCount(), 0u);
    EXPECT_EQ(refused->GetSelectedFrame(), 0u);
    EXPECT_EQ(Submitted(*refused), 0u);

    // A selected frame beyond the count shows frame 0.
    beyond[countOffset - 4] = 5;
    Core::MemoryFile far(beyond.data(), beyond.size());
    Core::SmartPointer<GuiImage> first(new GuiImage());
    first->Load(far);
    EXPECT_FALSE(far.HasFailed());
    EXPECT_EQ(first->GetFrameCount(), 2u);
    EXPECT_EQ(first->GetSelectedFrame(), 0u);
}

class GuiCursor : public GuiTest::GuiFixture {};

TEST_F(GuiCursor, TheHotspotSitsOnTheMouseAndTheScreenEdgeCuts) {
    GUI::Cursor cursor(Core::String("Arrow.png"));
    cursor.SetHotspot(Math::Point2D(0, 32));
    struct Case {
        float mx, my;
        float x, y, width, height;
    } cases[] = {{100, 200, 100, 168, 32, 32}, {1020, 5, 1020, 0, 4, 5}};
    for (const Case& c : cases) {
        cursor.Draw(Math::Point2D(c.mx, c.my));
        const Engine::TextRenderContext& item = cursor.GetItem();
        EXPECT_EQ(item.corners[0].x, c.x);
        EXPECT_EQ(item.corners[0].y, c.y);
        EXPECT_EQ(item.corners[2].x - item.corners[0].x, c.width);
        EXPECT_EQ(item.corners[2].y - item.corners[0].y, c.height);
        // A depth this close to the largest float, about 3.4e38, sets the cursor apart from items
        // at ordinary depths.
        EXPECT_GT(item.z, 1.0e38f);
    }
    // Cut from (1020, -27, 32, 32): u to 4/32, v from 27/32.
    EXPECT_FLOAT_EQ(cursor.GetItem().texCoords[2], 0.125f);
    EXPECT_FLOAT_EQ(cursor.GetItem().texCoords[1], 27.0f / 32.0f);
    // Emptied while the local cursor still exists, so nothing drawn here stays queued after it is
    // destroyed.
    Queue().ClearScreenObjects();
}

TEST_F(GuiCursor, AnEmptyManagerDrawsNothingAndSavesOneByte) {
    Core::SmartPointer<GUI::CursorManager> manager(new GUI::CursorManager());
    // Constructing a manager is enough to make it the current instance.
    EXPECT_EQ(GUI::CursorManager::GetInstance(), manager.Get());
    Queue().ClearScreenObjects();
    manager->Draw(0.016f);
    EXPECT_TRUE(Queue().GetScreenObjects().empty());
    Core::MemoryFile file;
    manager->Save(file);
    ASSERT_EQ(file.GetSize(), 1u);
    EXPECT_EQ(file.GetData()[0], 0);
    // A cursor is set first so that the load has something to remove: the single 0 byte means no
    // cursor and must replace the present one with null.
    manager->SetCursor(hud->GetDefaultCursor());
    manager->Load(file);
    EXPECT_EQ(manager->GetCursor(), nullptr);

    Core::SmartPointer<GUI::Cursor> cursor(new GUI::Cursor(Core::String("Hand.png")));
    cursor->SetHotspot(Math::Point2D(3, 4));
    manager->SetCursor(cursor);
    Core::MemoryFile withCursor;
    manager->Save(withCursor);
    Core::SmartPointer<GUI::CursorManager> loaded(new GUI::CursorManager());
    loaded->Load(withCursor);
    // Checked with a fatal assertion because the next lines use the pointer.
    ASSERT_NE(loaded->GetCursor(), nullptr);
    EXPECT_EQ(loaded->GetCursor()->GetHotspot().x, 3.0f);
    EXPECT_EQ(loaded->GetCursor()->GetFileName(), Core::String("Hand.png"));
}

}  // namespace
