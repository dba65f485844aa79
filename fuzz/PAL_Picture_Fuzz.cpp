// Picture files as the engine admits them: the header check, then the one
// SDL2_image reader of the format the first bytes name, then the conversion
// to RGBA that textures and the window icon use.
#include <SDL.h>
#include <SDL_image.h>

#include "FuzzSupport.h"
#include "PAL_Picture.h"

namespace {

std::vector<uint8_t> Encoded(SDL_Surface* surface, int (*save)(SDL_Surface*, SDL_RWops*)) {
    std::vector<uint8_t> bytes(64 * 1024);
    SDL_RWops* target = SDL_RWFromMem(bytes.data(), int(bytes.size()));
    const bool saved = target && save(surface, target) == 0;
    const Sint64 length = target ? SDL_RWtell(target) : 0;
    if (target)
        SDL_RWclose(target);
    bytes.resize(saved && length > 0 ? size_t(length) : 0);
    return bytes;
}

int SavePNG(SDL_Surface* surface, SDL_RWops* target) { return IMG_SavePNG_RW(surface, target, 0); }
int SaveBMP(SDL_Surface* surface, SDL_RWops* target) { return SDL_SaveBMP_RW(surface, target, 0); }
int SaveJPG(SDL_Surface* surface, SDL_RWops* target) { return IMG_SaveJPG_RW(surface, target, 0, 90); }

// Small pictures of each admitted format, with and without transparency.
void WriteSeeds(const std::string& corpus) {
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 5, 3, 32, SDL_PIXELFORMAT_RGBA32);
    if (!picture)
        return;
    auto* pixels = static_cast<uint8_t*>(picture->pixels);
    for (int i = 0; i < picture->pitch * picture->h; ++i)
        pixels[i] = uint8_t(i * 37);
    FuzzSupport::WriteSeed(corpus, "picture.png", Encoded(picture, &SavePNG));
    FuzzSupport::WriteSeed(corpus, "picture.bmp", Encoded(picture, &SaveBMP));
    FuzzSupport::WriteSeed(corpus, "picture.jpg", Encoded(picture, &SaveJPG));
    SDL_FreeSurface(picture);
}

}  // namespace

QUARROW_FUZZ_SEEDS(WriteSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PAL::PictureHeader header;
    if (PAL::ReadPictureHeader(data, size, header) &&
        uint64_t(header.width) * uint64_t(header.height) > FuzzSupport::kLargestFuzzedPicturePixels &&
        header.width <= PAL::kLargestPictureSide && header.height <= PAL::kLargestPictureSide)
        return 0;
    SDL_Surface* picture = PAL::LoadPicture(data, size);
    if (!picture)
        return 0;
    if (SDL_Surface* rgba = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_RGBA32, 0))
        SDL_FreeSurface(rgba);
    SDL_FreeSurface(picture);
    return 0;
}
