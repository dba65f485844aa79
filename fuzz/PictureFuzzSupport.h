#pragma once
// What the targets that read picture files share: leaving out pictures too
// large for a fuzz run, and a scratch file to hand a reader by name.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "FuzzSupport.h"
#include "PAL_Picture.h"

namespace PictureFuzz {

// Whether the bytes declare a picture the engine accepts but that is larger
// than FuzzSupport::kLargestFuzzedPicturePixels: such inputs are skipped.
inline bool DeclaresTooLargeAPicture(const uint8_t* data, size_t size) {
    PAL::PictureHeader header;
    return PAL::ReadPictureHeader(data, size, header) &&
           uint64_t(header.width) * uint64_t(header.height) > FuzzSupport::kLargestFuzzedPicturePixels &&
           header.width <= PAL::kLargestPictureSide && header.height <= PAL::kLargestPictureSide;
}

// Files of one stem per process, one for each suffix, removed at exit.
class ScratchFiles {
public:
    ScratchFiles(const std::string& target, std::vector<std::string> suffixes)
        : stem("/tmp/quarrow_fuzz_" + target + "_" + std::to_string(getpid())), suffixes(std::move(suffixes)) {}
    ~ScratchFiles() {
        for (const std::string& suffix : suffixes)
            std::remove((stem + suffix).c_str());
    }
    ScratchFiles(const ScratchFiles&) = delete;
    ScratchFiles& operator=(const ScratchFiles&) = delete;

    // Writes the bytes to the file with the suffix chosen (modulo their
    // count) and returns its path.
    std::string Write(size_t suffixChoice, const uint8_t* data, size_t size) const {
        const std::string path = stem + suffixes[suffixChoice % suffixes.size()];
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), std::streamsize(size));
        return path;
    }

private:
    const std::string stem;
    const std::vector<std::string> suffixes;
};

}  // namespace PictureFuzz
