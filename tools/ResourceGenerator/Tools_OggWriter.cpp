/*
 * Encodes the samples in memory first and opens the file only when there are bytes to write, so a
 * refused set-up leaves an existing file untouched.
 */
#include "Tools_OggWriter.h"

#include "Tools_OggEncoder.h"

#include <cstdio>

namespace Tools {

bool WriteOggVorbis(const std::string& path, const std::vector<float>& samples, int32_t channels, int32_t sampleRate,
                    int32_t serial, float quality) {
    const std::vector<uint8_t> bytes = EncodeOggVorbis(samples, channels, sampleRate, serial, quality);
    if (bytes.empty())
        return false;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose comes first so that the file is closed even after a short write; it also reports
    // errors from flushing buffered data.
    return std::fclose(file) == 0 && written;
}

}  // namespace Tools
