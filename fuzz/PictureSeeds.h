#pragma once
// Small pictures in each format the engine admits, encoded with SDL2 and
// SDL2_image, for the targets that read picture files to seed with.

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace PictureSeeds {

inline std::vector<uint8_t> Encoded(SDL_Surface* surface, int (*save)(SDL_Surface*, SDL_RWops*)) {
    std::vector<uint8_t> bytes(64 * 1024);
    SDL_RWops* target = SDL_RWFromMem(bytes.data(), int(bytes.size()));
    const bool saved = target && save(surface, target) == 0;
    const Sint64 length = target ? SDL_RWtell(target) : 0;
    if (target)
        SDL_RWclose(target);
    bytes.resize(saved && length > 0 ? size_t(length) : 0);
    return bytes;
}

inline int SavePNG(SDL_Surface* surface, SDL_RWops* target) { return IMG_SavePNG_RW(surface, target, 0); }
inline int SaveBMP(SDL_Surface* surface, SDL_RWops* target) { return SDL_SaveBMP_RW(surface, target, 0); }
inline int SaveJPG(SDL_Surface* surface, SDL_RWops* target) { return IMG_SaveJPG_RW(surface, target, 0, 90); }

// A 5 × 3 picture with varied colours and transparency as a PNG, a BMP and
// a JPEG, each with its suffix.
inline std::vector<std::pair<std::string, std::vector<uint8_t>>> SmallPictures() {
    std::vector<std::pair<std::string, std::vector<uint8_t>>> pictures;
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 5, 3, 32, SDL_PIXELFORMAT_RGBA32);
    if (!picture)
        return pictures;
    auto* pixels = static_cast<uint8_t*>(picture->pixels);
    for (int i = 0; i < picture->pitch * picture->h; ++i)
        pixels[i] = uint8_t(i * 37);
    pictures.emplace_back("png", Encoded(picture, &SavePNG));
    pictures.emplace_back("bmp", Encoded(picture, &SaveBMP));
    pictures.emplace_back("jpg", Encoded(picture, &SaveJPG));
    SDL_FreeSurface(picture);
    return pictures;
}

}  // namespace PictureSeeds
