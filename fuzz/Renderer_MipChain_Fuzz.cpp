// Picture files decoded into a texture's mip chain, as a level's build does
// on its worker threads: the picture decoder, then every level scaled from
// the full picture and converted to the surface layout. Byte 0 chooses the
// file's suffix and the chain's settings, the rest is the file's content.
#include <string>

#include "FuzzSupport.h"
#include "Internal_TextureOGL.h"
#include "PictureFuzzSupport.h"
#include "PictureSeeds.h"

namespace {

// Bits 0-1 of byte 0: the suffix; a name that is no picture's is refused.
const std::vector<std::string> kSuffixes = {".png", ".bmp", ".jpg", ".raw"};
// Bits 4-5: the largest side the chain may have.
const int32_t kLargestSides[] = {1, 16, 256, 4096};

Renderer::MipChainSettings SettingsOf(uint8_t choice) {
    Renderer::MipChainSettings settings;
    settings.mipmaps = (choice & 0x04) != 0;
    settings.nonPowerOfTwo = (choice & 0x08) != 0;
    settings.largestSide = kLargestSides[(choice >> 4) & 0x03];
    return settings;
}

uint8_t ChoiceOf(size_t suffix, bool mipmaps, bool nonPowerOfTwo, size_t largest) {
    return uint8_t(suffix | (mipmaps ? 0x04 : 0) | (nonPowerOfTwo ? 0x08 : 0) | (largest << 4));
}

void WriteSeeds(const std::string& corpus) {
    size_t suffix = 0;
    for (const auto& [name, bytes] : PictureSeeds::SmallPictures()) {
        FuzzSupport::WriteSeed(corpus, name + "-mipmaps", FuzzSupport::Prefixed(ChoiceOf(suffix, true, false, 2), bytes));
        FuzzSupport::WriteSeed(corpus, name + "-nonpower-small",
                               FuzzSupport::Prefixed(ChoiceOf(suffix, false, true, 0), bytes));
        ++suffix;
    }
}

}  // namespace

QUARROW_FUZZ_SEEDS(WriteSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    if (PictureFuzz::DeclaresTooLargeAPicture(data + 1, size - 1))
        return 0;
    static const PictureFuzz::ScratchFiles scratch("mipchain", kSuffixes);
    const std::string path = scratch.Write(data[0] & 0x03, data + 1, size - 1);
    Renderer::MipChainPixels chain;
    if (!Renderer::DecodeMipChain(path.c_str(), SettingsOf(data[0]), chain))
        return 0;
    // One level a size, each holding exactly its pixels, all of them there
    // to read.
    if (chain.levels.size() != chain.sizes.size())
        __builtin_trap();
    for (size_t level = 0; level < chain.levels.size(); ++level) {
        const size_t bytes = size_t(chain.sizes[level].width) * size_t(chain.sizes[level].height) * 4;
        if (bytes == 0 || chain.levels[level].size() != bytes)
            __builtin_trap();
        volatile uint8_t last = chain.levels[level][bytes - 1];
        (void)last;
    }
    return 0;
}
