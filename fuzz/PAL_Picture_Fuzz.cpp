// Picture files as the engine admits them: the header check, then the one
// SDL2_image reader of the format the first bytes name, then the conversion
// to RGBA that textures and the window icon use.
#include <SDL.h>

#include "FuzzSupport.h"
#include "PAL_Picture.h"
#include "PictureFuzzSupport.h"
#include "PictureSeeds.h"

namespace {

// Small pictures of each admitted format, with and without transparency.
void WriteSeeds(const std::string& corpus) {
    for (const auto& [suffix, bytes] : PictureSeeds::SmallPictures())
        FuzzSupport::WriteSeed(corpus, "picture." + suffix, bytes);
}

}  // namespace

QUARROW_FUZZ_SEEDS(WriteSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (PictureFuzz::DeclaresTooLargeAPicture(data, size))
        return 0;
    SDL_Surface* picture = PAL::LoadPicture(data, size);
    if (!picture)
        return 0;
    if (SDL_Surface* rgba = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_RGBA32, 0))
        SDL_FreeSurface(rgba);
    SDL_FreeSurface(picture);
    return 0;
}
