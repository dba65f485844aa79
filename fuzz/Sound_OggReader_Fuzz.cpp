// Ogg Vorbis files through vorbisfile: the stream headers, the format choice,
// decoded blocks (with the 5.1 reorder), the rewind and the whole load.
#include "FuzzSupport.h"
#include "SoundFuzzSupport.h"

namespace {

void WriteSeeds(const std::string& corpus) {
    using namespace SoundFixtures;
    FuzzSupport::WriteSeed(corpus, "mono", EncodeToneOgg(1, 8000, 800));
    FuzzSupport::WriteSeed(corpus, "stereo", EncodeToneOgg(2, 11025, 1100));
    FuzzSupport::WriteSeed(corpus, "surround", EncodeOgg(8000, 400, {200, 300, 400, 500, 600, 60}));
}

}  // namespace

QUARROW_FUZZ_SEEDS(WriteSeeds)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    SoundFuzz::ReadSoundFile(data, size, "input.ogg");
    return 0;
}
