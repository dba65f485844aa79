// Skin images, cursors and cursor managers read from object streams, then
// resized, switched between frames, drawn and saved again. A skin never
// selects a frame it does not have.
#include "Core_File.h"
#include "FuzzSupport.h"
#include "Gui_Cursor.h"
#include "Gui_Graphics.h"
#include "Gui_GuiImage.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
    using FuzzSupport::Saved;

    void WriteSeeds(const std::string& corpus)
    {
        const std::string base = corpus + "/seed_skin";
        {
            // The inner block ends the DiskFile's life before the image is built from the same
            // base name, so both frames are on disk by then.
            Core::DiskFile skin((base + ".gui").c_str(), Core::DiskFile::kWrite);
            skin << std::int32_t(2);
            // Eight floats of four bytes make one 32-byte frame. The two frames differ only in
            // their first value, 0 and then 100, and the whole file is 4 + 2 * 32 = 68 bytes.
            for (int k = 0; k < 2; ++k)
                skin << float(100 * k) << 0.0f << 100.0f << 40.0f << 10.0f << 90.0f << 8.0f << 32.0f;
        }
        Core::SmartPointer<GUI::GuiImage> image(new GUI::GuiImage(Core::String(base.c_str()), Math::Point2D(200, 60)));
        // The frame file is needed only while the image is constructed. Left in place, it would
        // stay in the corpus directory among the real seeds.
        std::remove((base + ".gui").c_str());
        image->SetFrame(1);
        FuzzSupport::WriteSeed(corpus, "skin_two_frames", Saved(*image));
        // The temporary pointer lives until the end of the full expression, so the image still
        // exists while Saved reads it.
        FuzzSupport::WriteSeed(corpus, "skin_empty", Saved(*Core::SmartPointer<GUI::GuiImage>(new GUI::GuiImage())));

        Core::SmartPointer<GUI::Cursor> cursor(new GUI::Cursor(Core::String("Arrow.png")));
        cursor->SetHotspot(Math::Point2D(0, 32));
        FuzzSupport::WriteSeed(corpus, "cursor", Saved(*cursor));
        Core::SmartPointer<GUI::CursorManager> manager(new GUI::CursorManager());
        FuzzSupport::WriteSeed(corpus, "manager_empty", Saved(*manager));
        manager->SetCursor(cursor);
        FuzzSupport::WriteSeed(corpus, "manager_cursor", Saved(*manager));
    }

    // Runs one loaded image through frame changes, resizing, drawing and saving. Index 5 lies past
    // the end of the two-frame seed, so SetFrame also meets a request it cannot meet as asked.
    void Exercise(GUI::GuiImage& image)
    {
        for (std::uint32_t frame : {0u, 1u, 5u})
        {
            image.SetFrame(frame);
            image.SetWidth(image.GetWidth() + 1.0f);
            image.SetHeight(3.0f);
            image.Draw(GUI::NRectangle(0, 0, 640, 480));
            // An image without frames is exempt: with a count of 0 even index 0 would fail the
            // test. With two frames, a selected index of 2 or more aborts.
            if (image.GetFrameCount() > 0 && image.GetSelectedFrame() >= image.GetFrameCount())
                std::abort();
        }
        Core::MemoryFile copy;
        image.Save(copy);
    }
}

QUARROW_FUZZ_SEEDS(WriteSeeds)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static GUI::Graphics graphics;
    // The drawing calls below need a graphics instance in place first. The object is static, so
    // the registered pointer stays valid between inputs.
    GUI::Graphics::SetInstance(&graphics);
    std::vector<Core::SmartPointer<Core::Object>> objects;
    Core::MemoryFile file(data, size);
    // Reading ends on a failed file, on the last byte or on a null object. Objects read before
    // that point are kept and still exercised, so a stream damaged late is not wasted.
    while (!file.HasFailed() && file.GetBytesLeft() > 0)
    {
        Core::Object* object = file.ReadObject();
        if (!object)
            break;
        objects.emplace_back(object);
    }
    for (const Core::SmartPointer<Core::Object>& object : objects)
    {
        // The stream decides the type of each object, so it is found by cast. Objects of other
        // types are only loaded and released.
        if (GUI::GuiImage* image = dynamic_cast<GUI::GuiImage*>(object.Get()))
            Exercise(*image);
        else if (GUI::Cursor* cursor = dynamic_cast<GUI::Cursor*>(object.Get()))
            cursor->Draw(Math::Point2D(10, 10));
        else if (GUI::CursorManager* manager = dynamic_cast<GUI::CursorManager*>(object.Get()))
            manager->Draw(0.016f);
    }
    return 0;
}
