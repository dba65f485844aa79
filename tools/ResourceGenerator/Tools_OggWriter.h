#pragma once
// Writes samples as an Ogg Vorbis file with libvorbisenc. The stream serial
// and the quality are fixed by the caller, so the same samples give the same
// bytes on every run.

#include <cstdint>
#include <string>
#include <vector>

namespace Tools {

// samples are interleaved, channels per frame, in -1 to 1. False when the
// encoder refuses the set-up or the file cannot be written.
bool WriteOggVorbis(const std::string& path, const std::vector<float>& samples, int32_t channels, int32_t sampleRate,
                    int32_t serial, float quality);

}  // namespace Tools
