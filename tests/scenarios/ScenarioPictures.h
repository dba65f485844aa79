#pragma once
// Screenshots of a scenario's checkpoints, saved as PNG files in the build
// tree, and the contact sheet that lays them out for a person.

#include <cstdint>
#include <string>
#include <vector>

struct SDL_Surface;

namespace Scenario {

class Pictures {
public:
    explicit Pictures(std::string folder);
    ~Pictures();
    Pictures(const Pictures&) = delete;
    Pictures& operator=(const Pictures&) = delete;

    // A read-back (RGB, rows bottom-up) saved as <folder>/<name>.png.
    bool Add(const std::string& name, const std::vector<uint8_t>& pixels, int32_t width, int32_t height);
    // Every picture so far on one sheet; true when there was none to lay out.
    bool SaveContactSheet(const std::string& path) const;

private:
    std::string folder;
    std::vector<std::string> names;
    std::vector<SDL_Surface*> surfaces;
};

}  // namespace Scenario
