// Surfaces made from a file, as textures make them: a picture name goes to
// the picture decoder and falls back to the raw surface reader, any other
// name to the raw reader; what fails gives the test pattern. Byte 0 chooses
// the file's suffix, the rest is its content.
#include <string>

#include "Core_File.h"
#include "FuzzSupport.h"
#include "PictureFuzzSupport.h"
#include "Renderer_Surface.h"

namespace {

const std::vector<std::string> kSuffixes = {".raw", ".png", ".bmp", ".jpg"};

// A raw surface file written field by field: format, width, height, pitch,
// then the pixels.
std::vector<uint8_t> RawSurface(int32_t width, int32_t height) {
    Core::MemoryFile file;
    file << int32_t(0) << width << height << width * 4;
    for (int32_t i = 0; i < width * height * 4; ++i)
        file << uint8_t(i * 13);
    return FuzzSupport::Prefixed(0, std::vector<uint8_t>(file.GetData(), file.GetData() + file.GetSize()));
}

void WriteSeeds(const std::string& corpus) {
    FuzzSupport::WriteSeed(corpus, "raw-3x2", RawSurface(3, 2));
    FuzzSupport::WriteSeed(corpus, "raw-1x1", RawSurface(1, 1));
}

}  // namespace

QUARROW_FUZZ_SEEDS(WriteSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    if (PictureFuzz::DeclaresTooLargeAPicture(data + 1, size - 1))
        return 0;
    static const PictureFuzz::ScratchFiles scratch("surface", kSuffixes);
    const std::string path = scratch.Write(data[0], data + 1, size - 1);
    const Renderer::Surface surface(path.c_str());
    // Every pixel of what was made is there to read.
    const uint8_t* pixels = surface.GetPixels();
    volatile uint8_t last = pixels[size_t(surface.GetWidth()) * surface.GetHeight() * 4 - 1];
    (void)last;
    return 0;
}
