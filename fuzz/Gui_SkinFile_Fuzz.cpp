// Skin frame files (".gui"): a count and 32-byte frames. Whatever the bytes,
// the reader keeps only frames the input holds in full.
#include "Core_File.h"
#include "FuzzSupport.h"
#include "Gui_GuiImage.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
    // The count in the header and the number of frames that follow are separate arguments, so a
    // seed can promise more than it holds.
    std::vector<std::uint8_t> SkinBytes(std::int32_t count, std::int32_t written)
    {
        Core::MemoryFile file;
        file << count;
        for (std::int32_t k = 0; k < written; ++k)
            file << float(100 * k) << 0.0f << 100.0f << 40.0f << 10.0f << 90.0f << 8.0f << 32.0f;
        return std::vector<std::uint8_t>(file.GetData(), file.GetData() + file.GetSize());
    }

    void WriteSeeds(const std::string& corpus)
    {
        FuzzSupport::WriteSeed(corpus, "three_frames", SkinBytes(3, 3));
        FuzzSupport::WriteSeed(corpus, "empty", SkinBytes(0, 0));
        FuzzSupport::WriteSeed(corpus, "negative", SkinBytes(-2, 1));
        // Four frames are promised, which needs 4 + 4 * 32 = 132 bytes, but only 68 are written.
        FuzzSupport::WriteSeed(corpus, "cut", SkinBytes(4, 2));
    }
}

QUARROW_FUZZ_SEEDS(WriteSeeds)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Core::MemoryFile file(data, size);
    const std::vector<GUI::SkinFrame> frames = GUI::GuiImage::ReadFrames(file);
    // An input of 68 bytes can hold two frames; a third would need 100 and aborts. An empty result
    // is exempt because an input shorter than the 4-byte count would otherwise fail the test.
    if (!frames.empty() && 4 + 32 * frames.size() > size)
        std::abort();
    return 0;
}
