#pragma once
// Placeholder sounds made from tones, sweeps and enveloped noise. Music is a
// chord loop of whole bars around the track's dominant pitch; effects are
// mono one-shots. Noise comes from the engine's generator, seeded per sound.

#include <cstddef>
#include <vector>

#include "Tools_ResourceTables.h"

namespace Tools {

struct SynthesisedSound {
    int32_t channels = 1;
    // Interleaved samples in -1 to 1.
    std::vector<float> samples;
};

// Sound number soundIndex of Sounds(). Uses the engine's global generator:
// call from one thread at a time.
SynthesisedSound Synthesise(size_t soundIndex);

}  // namespace Tools
