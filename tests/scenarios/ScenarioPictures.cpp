/*
 * Keeps a copy of each added screenshot as an SDL surface, saves it as a PNG at once, and later
 * lays the kept copies out on one labelled sheet. Names and surfaces are filled in step, so one
 * index means the same picture in both, and the surfaces are owned here until destruction.
 */
#include "ScenarioPictures.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstring>

#include "Tools_Canvas.h"
#include "Tools_ContactSheet.h"

namespace Scenario {

Pictures::Pictures(std::string folder) : folder(std::move(folder)) {}

Pictures::~Pictures() {
    for (SDL_Surface* surface : surfaces)
        SDL_FreeSurface(surface);
}

bool Pictures::Add(const std::string& name, const std::vector<uint8_t>& pixels, int32_t width, int32_t height) {
    const size_t rowBytes = static_cast<size_t>(width) * 3;
    // A short read-back is refused before the surface is made: a 4 x 2 picture needs 24 bytes.
    if (pixels.size() < rowBytes * static_cast<size_t>(height))
        return false;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 24, SDL_PIXELFORMAT_RGB24);
    if (!surface)
        return false;
    // The read-back runs bottom-up, a picture top-down.
    for (int32_t row = 0; row < height; ++row)
        std::memcpy(static_cast<uint8_t*>(surface->pixels) + static_cast<size_t>(row) * surface->pitch,
                    &pixels[static_cast<size_t>(height - 1 - row) * rowBytes], rowBytes);
    // Kept before the PNG is written, so a picture whose file fails still reaches the contact
    // sheet.
    names.push_back(name);
    surfaces.push_back(surface);
    return IMG_SavePNG(surface, (folder + "/" + name + ".png").c_str()) == 0;
}

bool Pictures::SaveContactSheet(const std::string& path) const {
    if (surfaces.empty())
        return true;
    const bool fontsStarted = TTF_WasInit() == 0 && TTF_Init() == 0;
    bool saved = false;
    {
        Tools::LabelFonts fonts(QUARROW_LABEL_FONT);
        Tools::ContactSheet sheet(static_cast<int32_t>(surfaces.size()), fonts);
        for (size_t index = 0; index < surfaces.size(); ++index)
            sheet.Add(static_cast<int32_t>(index), names[index], surfaces[index]);
        saved = sheet.Save(path);
    }
    // Shut down only if started here, and after the block above has destroyed the fonts.
    if (fontsStarted)
        TTF_Quit();
    return saved;
}

}  // namespace Scenario
