// WAV files: the RIFF header, the chunk walk, the format record, blocks of
// the data chunk and the whole load.
#include "FuzzSupport.h"
#include "SoundFuzzSupport.h"

namespace {

void WriteSeeds(const std::string& corpus) {
    using namespace SoundFixtures;
    const Bytes stereo = SineSamples16(2, 8000, 200);
    FuzzSupport::WriteSeed(corpus, "plain", WaveBuilder().Format(PcmFormat(2, 8000, 16)).Data(stereo).GetBytes());
    FuzzSupport::WriteSeed(corpus, "mono8",
                           WaveBuilder().Format(PcmFormat(1, 8000, 8)).Data(Bytes(301, 0x80)).GetBytes());
    FuzzSupport::WriteSeed(
        corpus, "extensible",
        WaveBuilder().Chunk("LIST", {1, 2, 3}).ExtensibleFormat(PcmFormat(6, 8000, 16), 0x3F).Data(stereo).GetBytes());
    FuzzSupport::WriteSeed(corpus, "data-first",
                           WaveBuilder().Data(stereo).Format(PcmFormat(2, 8000, 16)).GetBytes());
}

}  // namespace

QUARROW_FUZZ_SEEDS(WriteSeeds)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    SoundFuzz::ReadSoundFile(data, size, "input.wav");
    return 0;
}
